// WebP from folders and the web: turned upright by its EXIF orientation and
// dated by it, broken files skipped, an animation shown by its first frame.
// The fixtures are made here with libwebp's encoder (phone_pictures.h).
#include "io/exif_facts.h"
#include "phone_pictures.h"

#include <webp/encode.h>
#include <webp/mux.h>

#include <gtest/gtest.h>

#include <memory>

namespace {
// Builds lossless WebP files in memory with libwebp and sends them through the fixture's
// fromFolder and fromFeed, then checks size, pixels, date or failure of what comes back. Still
// images come from webpOf, optionally with an EXIF chunk, and animations from animatedWebp, so no
// sample files are needed.
class WebpDecode : public PhoneFormats {};
struct WebPDataFree {
    void operator()(WebPData* data) const { WebPDataClear(data); delete data; }
};

// Lossless encoding keeps the stored pixels exact, so a wrong turn can't be confused with
// compression noise. With an empty exif the encoder's plain output is returned without going
// through the mux.
std::string webpOf(const Stored& s, const std::string& exif = {}) {
    std::uint8_t* encoded = nullptr;
    const std::size_t size = WebPEncodeLosslessRGBA(s.rgba.data(), s.width, s.height, s.width * 4, &encoded);
    std::string bytes(reinterpret_cast<const char*>(encoded), size);
    WebPFree(encoded);
    if (exif.empty()) return bytes;
    WebPData image{reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()};
    WebPMux* mux = WebPMuxCreate(&image, 1);
    WebPData chunk{reinterpret_cast<const std::uint8_t*>(exif.data()), exif.size()};
    WebPMuxSetChunk(mux, "EXIF", &chunk, 1);
    WebPData assembled;
    WebPDataInit(&assembled);
    // WebPMuxAssemble allocates the finished file, so its bytes are copied into the string before
    // WebPDataClear frees them.
    WebPMuxAssemble(mux, &assembled);
    std::string out(reinterpret_cast<const char*>(assembled.bytes), assembled.size);
    WebPDataClear(&assembled);
    WebPMuxDelete(mux);
    return out;
}

// An animation of `frames` frames of 16x16, the first red, the others blue.
std::string animatedWebp(int frames) {
    WebPAnimEncoderOptions options;
    WebPAnimEncoderOptionsInit(&options);
    WebPAnimEncoder* encoder = WebPAnimEncoderNew(16, 16, &options);
    WebPConfig config;
    WebPConfigInit(&config);
    config.lossless = 1;
    // Method 0 is the fastest effort level, which matters when thousands of frames are encoded.
    config.method = 0;
    for (int i = 0; i < frames; ++i) {
        WebPPicture picture;
        WebPPictureInit(&picture);
        picture.width = picture.height = 16;
        picture.use_argb = 1;
        WebPPictureAlloc(&picture);
        // The two blues alternate, so each frame differs from the one before it: frame 0 is red, 1
        // is 0000FF, 2 is 0000F0.
        for (int p = 0; p < 256; ++p) picture.argb[p] = i == 0 ? 0xFFFF0000u : (i % 2 ? 0xFF0000FFu : 0xFF0000F0u);
        WebPAnimEncoderAdd(encoder, &picture, i * 40, &config);
        WebPPictureFree(&picture);
    }
    // The null picture ends the stream and its timestamp gives the last frame its length: with
    // 2000 frames the last starts at 79960 ms and ends at 80000 ms.
    WebPAnimEncoderAdd(encoder, nullptr, frames * 40, nullptr);
    WebPData data;
    WebPDataInit(&data);
    WebPAnimEncoderAssemble(encoder, &data);
    std::string bytes(reinterpret_cast<const char*>(data.bytes), data.size);
    WebPDataClear(&data);
    WebPAnimEncoderDelete(encoder);
    return bytes;
}

TEST_F(WebpDecode, AWebPIsTurnedUprightByItsExifOrientation) {
    for (int orientation = 1; orientation <= 8; ++orientation) {
        const std::string name = "orientation_" + std::to_string(orientation) + ".webp";
        const std::string bytes = webpOf(storedFor(orientation), exifBlock(orientation));
        EXPECT_EQ(io::readExifFacts(bytes).orientation, orientation) << name;
        expectUpright(fromFolder(name, bytes), name + " from a folder");
        expectUpright(fromFeed(name, bytes), name + " from a feed");
    }
    const DecodedPicture dated = fromFolder("dated.webp", webpOf(storedFor(6), exifBlock(6)));
    ASSERT_TRUE(dated.taken);
    EXPECT_EQ(dated.taken->year, 2021);
    EXPECT_EQ(dated.taken->day, 5);
    expectUpright(fromFolder("plain.webp", webpOf(storedFor(1))), "a WebP without EXIF");
}

TEST_F(WebpDecode, BrokenWebPsAreSkippedAndAnAnimationShowsItsFirstFrame) {
    const std::string good = webpOf(storedFor(6), exifBlock(6));
    // Cuts start at the empty string and go on in steps of 5 bytes, so those inside the trailing
    // EXIF chunk, behind complete image data, must fail too.
    for (std::size_t n = 0; n < good.size(); n += 5) EXPECT_FALSE(fromFolder("cut.webp", good.substr(0, n)).ok) << n;

    const std::string animation = animatedWebp(2000);
    const std::size_t before = animation.size();
    const DecodedPicture first = fromFolder("animated.webp", animation);
    ASSERT_TRUE(first.ok) << first.error;
    EXPECT_EQ(first.pictureWidth, 16);
    const std::uint8_t* p = first.pixels.data();
    EXPECT_GT(p[0], 200);
    EXPECT_LT(p[2], 50) << "the first frame (red), not a later one (blue)";
    // Half the file still holds the whole first frame, yet a truncated animation must be refused.
    EXPECT_FALSE(fromFolder("cut_animation.webp", animation.substr(0, before / 2)).ok);
}
}  // namespace
