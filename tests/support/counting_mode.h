// A display mode that counts what the layer does to it, and a factory that
// makes them, so tests see constructions, starts, stops and destructions.
#pragma once

#include "core/settings_store.h"
#include "layer/gl_layer.h"
#include "layer/nimbra_mode.h"
#include "shell/show_set.h"

#include <functional>
#include <memory>
#include <vector>

// Tallies shared by the modes built with the same log. They hold it by reference and still write
// to it in their destructors, so the log must outlive the last of them.
struct ModeLog {
    int constructed = 0, started = 0, stopped = 0, destroyed = 0;
    int steps = 0, draws = 0, keyCalls = 0, helpDraws = 0;
    std::vector<ModeType> startedTypes;
    int alive() const { return constructed - destroyed; }
};

class CountingMode : public Nimbra_Mode {
public:
    CountingMode(ModeType type, ModeLog& log, GLLayer& show) : Nimbra_Mode(show), type_(type), log_(log) {
        ++log_.constructed;
        // Registers the type with the layer already at construction, so a mode that is built but
        // never started is still remembered.
        layer.rememberMode(type);
    }
    ~CountingMode() override { ++log_.destroyed; }
    bool start() override {
        ++log_.started;
        log_.startedTypes.push_back(type_);
        return true;
    }
    bool stop() override {
        ++log_.stopped;
        return true;
    }
    void step() override {
        ++log_.steps;
        // The log's count sums over the modes sharing it; this one starts at zero with each new
        // mode, so a test can tell a replacement from its predecessor.
        ++stepsHere;
        // The hooks are optional: calling an empty std::function would throw.
        if (onStep) onStep();
    }
    bool draw() override {
        ++log_.draws;
        if (onDraw) onDraw();
        return true;
    }
    bool drawHelp() override {
        ++log_.helpDraws;
        return true;
    }
    bool handleKeys() override {
        ++log_.keyCalls;
        return true;
    }
    ModeType type() const { return type_; }
    std::function<void()> onStep, onDraw;
    int stepsHere = 0;  // this mode's own

private:
    ModeType type_;
    ModeLog& log_;
};

inline void useCountingModes(ShowSet& shows, ModeLog& log) {
    // Captures the log by reference, so it must live as long as the factory may be called.
    shows.setModeFactory([&log](ModeType type, GLLayer& show) { return std::make_unique<CountingMode>(type, log, show); });
}
