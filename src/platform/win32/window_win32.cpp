// The saver's window, its WGL context and its messages on Win32.
//
// What the system's screen-saver library would do is done here: the full-screen
// window is a top-most pop-up over the whole virtual screen whose class has its
// own device context, a black brush and no cursor, with a viewport for each
// monitor (followed when monitors come and go); the preview is a child
// window filling the parent it was given, shown through the parent's device
// context (see presentPreview); the system's "start a screen saver" command
// is swallowed while it runs, and "power the monitor down" ends a full-screen
// run, as the screen-saver library does; the display state and the power
// source the system reports are followed (displayShown, onBattery). Messages
// become the saver's events in a queue that waitEvent hands out; deciding what
// closes the saver is the shell's.
#include "platform/clock.h"
#include "platform/system_calls.h"
#include "platform/testing.h"
#include "platform/win32/wide.h"
#include "platform/window.h"

#include <windows.h>
#include <windowsx.h>
#include <mmsystem.h>
#include <GL/gl.h>

#include <algorithm>
#include <cstring>
#include <deque>
#include <vector>

namespace platform {
namespace {
constexpr const wchar_t* kClassName = L"TarvoSaverWindow";

// Everything this room knows about the one window, made by openWindow and
// gone with closeWindow.
struct Win32Window {
    HWND window = nullptr;
    HDC dc = nullptr;
    HGLRC context = nullptr;
    HWND parent = nullptr;  // Foreign: the window the preview lives in
    WindowKind kind = WindowKind::Windowed;
    bool cursorHidden = false;
    bool timerRaised = false;
    bool destroyedUnderUs = false;
    std::deque<Event> events;
    // Full screen: the monitors' rectangles on the virtual screen, and when
    // they were last read (0: to be read again).
    std::vector<RECT> monitors;
    RECT virtualScreen{};
    std::int64_t monitorsReadAt = 0;
    std::vector<unsigned char> previewPixels;  // Foreign: the last frame read back, rows bottom up
    int previewWidth = 0, previewHeight = 0;
    // What the system reports: the display's state (0 off, 1 on, 2 dimmed)
    // and the power source (0 mains, 1 battery, 2 a UPS; -1 not said yet).
    int displayState = 1;
    int powerSource = -1;
    HPOWERNOTIFY displayNotice = nullptr, powerNotice = nullptr;
};
Win32Window state;
bool failContextOnce = false;
std::uint64_t presented = 0;

bool drawPreviewPixels();

// The power settings the window asks to hear of (their published identifiers).
constexpr GUID kConsoleDisplayState = {0x6fe69556, 0x704a, 0x47a0, {0x8f, 0x24, 0xc2, 0x8d, 0x93, 0x6f, 0xda, 0x47}};
constexpr GUID kAcDcPowerSource = {0x5d3e9a59, 0xe9d5, 0x4b00, {0xa6, 0xbd, 0xff, 0x34, 0xff, 0x51, 0x65, 0x48}};

// A power setting's new value: the display's state or the power source.
void notePowerSetting(const POWERBROADCAST_SETTING* setting) {
    if (!setting || setting->DataLength < sizeof(DWORD)) return;
    DWORD value = 0;
    std::memcpy(&value, setting->Data, sizeof value);
    if (IsEqualGUID(setting->PowerSetting, kConsoleDisplayState)) state.displayState = static_cast<int>(value);
    else if (IsEqualGUID(setting->PowerSetting, kAcDcPowerSource)) state.powerSource = static_cast<int>(value);
}

void push(EventType type, int key = 0, int x = 0, int y = 0) {
    Event event;
    event.type = type;
    event.key = key;
    event.x = x;
    event.y = y;
    state.events.push_back(event);
}

// The messages that only become one of the saver's events; false for the others.
bool queueInput(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_KEYDOWN: push(EventType::KeyDown, static_cast<int>(wParam & 0xFF)); return true;
    case WM_KEYUP: push(EventType::KeyUp, static_cast<int>(wParam & 0xFF)); return true;
    case WM_MOUSEMOVE: push(EventType::PointerMove, 0, GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)); return true;
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN:
    case WM_XBUTTONDOWN: push(EventType::PointerButton); return true;
    case WM_ACTIVATEAPP: push(wParam ? EventType::FocusGained : EventType::FocusLost); return true;
    case WM_SIZE: push(EventType::Resized, 0, LOWORD(lParam), HIWORD(lParam)); return true;
    case WM_CLOSE: push(EventType::CloseRequested); return true;  // closeWindow destroys it
    default: return false;
    }
}

