// The formats phones and the web make: HEIC (HEIF) from the user's folders,
// WebP from folders and the web. The fixtures are made here with the real
// encoders: one 48x32 picture, red top left, green top right, blue bottom
// left and white bottom right as it must look, stored as a camera stores it.
#include "io/exif_facts.h"
#include "io/image_decode.h"
#include "pictures/orientation.h"
#include "pictures/picture_loader.h"
#include "temp_dir.h"
#include "texel_colour.h"
#include "test_server.h"

#include <libheif/heif.h>
#include <webp/encode.h>
#include <webp/mux.h>

#include <gtest/gtest.h>

#include <fstream>
#include <memory>

namespace {
constexpr int kWidth = 48, kHeight = 32;

// The picture as shown, top row first.
std::vector<std::uint8_t> shownPixels() {
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(kWidth) * kHeight * 4);
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            const bool right = x >= kWidth / 2, bottom = y >= kHeight / 2;
            std::uint8_t* p = &rgba[(static_cast<std::size_t>(y) * kWidth + x) * 4];
            p[0] = !bottom ? (right ? 0 : 255) : (right ? 255 : 0);
            p[1] = !bottom ? (right ? 255 : 0) : (right ? 255 : 0);
            p[2] = bottom ? 255 : 0;
            p[3] = 255;
        }
    return rgba;
}

std::vector<std::uint8_t> flipRows(std::vector<std::uint8_t> rgba, int width, int height) {
    const std::size_t stride = static_cast<std::size_t>(width) * 4;
    for (int y = 0; y < height / 2; ++y)
        std::swap_ranges(rgba.begin() + static_cast<std::ptrdiff_t>(y * stride),
                         rgba.begin() + static_cast<std::ptrdiff_t>((y + 1) * stride),
                         rgba.begin() + static_cast<std::ptrdiff_t>((height - 1 - y) * stride));
    return rgba;
}

// The picture as a camera stores it under EXIF `orientation`, top row first:
// shown through `orientation` it is upright again.
struct Stored {
    std::vector<std::uint8_t> rgba;
    int width, height;
};
Stored storedFor(int orientation) {
    // Undoing an orientation is showing under its inverse: 6 and 8 undo each other, the rest themselves.
    const int inverse = orientation == 6 ? 8 : orientation == 8 ? 6 : orientation;
    const bool turned = turnsQuarter(orientation);
    const int width = turned ? kHeight : kWidth, height = turned ? kWidth : kHeight;
    // orientPixels works bottom row first.
    std::vector<std::uint8_t> stored = orientPixels(flipRows(shownPixels(), kWidth, kHeight), kWidth, kHeight, inverse);
    return {flipRows(std::move(stored), width, height), width, height};
}

// A TIFF block of one IFD with the orientation and a date taken.
std::string exifBlock(int orientation) {
    std::string b("II*\0\x08\0\0\0", 8);
    auto u16 = [&](unsigned v) { b += static_cast<char>(v & 255), b += static_cast<char>(v >> 8); };
    auto u32 = [&](unsigned v) { u16(v & 0xFFFF), u16(v >> 16); };
    u16(2);                                         // two entries
    u16(0x0112), u16(3), u32(1), u16(static_cast<unsigned>(orientation)), u16(0);  // Orientation, SHORT
    u16(0x0132), u16(2), u32(20), u32(8 + 2 + 24 + 4);                              // DateTime, ASCII, after the IFD
    u32(0);                                                                          // no next IFD
    b += std::string("2021:06:05 10:20:30\0", 20);
    return b;
}

struct WebPDataFree {
    void operator()(WebPData* data) const { WebPDataClear(data); delete data; }
};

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
    config.method = 0;
    for (int i = 0; i < frames; ++i) {
        WebPPicture picture;
        WebPPictureInit(&picture);
        picture.width = picture.height = 16;
        picture.use_argb = 1;
        WebPPictureAlloc(&picture);
        for (int p = 0; p < 256; ++p) picture.argb[p] = i == 0 ? 0xFFFF0000u : (i % 2 ? 0xFF0000FFu : 0xFF0000F0u);
        WebPAnimEncoderAdd(encoder, &picture, i * 40, &config);
        WebPPictureFree(&picture);
    }
    WebPAnimEncoderAdd(encoder, nullptr, frames * 40, nullptr);
    WebPData data;
    WebPDataInit(&data);
    WebPAnimEncoderAssemble(encoder, &data);
    std::string bytes(reinterpret_cast<const char*>(data.bytes), data.size);
    WebPDataClear(&data);
    WebPAnimEncoderDelete(encoder);
    return bytes;
}

bool heifEncoderHere() { return heif_have_encoder_for_format(heif_compression_HEVC) != 0; }

heif_error writeTo(heif_context*, const void* data, size_t size, void* userdata) {
    static_cast<std::string*>(userdata)->append(static_cast<const char*>(data), size);
    return heif_error{heif_error_Ok, heif_suberror_Unspecified, "ok"};
}

