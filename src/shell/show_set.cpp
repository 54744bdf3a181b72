/*
 * Keeps one or more GLLayer shows and decides which of them each viewport draws. startUp() settles
 * whether monitors share one show or have their own, and layOut() then maps viewports to shows,
 * making those that are lacking. That map, `assigned`, drives the rest: step() and handleKeys()
 * pass over shows it does not mention, and the key focus moves among those it does. Shows stay in
 * the vector until the next startUp(), so an index into it holds across layouts.
 */
#include "shell/show_set.h"

#include "core/setting_names.h"
#include "core/settings_store.h"
#include "platform/clock.h"
#include "platform/files.h"
#include "platform/window.h"

#include <algorithm>
#include <cstdlib>
#include <numeric>
#include <string>

ShowSet::ShowSet() { shows.push_back(std::make_unique<GLLayer>()); }

void ShowSet::setModeFactory(GLLayer::ModeFactory made) {
    factory = std::move(made);
    for (auto& show : shows) show->setModeFactory(factory);
}

void ShowSet::setDisplay(const DisplayInfo& display) {
    common = display;
    for (auto& show : shows) show->display.refreshRate = display.refreshRate;
    // The show of every monitor keeps the primary screen's size, as it always has.
    if (!each) {
        first().display = display;
    }
}

// Fills the vector up to `place` and prepares that show without starting it; layOut() does the
// starting and later sets the real size over the common one. The mode settings are numbered from
// 1, so place 0 uses monitorMode(1).
GLLayer& ShowSet::makeShow(std::size_t place) {
    while (shows.size() <= place) {
        auto show = std::make_unique<GLLayer>();
        show->setModeFactory(factory);
        shows.push_back(std::move(show));
    }
    GLLayer& show = *shows[place];
    show.showNumber = static_cast<int>(place);
    show.display = common;
    show.shownItems = shownItems;
    if (each) {
        show.modeSetting = setting::monitorMode(static_cast<int>(place) + 1);
        show.modeSettingPeeked = true;
    }
    return show;
}

void ShowSet::startUp() {
    // Drops extra shows from an earlier run but keeps the first, with the factory it was given.
    // `keys` goes back to 0 below because it could otherwise index a dropped show.
    shows.resize(1);
    assigned.clear();
    keys = 0;
    keysChosen = started = false;
    shownItems = std::make_shared<ShownItems>();
    // Both the run's permission and the stored setting are needed; a setting that was never stored
    // counts as 0.
    each = mayEach && peekSetting(setting::kMonitorShows).value_or(0) == setting::kEachMonitorItsOwn;
    GLLayer& show = first();
    show.shownItems = shownItems;
    show.showNumber = 0;
    show.manyShows = false;
    show.display = common;
    show.modeSetting = each ? setting::monitorMode(1) : setting::kModeType;
    show.modeSettingPeeked = each;
    // The options' mode (XScreenSaver's, a snapshot's) is one show's: the first.
    show.startUp();
}

void ShowSet::startModes() {
    // Remembered so that layOut() also starts the shows it makes after this point.
    started = true;
    for (auto& show : shows)
        if (show->currentMode()) show->startCurrentMode();
}

void ShowSet::createContextObjects() {
    for (auto& show : shows) show->createContextObjects();
}

void ShowSet::releaseContextObjects() {
    for (auto& show : shows) show->releaseContextObjects();
}

void ShowSet::shutDown() {
    for (auto& show : shows) show->shutDown();
    started = false;
}

