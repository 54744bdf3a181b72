// bare_frame.exe: the bare frame of bare_frame.cpp for the Windows build, to
// weigh Tarvo.scr's modes against under Wine (scripts/pace --wine). A
// 1024x768 window with WGL's OpenGL 1.1 and the swap interval of the saver,
// a tick every 900/60 ms kept as the saver keeps it (MsgWaitForMultipleObjects
// at a 1 ms timer period), each tick a clear and one textured quad, presented
// once; --twice draws the quad twice. Ends on Escape or closing the window;
// with TARVO_FRAME_REPORT=FILE it then writes "presented N frames in S seconds".
#include <windows.h>

#include <GL/gl.h>
#include <mmsystem.h>

#include "bare_frame_scene.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {
constexpr int kWidth = 1024, kHeight = 768;
constexpr long long kTickMs = 900 / 60;
bool running = true;

// The saver's clock: GetTickCount moves in steps of a timer interrupt (16 ms
// under Wine), too coarse for a 15 ms tick.
long long nowMs() {
    static LARGE_INTEGER frequency = [] {
        LARGE_INTEGER f;
        QueryPerformanceFrequency(&f);
        return f;
    }();
    LARGE_INTEGER now;
    QueryPerformanceCounter(&now);
    return now.QuadPart * 1000 / frequency.QuadPart;
}

LRESULT CALLBACK windowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_KEYDOWN:
        if (wParam == VK_ESCAPE) running = false;
        return 0;
    case WM_CLOSE:
    case WM_DESTROY:
        running = false;
        return 0;
    default:
        return DefWindowProcW(window, message, wParam, lParam);
    }
}
}  // namespace

int main(int argc, char** argv) {
    int quads = 1;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--twice") == 0) quads = 2;
        else {
            std::fprintf(stderr, "usage: bare_frame [--twice]\n");
            return 2;
        }
    }
    const HINSTANCE instance = GetModuleHandleW(nullptr);
    WNDCLASSW windowClass{};
    windowClass.style = CS_OWNDC;
    windowClass.lpfnWndProc = windowProc;
    windowClass.hInstance = instance;
    windowClass.lpszClassName = L"BareFrame";
    RegisterClassW(&windowClass);
    RECT frame{0, 0, kWidth, kHeight};
    AdjustWindowRect(&frame, WS_OVERLAPPEDWINDOW, FALSE);
    HWND window = CreateWindowW(L"BareFrame", L"bare frame", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CW_USEDEFAULT,
                                CW_USEDEFAULT, frame.right - frame.left, frame.bottom - frame.top, nullptr, nullptr,
                                instance, nullptr);
    HDC dc = window ? GetDC(window) : nullptr;
    PIXELFORMATDESCRIPTOR format{};
    format.nSize = sizeof format;
    format.nVersion = 1;
    format.dwFlags = PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL | PFD_DOUBLEBUFFER;
    format.iPixelType = PFD_TYPE_RGBA;
    format.cColorBits = 24;
    format.cDepthBits = 24;
    const int chosen = dc ? ChoosePixelFormat(dc, &format) : 0;
    HGLRC context = chosen && SetPixelFormat(dc, chosen, &format) ? wglCreateContext(dc) : nullptr;
    if (!context || !wglMakeCurrent(dc, context)) {
        std::fprintf(stderr, "bare_frame: no OpenGL context\n");
        return 1;
    }
    using SwapInterval = BOOL(WINAPI*)(int);
    // Through a plain pointer: PROC's own type is not the function's.
    void* address = reinterpret_cast<void*>(wglGetProcAddress("wglSwapIntervalEXT"));
    if (auto swapInterval = reinterpret_cast<SwapInterval>(address)) swapInterval(1);
    timeBeginPeriod(1);
    glViewport(0, 0, kWidth, kHeight);
    glClearColor(0.1f, 0.1f, 0.2f, 1);
    glEnable(GL_TEXTURE_2D);
    const GLuint texture = gradientTexture();

    unsigned long long presented = 0;
    const long long began = nowMs();
    long long lastTick = began;
    while (running) {
        const long long since = nowMs() - lastTick;
        if (since < kTickMs)
            MsgWaitForMultipleObjectsEx(0, nullptr, static_cast<DWORD>(kTickMs - since), QS_ALLINPUT, MWMO_INPUTAVAILABLE);
        MSG message;
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
        if (!running || nowMs() - lastTick < kTickMs) continue;
        lastTick = nowMs();
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        for (int i = 0; i < quads; ++i) quad();
        SwapBuffers(dc);
        ++presented;
    }
    if (const char* path = std::getenv("TARVO_FRAME_REPORT"); path && *path) {
        if (std::FILE* file = std::fopen(path, "w")) {
            std::fprintf(file, "presented %llu frames in %.3f seconds\n", presented,
                         static_cast<double>(nowMs() - began) / 1000.0);
            std::fclose(file);
        }
    }
    timeEndPeriod(1);
    glDeleteTextures(1, &texture);
    wglMakeCurrent(nullptr, nullptr);
    wglDeleteContext(context);
    ReleaseDC(window, dc);
    DestroyWindow(window);
    return 0;
}