struct HeifOptions {
    int orientation = 1;       // written as the container's rotation and mirroring
    std::string exif;          // a block of EXIF metadata besides, as phones add
    int thumbnails = 0;        // references to one thumbnail, again and again
};

// A HEIC through libheif's encoder: the HEVC picture stored as `s`, its
// orientation written as the container's own transforms.
std::string heicOf(const Stored& s, const HeifOptions& o = {}) {
    heif_context* context = heif_context_alloc();
    heif_encoder* encoder = nullptr;
    heif_context_get_encoder_for_format(context, heif_compression_HEVC, &encoder);
    heif_encoder_set_lossy_quality(encoder, 95);
    heif_image* image = nullptr;
    heif_image_create(s.width, s.height, heif_colorspace_RGB, heif_chroma_interleaved_RGB, &image);
    heif_image_add_plane(image, heif_channel_interleaved, s.width, s.height, 8);
    int stride = 0;
    std::uint8_t* plane = heif_image_get_plane(image, heif_channel_interleaved, &stride);
    for (int y = 0; y < s.height; ++y)
        for (int x = 0; x < s.width; ++x)
            for (int c = 0; c < 3; ++c) plane[y * stride + x * 3 + c] = s.rgba[(static_cast<std::size_t>(y) * s.width + x) * 4 + c];
    heif_encoding_options* options = heif_encoding_options_alloc();
    options->image_orientation = static_cast<heif_orientation>(o.orientation);
    heif_image_handle* handle = nullptr;
    heif_context_encode_image(context, image, encoder, options, &handle);
    if (!o.exif.empty()) {
        const std::string block = std::string("Exif\0\0", 6) + o.exif;
        heif_context_add_exif_metadata(context, handle, block.data(), static_cast<int>(block.size()));
    }
    for (int i = 0; i < o.thumbnails; ++i) {
        heif_image_handle* thumbnail = nullptr;
        heif_context_encode_thumbnail(context, image, handle, encoder, options, 8, &thumbnail);
        if (thumbnail) heif_image_handle_release(thumbnail);
    }
    std::string bytes;
    heif_writer writer{1, writeTo};
    heif_context_write(context, &writer, &bytes);
    heif_image_handle_release(handle);
    heif_encoding_options_free(options);
    heif_image_release(image);
    heif_encoder_release(encoder);
    heif_context_free(context);
    return bytes;
}

void expectUpright(const DecodedPicture& p, const std::string& name) {
    ASSERT_TRUE(p.ok) << name << ": " << p.error;
    EXPECT_EQ(p.pictureWidth, kWidth) << name;
    EXPECT_EQ(p.pictureHeight, kHeight) << name;
    ASSERT_EQ(p.pixels.size(), static_cast<std::size_t>(p.width) * p.height * 4) << name;
    // Bottom row first; a pixel in from each corner, clear of the codec's edges.
    const int right = p.width - 2, top = p.height - 2;
    EXPECT_STREQ(nameOf(colourAt(p, 1, top)), "red") << name << ": top left";
    EXPECT_STREQ(nameOf(colourAt(p, right, top)), "green") << name << ": top right";
    EXPECT_STREQ(nameOf(colourAt(p, 1, 1)), "blue") << name << ": bottom left";
    EXPECT_STREQ(nameOf(colourAt(p, right, 1)), "white") << name << ": bottom right";
}

class PhoneFormats : public ::testing::Test {
protected:
    // `bytes` as a file of the user's folder, decoded as the photo mode decodes it.
    DecodedPicture fromFolder(const std::string& name, const std::string& bytes) {
        std::ofstream(dir.file(name), std::ios::binary) << bytes;
        return decodePictureFile(dir.file(name), 1024);
    }
    // `bytes` as a picture named by a feed (a file here: the route is the same after the download).
    DecodedPicture fromFeed(const std::string& name, const std::string& bytes) {
        std::ofstream(dir.file(name), std::ios::binary) << bytes;
        CurrentDir inside(dir.path());
        return decodePicture(name, 1024);
    }
    TempDir dir;
};

