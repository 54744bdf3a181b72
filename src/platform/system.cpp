// The portable half of the clock, the names, the folders, the display's
// state and the system's "open": the test overrides that testing.h promises.
// The system's own calls are in its room (system_calls.h).
#include "platform/clock.h"
#include "platform/files.h"
#include "platform/launch.h"
#include "platform/names.h"
#include "platform/testing.h"
#include "platform/window.h"

#include "platform/system_calls.h"

#include <atomic>
#include <climits>
#include <mutex>

namespace platform {
namespace {
// Answers the rest of the program's questions about clock, names, folders and display, taking each
// from an override when one is set and from system_calls otherwise. The setters in testing write
// the variables here and the query functions look at them on each call, so a change shows at the
// next query. Only the wall clock and the cache folder are guarded for other threads; set the rest
// while no other thread is asking.
std::optional<std::uint32_t> fakeTicks;
// Read by the loader threads: atomic, with the lowest value meaning "not set".
std::atomic<std::int64_t> fakeWallClock{INT64_MIN};
std::optional<LocalTime> fakeTime;
// The outer optional says whether an override is set, the inner one is the answer itself: an
// engaged outer with an empty inner plays a system that gives no name.
std::optional<std::optional<std::string>> fakeUser;
std::optional<std::optional<std::string>> fakeHost;
std::function<bool(const std::string&)> urlOpener;
std::mutex cacheDirMutex;  // loader threads ask while a test may set it
std::optional<std::string> fakeCacheDir;
std::optional<std::string> fakeConfigDir;
std::optional<bool> fakeShown;
std::optional<bool> fakeBattery;
}  // namespace

bool displayShown() { return fakeShown ? *fakeShown : system_calls::displayShown(); }
bool onBattery() { return fakeBattery ? *fakeBattery : system_calls::onBattery(); }

std::uint32_t tickCount() { return fakeTicks ? *fakeTicks : system_calls::tickCount(); }
// Has no override: faking the tick count or the wall clock leaves this one running in real time.
std::int64_t monotonicMs() { return system_calls::monotonicMs(); }

std::int64_t wallClockSeconds() {
    // Loaded once, so the value tested is the value returned even if a test resets the override in
    // between.
    if (std::int64_t fake = fakeWallClock.load(); fake != INT64_MIN) return fake;
    return system_calls::wallClockSeconds();
}

LocalTime localTime() { return fakeTime ? *fakeTime : system_calls::localTime(); }
std::optional<std::string> userName() { return fakeUser ? *fakeUser : system_calls::userName(); }
std::optional<std::string> computerName() { return fakeHost ? *fakeHost : system_calls::computerName(); }

bool openWithSystem(const std::string& target) {
    if (urlOpener) return urlOpener(target);
    return system_calls::open(target);
}

std::string configDir() { return fakeConfigDir ? *fakeConfigDir : system_calls::configDir(); }

std::string cacheDir() {
    {
        std::lock_guard<std::mutex> lock(cacheDirMutex);
        // The copy is made while the lock is held; the system is asked only after it is released.
        if (fakeCacheDir) return *fakeCacheDir;
    }
    return system_calls::cacheDir();
}

bool isRegularFile(const std::string& path) { return fileStatus(path).regular; }

namespace testing {
void setTickCount(std::optional<std::uint32_t> ms) { fakeTicks = ms; }
void setDisplayShown(std::optional<bool> shown) { fakeShown = shown; }
void setOnBattery(std::optional<bool> battery) { fakeBattery = battery; }
void setLocalTime(std::optional<LocalTime> time) { fakeTime = time; }
void setCacheDir(std::optional<std::string> folder) {
    std::lock_guard<std::mutex> lock(cacheDirMutex);
    fakeCacheDir = std::move(folder);
}
void setConfigDir(std::optional<std::string> folder) { fakeConfigDir = std::move(folder); }
void setWallClock(std::optional<std::int64_t> seconds) { fakeWallClock = seconds.value_or(INT64_MIN); }
void setUserName(std::optional<std::optional<std::string>> name) { fakeUser = std::move(name); }
void setComputerName(std::optional<std::optional<std::string>> name) { fakeHost = std::move(name); }
void setUrlOpener(std::function<bool(const std::string&)> opener) { urlOpener = std::move(opener); }
}  // namespace testing

}  // namespace platform
