// bare_frame: the least a frame of the saver's can cost, to weigh its modes
// against (scripts/pace). A 1024x768 SDL2 window with OpenGL 1.1 and vsync
// asked for, as the saver opens it, and the saver's timer: a tick every
// 900/60 ms, each tick a clear and one textured quad over the window,
// presented once. With --twice the quad is drawn twice a tick, still
// presented once. Ends on SIGTERM, Escape or closing the window; with
// TARVO_FRAME_REPORT=FILE it then writes "presented N frames in S seconds".
#include <SDL.h>
#include <SDL_opengl.h>

#include "bare_frame_scene.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {
constexpr int width = 1024, height = 768;
constexpr Uint32 tickMs = 900 / 60;  // the saver's period when the display reports no rate

void writeReport(unsigned long long frames, Uint64 sinceMs) {
    const char* path = std::getenv("TARVO_FRAME_REPORT");
    if (!path || !*path) return;
    std::FILE* file = std::fopen(path, "w");
    if (!file) return;
    std::fprintf(file, "presented %llu frames in %.3f seconds\n", frames, static_cast<double>(SDL_GetTicks64() - sinceMs) / 1000.0);
    std::fclose(file);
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
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {  // SDL turns SIGTERM into SDL_QUIT
        std::fprintf(stderr, "bare_frame: %s\n", SDL_GetError());
        return 1;
    }
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_COMPATIBILITY);
    SDL_Window* window = SDL_CreateWindow("bare frame", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                                          SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE);
    SDL_GLContext context = window ? SDL_GL_CreateContext(window) : nullptr;
    if (!context) {
        std::fprintf(stderr, "bare_frame: %s\n", SDL_GetError());
        return 1;
    }
    SDL_GL_SetSwapInterval(1);
    glViewport(0, 0, width, height);
    glClearColor(0.1f, 0.1f, 0.2f, 1);
    glEnable(GL_TEXTURE_2D);
    const GLuint texture = gradientTexture();

    unsigned long long presented = 0;
    const Uint64 began = SDL_GetTicks64();
    Uint64 lastTick = began;
    for (bool running = true; running;) {
        // As the saver waits: for events until the next tick is due.
        const Uint64 since = SDL_GetTicks64() - lastTick;
        SDL_Event event;
        const int wait = since >= tickMs ? 0 : static_cast<int>(tickMs - since);
        if (wait > 0 ? SDL_WaitEventTimeout(&event, wait) : SDL_PollEvent(&event)) {
            if (event.type == SDL_QUIT || (event.type == SDL_KEYDOWN && event.key.keysym.sym == SDLK_ESCAPE)) running = false;
            continue;
        }
        if (SDL_GetTicks64() - lastTick < tickMs) continue;
        lastTick = SDL_GetTicks64();
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        for (int i = 0; i < quads; ++i) quad();
        SDL_GL_SwapWindow(window);
        ++presented;
    }
    writeReport(presented, began);
    glDeleteTextures(1, &texture);
    SDL_GL_DeleteContext(context);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}
