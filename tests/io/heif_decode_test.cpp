// HEIC (HEIF), the format phones make, from the user's folders: shown
// upright by its own rotation, dated by its EXIF, never decoded from the web,
// and broken or hostile files skipped quickly. The fixtures are made here
// with libheif's encoder (phone_pictures.h).
#include "io/image_decode.h"
#include "phone_pictures.h"
#include "test_server.h"

#include <libheif/heif.h>

#include <gtest/gtest.h>

namespace {
class HeifDecode : public PhoneFormats {};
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

TEST_F(HeifDecode, AHeicIsShownUprightByItsOwnRotationAndNotTurnedAgainByItsExif) {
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
TEST_F(HeifDecode, AKeptHeicFromAPhoneIsShownUpright) {
    const std::string bytes = fixture("pictures/heic/turned_quarter.heic");
    ASSERT_FALSE(bytes.empty());
    expectUpright(fromFolder("turned_quarter.heic", bytes), "turned_quarter.heic");
    EXPECT_FALSE(fromFeed("turned_quarter.heic", bytes).ok) << "never from the web";
}

// A 488-byte HEIC whose header says 48 x 32 but whose picture decodes to
// 12 288 x 10 240: refused once decoded, its 126 megapixels never handed on.
TEST_F(HeifDecode, AHeicThatDecodesLargerThanItClaimsIsRefused) {
    const std::string bytes = fixture("pictures/heic/grid_larger_than_claimed.heic");
    ASSERT_FALSE(bytes.empty());
    int width = 0, height = 0;
    ASSERT_TRUE(io::pictureSize(bytes, width, height, true));
    ASSERT_EQ(width * height, 48 * 32) << "the fixture's claim";
    const DecodedPicture refused = fromFolder("grid.heic", bytes);
    EXPECT_FALSE(refused.ok);
    EXPECT_NE(refused.error.find("broken HEIF"), std::string::npos) << refused.error;
}

TEST_F(HeifDecode, AHeicIsNeverDecodedFromTheWeb) {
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

TEST_F(HeifDecode, BrokenAndHostileHeicsAreSkippedQuickly) {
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
}  // namespace
