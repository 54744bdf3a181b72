// Hostile pictures within the budget: an 8000 x 8000 JPEG is decoded at a
// reduced scale into a texture of at most 2048 on a side, with its memory
// measured (and printed) in a child process; a PNG too large to decode is refused.
#include "gl_test.h"
#include "io/image_decode.h"
#include "pictures/picture_loader.h"

#include <png.h>
#ifndef _WIN32
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#endif
#include <turbojpeg.h>

#include <fstream>

namespace {
std::string jpegOf(int width, int height, int subsampling = TJSAMP_420, int flags = 0) {
    std::vector<unsigned char> pixels(static_cast<std::size_t>(width) * height * 3);
    for (std::size_t i = 0; i < pixels.size(); ++i) pixels[i] = static_cast<unsigned char>((i / 3 / width) & 0xFF);
    tjhandle handle = tjInitCompress();
    unsigned char* jpeg = nullptr;
    unsigned long size = 0;
    tjCompress2(handle, pixels.data(), width, 0, height, TJPF_RGB, &jpeg, &size, subsampling, 50, flags);
    std::string bytes(reinterpret_cast<char*>(jpeg), size);
    tjFree(jpeg);
    tjDestroy(handle);
    return bytes;
}

#ifndef _WIN32
long peakKiB() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}
#endif

TEST(ImageDecode, AnEightThousandSquareJpegFillsATextureOf2048) {
#ifdef _WIN32
    GTEST_SKIP() << "measures a child process made by fork(), which Windows lacks";
#else
    TempDir dir;
    CurrentDir here(dir.path());  // picture files are named relative to the current folder
    const std::string path = "huge.jpg";
    std::ofstream(path, std::ios::binary) << jpegOf(8000, 8000);
    int channel[2];
    ASSERT_EQ(pipe(channel), 0);
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        close(channel[0]);
        // The child's own peak, from before the picture to after it.
        const long before = peakKiB();
        DecodedPicture picture = decodePicture(path, 16384);
        long result[4] = {picture.ok ? 1L : 0L, peakKiB() - before, picture.width, picture.height};
        if (!picture.ok) fprintf(stderr, "%s\n", picture.error.c_str());
        if (write(channel[1], result, sizeof result) != static_cast<ssize_t>(sizeof result)) _exit(2);
        _exit(0);
    }
    // Only the child writes: a child that dies gives the reader an end, not a wait.
    close(channel[1]);
    long result[4] = {};
    const ssize_t got = read(channel[0], result, sizeof result);
    int status = 0;
    waitpid(child, &status, 0);
    close(channel[0]);
    ASSERT_EQ(got, static_cast<ssize_t>(sizeof result)) << "the child ended without an answer";
    EXPECT_EQ(result[0], 1) << "the picture is shown";
    EXPECT_EQ(result[2], 2048) << "its texture is capped, whatever the driver allows";
    EXPECT_EQ(result[3], 2048);
    // A measurement, not a rule: the photo mode's figure is taken from outside.
    std::printf("an 8000x8000 JPEG: peak growth %ld KiB\n", result[1]);
#endif
}

TEST(ImageDecode, JpegsDecodeAtTheSmallestScaleThatCoversTheTexture) {
    const std::string bytes = jpegOf(4000, 3000);
    io::DecodedImage image;
    std::string why;
    ASSERT_TRUE(io::decodeImage(bytes, image, why, 2048, 2048)) << why;
    EXPECT_EQ(image.pictureWidth, 4000);
    EXPECT_EQ(image.pictureHeight, 3000);
    EXPECT_GE(image.width, 2048);
    EXPECT_GE(image.height, 2048);
    EXPECT_LT(image.width, 4000) << "decoded smaller than the picture";
    ASSERT_TRUE(io::decodeImage(bytes, image, why)) << why;
    EXPECT_EQ(image.width, 4000) << "without a target, at full size";
}