// No other screen saver starts over this one. The monitor going to sleep
// ends the run first (nobody would see it), and the command goes no further.
// False when the command is the system's to carry out.
bool swallowSystemCommand(HWND window, WPARAM command) {
    if (state.kind != WindowKind::Fullscreen) return false;
    if ((command & 0xFFF0) == SC_SCREENSAVE) return true;
    if ((command & 0xFFF0) == SC_MONITORPOWER) {
        PostMessageW(window, WM_CLOSE, 0, 0);
        return true;
    }
    return false;
}

LRESULT CALLBACK windowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (window != state.window) return DefWindowProcW(window, message, wParam, lParam);
    if (queueInput(message, wParam, lParam)) return 0;
    const bool fullscreen = state.kind == WindowKind::Fullscreen;
    switch (message) {
    case WM_SYSKEYDOWN:
        // Alt chords and F10. A window still closes on Alt+F4 the usual way.
        push(EventType::SystemKey);
        return fullscreen ? 0 : DefWindowProcW(window, message, wParam, lParam);
    case WM_DISPLAYCHANGE:
        state.monitorsReadAt = 0;
        return 0;
    case WM_DESTROY:
        // Destroyed by someone else: the preview's parent went away.
        state.destroyedUnderUs = true;
        push(EventType::CloseRequested);
        return 0;
    case WM_SETCURSOR:
        SetCursor(fullscreen ? nullptr : LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW)));
        return TRUE;
    case WM_SYSCOMMAND:
        if (swallowSystemCommand(window, wParam)) return 0;
        break;
    case WM_POWERBROADCAST:
        if (wParam == PBT_POWERSETTINGCHANGE) notePowerSetting(reinterpret_cast<const POWERBROADCAST_SETTING*>(lParam));
        else if (wParam == PBT_APMPOWERSTATUSCHANGE) state.powerSource = -1;  // read again
        return TRUE;
    case WM_ERASEBKGND:
        if (state.context) return 1;  // OpenGL paints every pixel
        break;
    case WM_PAINT:
        // A preview uncovered between frames shows its last one again at once.
        if (state.kind == WindowKind::Foreign && drawPreviewPixels()) {
            ValidateRect(window, nullptr);
            return 0;
        }
        break;
    default:
        break;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

bool registerClass() {
    static const bool registered = [] {
        WNDCLASSEXW windowClass{};
        windowClass.cbSize = sizeof windowClass;
        windowClass.style = CS_OWNDC | CS_HREDRAW | CS_VREDRAW | CS_DBLCLKS;
        windowClass.lpfnWndProc = windowProc;
        windowClass.hInstance = GetModuleHandleW(nullptr);
        windowClass.hIcon = LoadIconW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(109));
        windowClass.hCursor = nullptr;
        windowClass.hbrBackground = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
        windowClass.lpszClassName = kClassName;
        return RegisterClassExW(&windowClass) != 0;
    }();
    return registered;
}

RECT virtualScreenRect() {
    const int x = GetSystemMetrics(SM_XVIRTUALSCREEN), y = GetSystemMetrics(SM_YVIRTUALSCREEN);
    return RECT{x, y, x + GetSystemMetrics(SM_CXVIRTUALSCREEN), y + GetSystemMetrics(SM_CYVIRTUALSCREEN)};
}

BOOL CALLBACK addMonitor(HMONITOR, HDC, LPRECT area, LPARAM list) {
    reinterpret_cast<std::vector<RECT>*>(list)->push_back(*area);
    return TRUE;
}

// Reads the monitors again now and then: Windows says when they change
// (WM_DISPLAYCHANGE), but not every system that runs the saver does. The
// window follows the virtual screen.
void followMonitors() {
    constexpr std::int64_t kLookAgainMs = 500;
    const std::int64_t now = monotonicMs();
    if (state.monitorsReadAt != 0 && now - state.monitorsReadAt < kLookAgainMs) return;
    state.monitorsReadAt = now;
    std::vector<RECT> found;
    EnumDisplayMonitors(nullptr, nullptr, addMonitor, reinterpret_cast<LPARAM>(&found));
    state.monitors = std::move(found);
    const RECT all = virtualScreenRect();
    if (!EqualRect(&all, &state.virtualScreen)) {
        state.virtualScreen = all;
        // Only the place and size: the window is top-most already.
        SetWindowPos(state.window, nullptr, all.left, all.top, all.right - all.left, all.bottom - all.top,
                     SWP_NOACTIVATE | SWP_NOZORDER | SWP_NOOWNERZORDER);
    }
}

