// link_code.h: a QR code of the shown article's or photo's web page, in the
// top right corner of the screen, for a phone to take along (Q shows and
// hides it).
//
// Only http and https addresses, encoded as a browser sends them (spaces and
// bytes beyond ASCII percent-encoded): the code scans to exactly the address
// Enter would open. Modules are whole pixels, the largest that fit the code
// with its quiet zone of four modules within a third of the screen's height,
// dark on light whatever the background. An address that would need modules
// under three pixels gets no code but a short notice: never a code a phone
// cannot read, or reads as something else. Window thread, OpenGL current.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class LinkCode {
public:
    void toggle() { shown = !shown; }
    bool isShown() const { return shown; }

    // The modules of `link`'s code, for a screen `screenHeight` pixels high.
    struct Layout {
        std::string text;          // what the code holds
        int modules = 0;           // on a side, quiet zone left out; 0: no code
        int modulePixels = 0;
        bool tooLong = false;      // a web address, but no code fits
        std::vector<bool> dark;    // modules x modules, top row first
    };
    static Layout layoutFor(const std::string& link, int screenHeight);

    // Draws the code of `link` (nothing for anything but a web address) into
    // the current viewport, when shown.
    void draw(const std::string& link);

    static constexpr int kQuietModules = 4;
    static constexpr int kLeastModulePixels = 3;

private:
    bool shown = false;
    Layout layout;  // the last one worked out, kept while the link and screen stay
    int layoutHeight = -1;
    std::string layoutLink;
};
