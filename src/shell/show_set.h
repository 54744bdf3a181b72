// show_set.h: the shows of a run and the monitors they are drawn on.
//
// A show is a GLLayer with its modes. "Every monitor the same" (the default)
// is one show drawn into every viewport; "each monitor its own" (full screen
// only) is one show a monitor, by its place from the left, each started in
// the mode stored for that place, with its own fade, motion and place in the
// feeds. A monitor that goes leaves its show standing, unstepped; one that
// comes back at that place finds it as it was. The keys go to one show: the
// one of the monitor the pointer was on when the saver started; Tab hands
// them to the next monitor's.
#pragma once

#include "core/display_info.h"
#include "layer/gl_layer.h"
#include "platform/window.h"

#include <cstdint>
#include <memory>
#include <vector>

class ShowSet {
public:
    ShowSet();

    // The first show: the only one of "every monitor the same", the leftmost
    // monitor's otherwise. Always there.
    GLLayer& first() { return *shows.front(); }
    std::size_t size() const { return shows.size(); }
    GLLayer& show(std::size_t index) { return *shows[index]; }

    // How every show makes its modes, those made later too.
    void setModeFactory(GLLayer::ModeFactory factory);
    // Whether this run may give each monitor its own show (full screen only).
    void allowEachItsOwn(bool allowed) { mayEach = allowed; }
    bool eachItsOwn() const { return each; }

    // The facts of the screen every show shares (the rate); each show keeps
    // its own size.
    void setDisplay(const DisplayInfo& display);
    const DisplayInfo& display() const { return common; }

    // Reads whether each monitor has its own show (without side effects) and
    // starts up the first show. Extra shows are made by layOut.
    void startUp();
    // With the context current: the current mode of every show made.
    void startModes();
    void createContextObjects();
    void releaseContextObjects();
    void shutDown();

    // The viewports as they stand now: each gets its show (one made and, with
    // `contextMade`, started for a place that has none yet) and its number
    // among that show's viewports.
    void layOut(const std::vector<platform::Viewport>& views, bool contextMade);
    struct Assigned {
        std::size_t show = 0;
        int view = 0;
    };
    // One entry a viewport given to layOut, in that order.
    const std::vector<Assigned>& assignment() const { return assigned; }

    // One frame of every show that is on a monitor now.
    void step();
    // The keys of one tick: each show on a monitor acts on its own.
    void handleKeys();
    void endKeyTick();

    // The show the keys act on, and handing them to the next monitor's.
    GLLayer& keyShow() { return *shows[keys]; }
    void nextKeyShow();
    void clearKeys();
    void releaseKey(int key);

    // With TARVO_SHOWN_REPORT=FILE: what each show shows, a line a show,
    // rewritten a few times a second (tests read it).
    void report();

private:
    GLLayer& makeShow(std::size_t place);
    bool onMonitor(std::size_t show) const;

    std::vector<std::unique_ptr<GLLayer>> shows;
    std::vector<Assigned> assigned;
    GLLayer::ModeFactory factory;
    DisplayInfo common;
    std::shared_ptr<ShownItems> shownItems = std::make_shared<ShownItems>();
    bool mayEach = false, each = false, started = false, keysChosen = false;
    std::size_t keys = 0;
    std::int64_t reportedAt = 0;
};