std::string lastError(const char* what) { return std::string(what) + " (error " + std::to_string(GetLastError()) + ")"; }
}  // namespace

namespace {
// The window of the kind asked for, or null; a Foreign one inside `parent`.
HWND createWindow(const WindowRequest& request, HWND parent) {
    HINSTANCE instance = GetModuleHandleW(nullptr);
    switch (request.kind) {
    case WindowKind::Fullscreen: {
        const RECT all = virtualScreenRect();
        HWND window = CreateWindowExW(WS_EX_TOPMOST, kClassName, L"Tarvo", WS_POPUP | WS_VISIBLE, all.left, all.top,
                                      all.right - all.left, all.bottom - all.top, nullptr, nullptr, instance, nullptr);
        if (window) {
            ShowCursor(FALSE);
            state.cursorHidden = true;
            state.virtualScreen = all;  // moved again only when the monitors change
        }
        return window;
    }
    case WindowKind::Windowed: {
        RECT frame{0, 0, request.width, request.height};
        AdjustWindowRectEx(&frame, WS_OVERLAPPEDWINDOW, FALSE, 0);
        return CreateWindowExW(0, kClassName, L"Tarvo", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CW_USEDEFAULT, CW_USEDEFAULT,
                               frame.right - frame.left, frame.bottom - frame.top, nullptr, nullptr, instance, nullptr);
    }
    case WindowKind::Foreign: {
        RECT area{};
        GetClientRect(parent, &area);
        return CreateWindowExW(0, kClassName, L"", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN | WS_CLIPSIBLINGS, 0, 0,
                               area.right, area.bottom, parent, nullptr, instance, nullptr);
    }
    case WindowKind::Offscreen: {
        // A window that is never activated and stays out of the task bar: the
        // driver needs a drawable, and nothing is ever presented to it.
        HWND window = CreateWindowExW(WS_EX_TOOLWINDOW | WS_EX_NOACTIVATE, kClassName, L"Tarvo", WS_POPUP, 0, 0,
                                      request.width, request.height, nullptr, nullptr, instance, nullptr);
        if (window) ShowWindow(window, SW_SHOWNOACTIVATE);
        return window;
    }
    }
    return nullptr;
}
}  // namespace

bool openWindow(const WindowRequest& request, std::string& why) {
    closeWindow();
    if (!registerClass()) {
        why = lastError("cannot register the window class");
        return false;
    }
    state.kind = request.kind;
    HWND parent = nullptr;
    if (request.kind == WindowKind::Foreign) {
        parent = reinterpret_cast<HWND>(request.foreignWindow);
        if (!parent || !IsWindow(parent)) {
            why = "no window with handle " + std::to_string(request.foreignWindow);
            return false;
        }
        state.parent = parent;
    }
    HWND window = createWindow(request, parent);
    if (!window) {
        why = lastError("cannot create the window");
        closeWindow();
        return false;
    }
    state.window = window;
    state.dc = GetDC(window);
    // The display's state and the power source, as they change.
    state.displayNotice = RegisterPowerSettingNotification(window, &kConsoleDisplayState, DEVICE_NOTIFY_WINDOW_HANDLE);
    state.powerNotice = RegisterPowerSettingNotification(window, &kAcDcPowerSource, DEVICE_NOTIFY_WINDOW_HANDLE);
    if (request.kind != WindowKind::Offscreen) {
        // The frame pace needs waits finer than the default 15.6 ms timer.
        state.timerRaised = timeBeginPeriod(1) == TIMERR_NOERROR;
        // A preview leaves the keyboard with the dialog that shows it.
        if (request.kind != WindowKind::Foreign) SetForegroundWindow(window);
    }
    return true;
}

bool createContext() {
    if (!state.dc || state.context) return state.context != nullptr;
    if (failContextOnce) {
        failContextOnce = false;
        return false;
    }
    PIXELFORMATDESCRIPTOR wanted{};
    wanted.nSize = sizeof wanted;
    wanted.nVersion = 1;
    wanted.dwFlags = PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL | PFD_DOUBLEBUFFER;
    wanted.iPixelType = PFD_TYPE_RGBA;
    wanted.cColorBits = static_cast<BYTE>(GetDeviceCaps(state.dc, BITSPIXEL));
    wanted.cDepthBits = 32;
    wanted.iLayerType = PFD_MAIN_PLANE;
    int format = ChoosePixelFormat(state.dc, &wanted);
    if (format == 0 || !SetPixelFormat(state.dc, format, &wanted)) return false;
    state.context = wglCreateContext(state.dc);
    if (!state.context) return false;
    if (!wglMakeCurrent(state.dc, state.context)) {
        destroyContext();
        return false;
    }
    // One presented frame a tick: vsync against tearing costs at most a refresh a tick.
    using SwapInterval = BOOL(WINAPI*)(int);
    // Through a plain pointer: PROC's own type is not the function's.
    void* address = reinterpret_cast<void*>(wglGetProcAddress("wglSwapIntervalEXT"));
    if (auto swapInterval = reinterpret_cast<SwapInterval>(address))
        swapInterval(state.kind == WindowKind::Offscreen ? 0 : 1);
    return true;
}

