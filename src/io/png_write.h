// png_write.h: saves RGBA pixels as a PNG file (snapshots and test pictures).
#pragma once

#include <string>
#include <vector>

namespace io {
// `rgba` holds width*height*4 bytes, bottom row first as OpenGL reads them.
bool writePng(const std::string& path, int width, int height, const std::vector<unsigned char>& rgba);
}  // namespace io
