/*
 * Keeps one palette entry, which tints the background quad at creation and again at each colour
 * step.
 */
#include "modes/mode_background.h"

#include "core/settings_store.h"
#include "modes/mode_drawing.h"

ModeBackground::ModeBackground(const char* setting, std::int32_t fallback) : setting(setting), entry(fallback) {
    readSetting(setting, entry);
    // A kept 10 wraps to 2, so tint() indexes 0 to 7.
    entry = entry < 0 ? fallback : entry % 8;
}

void ModeBackground::create(PictureLoader& loader, const BackgroundPalette& palette) {
    createBackground(loader, picture, quad, tint(palette));
}

void ModeBackground::release(PictureLoader& loader) { deleteBackground(loader, picture, quad); }

void ModeBackground::nextColour(const BackgroundPalette& palette) {
    entry = nextPaletteIndex(entry, setting);
    // Must follow the step, since tint() reads the new entry.
    recordBackgroundQuad(quad, picture.textureId, tint(palette));
}