void destroyContext() {
    if (!state.context) return;
    wglMakeCurrent(nullptr, nullptr);
    wglDeleteContext(state.context);
    state.context = nullptr;
}

void closeWindow() {
    destroyContext();
    if (state.window) {
        HWND window = state.window;
        if (state.dc) ReleaseDC(window, state.dc);
        if (!state.destroyedUnderUs && IsWindow(window)) {
            state.window = nullptr;  // its last messages are not the saver's any more
            // Hidden first, and the window system's work on that done, then
            // destroyed: Wine's X11 driver could otherwise unmap the window
            // after it was gone, and that X error ends the process with 1.
            ShowWindow(window, SW_HIDE);
            MSG message;
            while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&message);
            DestroyWindow(window);
            while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&message);
        }
    }
    if (state.displayNotice) UnregisterPowerSettingNotification(state.displayNotice);
    if (state.powerNotice) UnregisterPowerSettingNotification(state.powerNotice);
    if (state.cursorHidden) ShowCursor(TRUE);
    if (state.timerRaised) timeEndPeriod(1);
    state = Win32Window{};
}

namespace {
// The parent's device context clipped to the preview's place in it, and
// that place; null when the parent is gone. Wine gives a window whose parent
// belongs to another process a device context that reaches no drawable, so
// whatever the saver drew into its own child stayed unseen there; the
// parent's own context reaches the screen on Wine and on Windows alike.
HDC previewDC(RECT& place) {
    RECT area{};
    if (!state.parent || !GetClientRect(state.window, &area) || area.right <= 0 || area.bottom <= 0) return nullptr;
    POINT at{0, 0};
    MapWindowPoints(state.window, state.parent, &at, 1);
    // Not clipped by the parent's children: the preview is one of them.
    HDC dc = GetDCEx(state.parent, nullptr, DCX_CACHE | DCX_CLIPSIBLINGS);
    if (!dc) return nullptr;
    place = RECT{at.x, at.y, at.x + area.right, at.y + area.bottom};
    IntersectClipRect(dc, place.left, place.top, place.right, place.bottom);
    return dc;
}

// Draws the last frame read back through the parent; false when there is none
// of the preview's present size.
bool drawPreviewPixels() {
    RECT place{};
    HDC dc = previewDC(place);
    if (!dc) return false;
    const int width = place.right - place.left, height = place.bottom - place.top;
    if (width != state.previewWidth || height != state.previewHeight || state.previewPixels.empty()) {
        ReleaseDC(state.parent, dc);
        return false;
    }
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = height;  // positive: rows bottom up, as OpenGL reads them
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    SetDIBitsToDevice(dc, place.left, place.top, static_cast<DWORD>(width), static_cast<DWORD>(height), 0, 0, 0,
                      static_cast<UINT>(height), state.previewPixels.data(), &info, DIB_RGB_COLORS);
    ReleaseDC(state.parent, dc);
    return true;
}

// The preview's frame goes to the screen with GDI: read back from the back
// buffer (a thumbnail's few pixels) and drawn through the parent.
void presentPreview() {
    RECT area{};
    if (!GetClientRect(state.window, &area) || area.right <= 0 || area.bottom <= 0) return;
    state.previewWidth = area.right;
    state.previewHeight = area.bottom;
    state.previewPixels.resize(static_cast<std::size_t>(area.right) * area.bottom * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glReadBuffer(GL_BACK);
    glReadPixels(0, 0, area.right, area.bottom, GL_BGRA_EXT, GL_UNSIGNED_BYTE, state.previewPixels.data());
    drawPreviewPixels();
}
}  // namespace

void swapBuffers() {
    if (!state.dc || !state.context) return;
    if (state.kind == WindowKind::Foreign) presentPreview();
    else SwapBuffers(state.dc);
    ++presented;
}

std::uint64_t presentedFrames() { return presented; }

void fillBlack() {
    if (!state.window || !state.dc) return;
    if (state.kind == WindowKind::Foreign) {
        RECT place{};
        if (HDC dc = previewDC(place)) {
            FillRect(dc, &place, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
            ReleaseDC(state.parent, dc);
        }
        return;
    }
    RECT area{};
    GetClientRect(state.window, &area);
    FillRect(state.dc, &area, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
}

std::vector<Viewport> viewports() {
    std::vector<Viewport> views;
    if (!state.window || !IsWindow(state.window)) return views;
    if (state.kind == WindowKind::Fullscreen) followMonitors();
    RECT area{};
    if (!GetClientRect(state.window, &area) || area.right <= 0 || area.bottom <= 0) return views;
    if (state.kind == WindowKind::Fullscreen) {
        // Each monitor's rectangle within the window, from its bottom left as OpenGL counts.
        POINT origin{0, 0};
        ClientToScreen(state.window, &origin);
        for (const RECT& monitor : state.monitors) {
            RECT inside{};
            const RECT local{monitor.left - origin.x, monitor.top - origin.y, monitor.right - origin.x,
                             monitor.bottom - origin.y};
            if (!IntersectRect(&inside, &local, &area)) continue;
            Viewport view;
            view.x = inside.left;
            view.y = area.bottom - inside.bottom;
            view.width = inside.right - inside.left;
            view.height = inside.bottom - inside.top;
            view.left = monitor.left;
            view.top = monitor.top;
            views.push_back(view);
        }
        if (!views.empty()) return views;
    }
    Viewport whole;
    whole.width = area.right;
    whole.height = area.bottom;
    views.push_back(whole);
    return views;
}

bool selectSurface(int) { return state.window != nullptr; }  // one window: every viewport is in it

std::optional<Point> pointerPosition() {
    POINT at{};
    if (!GetCursorPos(&at)) return std::nullopt;
    return Point{at.x, at.y};
}

ScreenInfo screenInfo() {
    ScreenInfo info;
    info.width = GetSystemMetrics(SM_CXSCREEN);
    info.height = GetSystemMetrics(SM_CYSCREEN);
    HDC screen = GetDC(nullptr);
    if (screen) {
        // 0 and 1 both mean "the hardware's default": the caller counts that as 60 Hz.
        int rate = GetDeviceCaps(screen, VREFRESH);
        info.refreshRate = rate > 1 ? rate : 0;
        ReleaseDC(nullptr, screen);
    }
    return info;
}

bool waitEvent(Event& event, int timeoutMs) {
    const std::int64_t start = monotonicMs();
    for (;;) {
        MSG message;
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
            if (message.message == WM_QUIT) push(EventType::CloseRequested);
            DispatchMessageW(&message);
        }
        // The preview ends with the dialog that holds it.
        if (state.parent && !IsWindow(state.parent) && state.events.empty()) push(EventType::CloseRequested);
        if (!state.events.empty()) {
            event = state.events.front();
            state.events.pop_front();
            return true;
        }
        std::int64_t left = timeoutMs - (monotonicMs() - start);
        if (left <= 0) return false;
        // The preview's parent dies without telling us: look again at least every 100 ms.
        DWORD wait = static_cast<DWORD>(state.parent ? std::min<std::int64_t>(left, 100) : left);
        MsgWaitForMultipleObjectsEx(0, nullptr, wait, QS_ALLINPUT, MWMO_INPUTAVAILABLE);
    }
}

namespace testing {
void failNextContext() { failContextOnce = true; }
}  // namespace testing

namespace system_calls {
bool displayShown() {
    if (!state.window || state.displayState == 0) return false;
    switch (state.kind) {
    case WindowKind::Windowed: return !IsIconic(state.window);
    // Hidden with its dialog, or when the dialog's window is minimised.
    case WindowKind::Foreign: return IsWindowVisible(state.window) && !IsIconic(GetAncestor(state.window, GA_ROOT));
    default: return true;
    }
}

bool onBattery() {
    if (state.powerSource >= 0) return state.powerSource != 0;
    // Not said yet (or said to have changed): asked at most every few seconds.
    static std::int64_t askedAt = -1;
    static bool battery = false;
    const std::int64_t now = monotonicMs();
    if (askedAt < 0 || now - askedAt >= 5000) {
        SYSTEM_POWER_STATUS status{};
        battery = GetSystemPowerStatus(&status) && status.ACLineStatus == 0;
        askedAt = now;
    }
    return battery;
}
}  // namespace system_calls
}  // namespace platform
