// The EXIF fixtures (tests/fixtures/pictures/exif, made by make_fixtures.py):
// one 48x32 picture, red top left, green top right, blue bottom left and
// white bottom right as it must look, stored as a camera stores it; read as
// bytes, or decoded the way the photo mode decodes a picture file.
#pragma once

#include "pictures/picture_loader.h"
#include "temp_dir.h"
#include "test_server.h"

#include <fstream>
#include <string>

inline std::string exifFixture(const std::string& name) { return fixture("pictures/exif/" + name); }

// The picture's file, decoded the way the photo mode decodes it.
inline DecodedPicture decodeFixture(const std::string& name) {
    TempDir dir;
    CurrentDir here(dir.path());  // picture files are named relative to the current folder
    std::ofstream(name, std::ios::binary) << exifFixture(name);
    return decodePicture(name, 1024);
}
