"""Prints the displays SDL2 sees on $DISPLAY, as a program starting now would:
one line "N" with their count, then "x y w h" for each, in SDL's order."""
import ctypes
import sys


class Rect(ctypes.Structure):
    _fields_ = [("x", ctypes.c_int), ("y", ctypes.c_int), ("w", ctypes.c_int), ("h", ctypes.c_int)]


SDL_INIT_VIDEO = 0x20
sdl = ctypes.CDLL("libSDL2-2.0.so.0")
sdl.SDL_GetError.restype = ctypes.c_char_p
if sdl.SDL_Init(SDL_INIT_VIDEO) != 0:
    sys.exit("SDL_Init: " + sdl.SDL_GetError().decode())
count = sdl.SDL_GetNumVideoDisplays()
print(count)
for i in range(count):
    bounds = Rect()
    if sdl.SDL_GetDisplayBounds(i, ctypes.byref(bounds)) != 0:
        sys.exit("SDL_GetDisplayBounds: " + sdl.SDL_GetError().decode())
    print(bounds.x, bounds.y, bounds.w, bounds.h)
sdl.SDL_Quit()