TEST_F(PhoneFormats, AWebPIsTurnedUprightByItsExifOrientation) {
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

TEST_F(PhoneFormats, AHeicIsShownUprightByItsOwnRotationAndNotTurnedAgainByItsExif) {
    if (!heifEncoderHere()) GTEST_SKIP() << "this libheif has no HEVC encoder to make the fixture";
    for (int orientation : {1, 3, 6, 8, 2, 5}) {
        const std::string name = "orientation_" + std::to_string(orientation) + ".heic";
        HeifOptions options;
        options.orientation = orientation;
        options.exif = exifBlock(orientation);  // as a phone writes it: both say the same
        const std::string bytes = heicOf(storedFor(orientation), options);
        ASSERT_EQ(io::pictureKind(bytes), io::PictureKind::Heif) << name;
        const DecodedPicture picture = fromFolder(name, bytes);
        expectUpright(picture, name);
        ASSERT_TRUE(picture.taken) << name << ": dated by its EXIF";
        EXPECT_EQ(picture.taken->year, 2021);
    }
}

// The same kind of photo made once by libheif's encoder on Linux (stored
// turned a quarter, with its EXIF saying so too), for the systems whose
// libheif has no encoder: decoding is what they ship.
TEST_F(PhoneFormats, AKeptHeicFromAPhoneIsShownUpright) {
    const std::string bytes = fixture("pictures/heic/turned_quarter.heic");
    ASSERT_FALSE(bytes.empty());
    expectUpright(fromFolder("turned_quarter.heic", bytes), "turned_quarter.heic");
    EXPECT_FALSE(fromFeed("turned_quarter.heic", bytes).ok) << "never from the web";
}

TEST_F(PhoneFormats, AHeicIsNeverDecodedFromTheWeb) {
    if (!heifEncoderHere()) GTEST_SKIP() << "this libheif has no HEVC encoder to make the fixture";
    const std::string bytes = heicOf(storedFor(1));
    const DecodedPicture picture = fromFeed("photo.heic", bytes);
    EXPECT_FALSE(picture.ok);
    int width = 0, height = 0;
    EXPECT_FALSE(io::pictureSize(bytes, width, height));
    io::DecodedImage image;
    std::string why;
    EXPECT_FALSE(io::decodeImage(bytes, image, why));
    EXPECT_TRUE(io::decodeImage(bytes, image, why, 0, 0, true)) << why;
}

TEST_F(PhoneFormats, BrokenAndHostileHeicsAreSkippedQuickly) {
    if (!heifEncoderHere()) GTEST_SKIP() << "this libheif has no HEVC encoder to make the fixture";
    const std::string good = heicOf(storedFor(1));
    // Every cut, and each byte of the coded picture spoiled: skipped, or (a
    // spoiled pixel) shown, never a crash.
    for (std::size_t n = 0; n < good.size(); n += 7) (void)fromFolder("cut.heic", good.substr(0, n));
    EXPECT_FALSE(fromFolder("cut.heic", good.substr(0, good.size() / 2)).ok);
    const std::size_t mdat = good.find("mdat");
    ASSERT_NE(mdat, std::string::npos);
    for (std::size_t at = mdat + 4; at < good.size(); at += 3) {
        std::string spoiled = good;
        spoiled[at] = static_cast<char>(spoiled[at] ^ 0x5A);
        (void)fromFolder("spoiled.heic", spoiled);
    }
    std::string noPicture = good;
    for (std::size_t at = mdat + 4; at < noPicture.size(); ++at) noPicture[at] = 0;
    EXPECT_FALSE(fromFolder("zeros.heic", noPicture).ok) << "a HEIC the library cannot decode";

    // Said to be 16 000 x 16 000: refused from its header, before anything is decoded.
    std::string huge = good;
    for (std::size_t ispe = huge.find("ispe"); ispe != std::string::npos; ispe = huge.find("ispe", ispe + 1))
        for (std::size_t at : {ispe + 8, ispe + 12})
            huge[at] = 0, huge[at + 1] = 0, huge[at + 2] = static_cast<char>(16000 >> 8), huge[at + 3] = static_cast<char>(16000 & 255);
    int width = 0, height = 0;
    ASSERT_TRUE(io::pictureSize(huge, width, height, true));
    ASSERT_EQ(width, 16000) << "the fixture says so";
    const DecodedPicture refused = fromFolder("huge.heic", huge);
    EXPECT_FALSE(refused.ok);
    EXPECT_NE(refused.error.find("too large"), std::string::npos) << refused.error << ": refused by its size";

    // Five hundred thumbnails: the primary picture alone is decoded.
    HeifOptions many;
    many.thumbnails = 500;
    expectUpright(fromFolder("thumbnails.heic", heicOf(storedFor(1), many)), "a HEIC with 500 thumbnails");
}

TEST_F(PhoneFormats, BrokenWebPsAreSkippedAndAnAnimationShowsItsFirstFrame) {
    const std::string good = webpOf(storedFor(6), exifBlock(6));
    for (std::size_t n = 0; n < good.size(); n += 5) EXPECT_FALSE(fromFolder("cut.webp", good.substr(0, n)).ok) << n;

    const std::string animation = animatedWebp(2000);
    const std::size_t before = animation.size();
    const DecodedPicture first = fromFolder("animated.webp", animation);
    ASSERT_TRUE(first.ok) << first.error;
    EXPECT_EQ(first.pictureWidth, 16);
    const std::uint8_t* p = first.pixels.data();
    EXPECT_GT(p[0], 200);
    EXPECT_LT(p[2], 50) << "the first frame (red), not a later one (blue)";
    EXPECT_FALSE(fromFolder("cut_animation.webp", animation.substr(0, before / 2)).ok);
}
}  // namespace