TEST(ImageDecode, APngAboveTwelveMegapixelsIsRefused) {
    auto pngOf = [](int width, int height) {
        png_image image{};
        image.version = PNG_IMAGE_VERSION;
        image.width = static_cast<png_uint_32>(width);
        image.height = static_cast<png_uint_32>(height);
        image.format = PNG_FORMAT_GRAY;
        std::vector<unsigned char> pixels(static_cast<std::size_t>(width) * height, 0x80);
        png_alloc_size_t size = 0;
        png_image_write_to_memory(&image, nullptr, &size, 0, pixels.data(), 0, nullptr);
        std::string bytes(size, '\0');
        png_image_write_to_memory(&image, bytes.data(), &size, 0, pixels.data(), 0, nullptr);
        bytes.resize(size);
        return bytes;
    };
    io::DecodedImage image;
    std::string why;
    EXPECT_FALSE(io::decodeImage(pngOf(4000, 3100), image, why));
    EXPECT_NE(why.find("too large"), std::string::npos) << why;
    EXPECT_TRUE(io::decodeImage(pngOf(4000, 2900), image, why)) << why;
}

// Print work saved as CMYK (Adobe's inverted inks, as TurboJPEG writes them):
// shown in its colours, not refused.
TEST(ImageDecode, ACmykJpegIsShownInItsColours) {
    std::vector<unsigned char> inks(64 * 48 * 4);
    for (std::size_t p = 0; p < inks.size(); p += 4) {
        const bool left = (p / 4) % 64 < 32;
        // Inverted inks: red is full magenta and yellow; blue full cyan and magenta.
        inks[p] = left ? 255 : 0;
        inks[p + 1] = 0;
        inks[p + 2] = left ? 0 : 255;
        inks[p + 3] = 255;
    }
    tjhandle handle = tjInitCompress();
    unsigned char* jpeg = nullptr;
    unsigned long size = 0;
    ASSERT_EQ(tjCompress2(handle, inks.data(), 64, 0, 48, TJPF_CMYK, &jpeg, &size, TJSAMP_444, 95, 0), 0);
    const std::string bytes(reinterpret_cast<char*>(jpeg), size);
    tjFree(jpeg);
    tjDestroy(handle);
    io::DecodedImage image;
    std::string why;
    ASSERT_TRUE(io::decodeImage(bytes, image, why)) << why;
    ASSERT_EQ(image.width, 64);
    auto at = [&](int x, int c) { return static_cast<int>(image.rgba[static_cast<std::size_t>(24 * 64 + x) * 4 + c]); };
    EXPECT_GT(at(8, 0), 230) << "red";
    EXPECT_LT(at(8, 1), 25);
    EXPECT_LT(at(8, 2), 25);
    EXPECT_LT(at(56, 0), 25) << "blue";
    EXPECT_GT(at(56, 2), 230);
    EXPECT_EQ(at(56, 3), 255);
}

// A progressive JPEG keeps every coefficient until its last scan: a header
// claiming 64 megapixels of full colour would cost 384 MiB whatever the scale.
TEST(ImageDecode, AProgressiveJpegNeedingTooMuchWorkMemoryIsRefused) {
    io::DecodedImage image;
    std::string why;
    const std::string small = jpegOf(1600, 1200, TJSAMP_444, TJFLAG_PROGRESSIVE);
    ASSERT_TRUE(io::decodeImage(small, image, why, 512, 512)) << why;
    EXPECT_EQ(image.pictureWidth, 1600) << "an ordinary progressive photo is shown";

    std::string claimed = jpegOf(64, 48, TJSAMP_444, TJFLAG_PROGRESSIVE);
    const std::size_t frame = claimed.find("\xFF\xC2");
    ASSERT_NE(frame, std::string::npos);
    const unsigned char size[4] = {3906 >> 8, 3906 & 0xFF, 16384 >> 8, 16384 & 0xFF};  // height, width
    claimed.replace(frame + 5, 4, reinterpret_cast<const char*>(size), 4);
    int width = 0, height = 0;
    ASSERT_TRUE(io::pictureSize(claimed, width, height));
    ASSERT_EQ(width, 16384) << "within the size limits, so only the work memory refuses it";
    EXPECT_FALSE(io::decodeImage(claimed, image, why, 1024, 1024));
    EXPECT_NE(why.find("broken JPEG"), std::string::npos) << why;
}
}  // namespace
