// The power notices Windows sends the saver's full-screen window, delivered
// to its window procedure here as the system would (Wine sends none): the
// display off stops the presented frames, dimmed or on draws them again; the
// monitor-power command ends the run; the power source says battery or mains.
#include "counting_mode.h"
#include "platform/window.h"
#include "shell/saver_proc.h"
#include "shell/show_set.h"
#include "temp_dir.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <cstring>
#include <cwchar>
#include <vector>

namespace {
constexpr GUID kConsoleDisplayState = {0x6fe69556, 0x704a, 0x47a0, {0x8f, 0x24, 0xc2, 0x8d, 0x93, 0x6f, 0xda, 0x47}};
constexpr GUID kAcDcPowerSource = {0x5d3e9a59, 0xe9d5, 0x4b00, {0xa6, 0xbd, 0xff, 0x34, 0xff, 0x51, 0x65, 0x48}};

// The saver's window of this process: another test program may show one of its own meanwhile.
HWND ourSaverWindow() {
    HWND found = nullptr;
    EnumThreadWindows(
        GetCurrentThreadId(),
        [](HWND window, LPARAM result) -> BOOL {
            wchar_t name[64] = L"";
            GetClassNameW(window, name, 64);
            if (std::wcscmp(name, L"TarvoSaverWindow") != 0) return TRUE;
            *reinterpret_cast<HWND*>(result) = window;
            return FALSE;
        },
        reinterpret_cast<LPARAM>(&found));
    return found;
}

// A power setting's change as the system hands it over: the setting, then its value.
void notify(HWND window, const GUID& setting, DWORD value) {
    std::vector<unsigned char> bytes(sizeof(POWERBROADCAST_SETTING) + sizeof(DWORD));
    auto* notice = reinterpret_cast<POWERBROADCAST_SETTING*>(bytes.data());
    notice->PowerSetting = setting;
    notice->DataLength = sizeof(DWORD);
    std::memcpy(notice->Data, &value, sizeof value);
    SendMessageW(window, WM_POWERBROADCAST, PBT_POWERSETTINGCHANGE, reinterpret_cast<LPARAM>(notice));
}

class WindowWin32Test : public ::testing::Test {
protected:
    void SetUp() override {
        useCountingModes(saver.shows, log);
        platform::WindowRequest request;
        request.kind = platform::WindowKind::Fullscreen;
        std::string why;
        ASSERT_TRUE(platform::openWindow(request, why)) << why;
        window = ourSaverWindow();
        ASSERT_NE(window, nullptr);
        // Small and below the others: the test programs beside it draw and read back their own windows.
        SetWindowPos(window, HWND_NOTOPMOST, 0, 0, 64, 48, SWP_NOACTIVATE);
        resetSaverWindow(saver, SaverKind::Fullscreen, false);
        ScreenSaverProc(saver, SaverMessage::Create);
        ASSERT_TRUE(saver.window.timerRunning);
    }
    void TearDown() override {
        ScreenSaverProc(saver, SaverMessage::Destroy);
        platform::closeWindow();
        saver.shows.setModeFactory(nullptr);
    }
    std::uint64_t framesOver(int ticks) {
        const auto before = platform::presentedFrames();
        for (int tick = 0; tick < ticks; ++tick) ScreenSaverProc(saver, SaverMessage::Timer);
        return platform::presentedFrames() - before;
    }
    ModeLog log;
    Saver saver;
    HWND window = nullptr;
};

TEST_F(WindowWin32Test, TheDisplayOffStopsTheFramesAndOnOrDimmedDrawsThemAgain) {
    EXPECT_EQ(framesOver(5), 5u);
    notify(window, kConsoleDisplayState, 0);
    EXPECT_FALSE(platform::displayShown());
    EXPECT_EQ(framesOver(20), 0u) << "the display is off";
    notify(window, kConsoleDisplayState, 2);
    EXPECT_EQ(framesOver(5), 5u) << "dimmed is still seen";
    notify(window, kConsoleDisplayState, 0);
    notify(window, kConsoleDisplayState, 1);
    EXPECT_EQ(framesOver(5), 5u) << "off and on again before a tick: drawn";
}

TEST_F(WindowWin32Test, TheMonitorPowerCommandEndsTheRun) {
    const LRESULT answer = SendMessageW(window, WM_SYSCOMMAND, SC_MONITORPOWER, 2);
    EXPECT_EQ(answer, 0);
    bool closeAsked = false;
    platform::Event event;
    for (int i = 0; i < 50 && !closeAsked; ++i)
        if (platform::waitEvent(event, 20)) closeAsked = event.type == platform::EventType::CloseRequested;
    EXPECT_TRUE(closeAsked) << "WM_CLOSE was posted";
}

TEST_F(WindowWin32Test, ThePowerSourceSaysBatteryOrMains) {
    notify(window, kAcDcPowerSource, 1);
    EXPECT_TRUE(platform::onBattery());
    notify(window, kAcDcPowerSource, 2);
    EXPECT_TRUE(platform::onBattery()) << "a UPS is a battery";
    notify(window, kAcDcPowerSource, 0);
    EXPECT_FALSE(platform::onBattery());
}

TEST_F(WindowWin32Test, NoticesThatCarryNothingOrComeAfterTheWindowChangeNothing) {
    SendMessageW(window, WM_POWERBROADCAST, PBT_POWERSETTINGCHANGE, 0);
    std::vector<unsigned char> shortNotice(sizeof(POWERBROADCAST_SETTING));
    auto* notice = reinterpret_cast<POWERBROADCAST_SETTING*>(shortNotice.data());
    notice->PowerSetting = kConsoleDisplayState;
    notice->DataLength = 0;
    SendMessageW(window, WM_POWERBROADCAST, PBT_POWERSETTINGCHANGE, reinterpret_cast<LPARAM>(notice));
    EXPECT_TRUE(platform::displayShown());
    EXPECT_EQ(framesOver(3), 3u);
    ScreenSaverProc(saver, SaverMessage::Destroy);
    platform::closeWindow();
    notify(window, kConsoleDisplayState, 0);  // to a window that is gone
    EXPECT_FALSE(IsWindow(window));
}
}  // namespace