void ShowSet::layOut(const std::vector<platform::Viewport>& views, bool contextMade) {
    assigned.assign(views.size(), Assigned{});
    if (!each) {
        // One show has all the viewports, numbered in the order given: the third gets show 0, view
        // 2.
        for (std::size_t i = 0; i < views.size(); ++i) assigned[i] = {0, static_cast<int>(i)};
        return;
    }
    // Places from the left (then from the top, for monitors stacked).
    std::vector<std::size_t> order(views.size());
    // `order` holds indexes into `views`, since the answer must stay in the caller's order. With
    // left edges 1920 and 0 it becomes 1, 0: the second viewport takes place 0.
    std::iota(order.begin(), order.end(), std::size_t{0});
    std::stable_sort(order.begin(), order.end(), [&views](std::size_t a, std::size_t b) {
        return views[a].left != views[b].left ? views[a].left < views[b].left : views[a].top < views[b].top;
    });
    // Monitors past the last place share the last show. If there were three places, a fourth
    // monitor would get show 2, view 1, because `viewsOf` counts the views each show already has.
    const auto lastPlace = static_cast<std::size_t>(setting::kMonitorModes - 1);
    std::vector<int> viewsOf(std::min(views.size(), lastPlace + 1), 0);
    for (std::size_t place = 0; place < order.size(); ++place) {
        const std::size_t index = std::min(place, lastPlace);
        // A show that has a current mode is reused as it is, which lets a returning monitor pick
        // up where it left off.
        if (index >= shows.size() || !shows[index]->currentMode()) {
            GLLayer& show = makeShow(index);
            show.startUp();
            // Before startModes() has run, or without a context, starting is left for later. The
            // context objects are made before the mode is started.
            if (contextMade && started) {
                show.createContextObjects();
                show.startCurrentMode();
            }
        }
        assigned[order[place]] = {index, viewsOf[index]++};
    }
    // Tab has somewhere to go (and the help says so) while two shows are on monitors.
    std::size_t onMonitors = 0;
    // Counted only after the loop above, as onMonitor() reads the finished assignment.
    for (std::size_t i = 0; i < shows.size(); ++i) onMonitors += onMonitor(i) ? 1 : 0;
    for (auto& show : shows) show->manyShows = onMonitors > 1;
    // Each show is laid out for the monitor it is on.
    for (std::size_t i = 0; i < views.size(); ++i) {
        DisplayInfo& display = shows[assigned[i].show]->display;
        // Only a show's first view sets its size, so monitors sharing the last show do not
        // overwrite each other.
        if (assigned[i].view == 0) {
            display.screenWidth = views[i].width;
            display.screenHeight = views[i].height;
        }
    }
    if (!keysChosen && !views.empty()) {
        // The keys go to the monitor under the pointer as the saver starts.
        keysChosen = true;
        // The leftmost monitor's show is the fallback when the pointer's position is unknown or
        // outside every viewport.
        keys = assigned[order.front()].show;
        if (const auto at = platform::pointerPosition()) {
            for (std::size_t i = 0; i < views.size(); ++i) {
                const platform::Viewport& v = views[i];
                // The right and bottom edges are left out, so neighbours do not both claim a
                // point: at x 1920, a viewport 1920 wide from 0 loses to the one starting at 1920.
                if (at->x >= v.left && at->x < v.left + v.width && at->y >= v.top && at->y < v.top + v.height)
                    keys = assigned[i].show;
            }
        }
    }
    // A later layout may have taken the key show's monitor away.
    if (!onMonitor(keys) && !views.empty()) keys = assigned[order.front()].show;
}

bool ShowSet::onMonitor(std::size_t show) const {
    if (!each) return show == 0;
    for (const Assigned& a : assigned)
        if (a.show == show) return true;
    return false;
}

void ShowSet::step() {
    for (std::size_t i = 0; i < shows.size(); ++i)
        if (onMonitor(i)) shows[i]->step();
}

void ShowSet::handleKeys() {
    for (std::size_t i = 0; i < shows.size(); ++i)
        if (onMonitor(i)) shows[i]->handleKeys();
}

void ShowSet::endKeyTick() {
    for (auto& show : shows) show->keys.endTick();
}

void ShowSet::nextKeyShow() {
    // The next monitor to the right that has a show of its own, round to the leftmost.
    std::vector<std::size_t> present;
    for (std::size_t i = 0; i < shows.size(); ++i)
        if (onMonitor(i)) present.push_back(i);
    if (present.size() < 2) return;
    auto at = std::find(present.begin(), present.end(), keys);
    // With shows 0, 1 and 2 present, the keys go from 1 to 2 and from 2 back to 0. The test for
    // the end comes first, since `at + 1` is not valid there.
    const std::size_t next = at == present.end() || at + 1 == present.end() ? present.front() : *(at + 1);
    // What was held stays with the show it was pressed for.
    keys = next;
}

void ShowSet::clearKeys() {
    for (auto& show : shows) show->keys.clear();
}

// Goes to every show, because a key pressed before Tab is still held in the show that had the keys
// then.
void ShowSet::releaseKey(int key) {
    for (auto& show : shows) show->keys.release(key);
}

void ShowSet::report() {
    static const char* const path = std::getenv("TARVO_SHOWN_REPORT");
    if (!path || !*path) return;
    const std::int64_t now = platform::monotonicMs();
    // Limits writing to once in 200 ms; 0 means nothing was reported yet, so the first call always
    // gets through.
    if (reportedAt != 0 && now - reportedAt < 200) return;
    reportedAt = now;
    std::string text;
    for (std::size_t i = 0; i < shows.size(); ++i) {
        GLLayer& show = *shows[i];
        Nimbra_Mode* mode = show.currentMode();
        text += "show " + std::to_string(i + 1) + " mode " + std::to_string(show.curModeType) +
                (onMonitor(i) ? " on" : " off") + (i == keys ? " keys" : "") +
                " frames " + std::to_string(show.modeFrames()) + " fade " +
                std::to_string(show.fading() ? show.fadePosition() : 0.0f) + " | " +
                (mode ? mode->shownItem() : std::string()) + "\n";
    }
    platform::replaceFile(path, text, false);
}
