// Pictures into textures for real: the built-in background, files, pictures
// served over loopback HTTP, and everything that must fail without a texture.
#include "gl_test.h"
#include "io/image_decode.h"
#include "io/png_write.h"
#include "pictures/picture_loader.h"
#include "pictures/stretch.h"
#include "test_server.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <type_traits>

namespace {
// These tests drive PictureLoader end to end: bytes go into a file or onto a local server, the
// loader turns them into a texture, and the texture is read back from GL to check its pixels. The
// tests that use files first make the temporary settings folder the current directory, so short
// relative names reach the files they wrote. Some tests skip GL and compare the CPU result of
// decodePicture with a reference built from decodeImage and stretchBilinear. A load that fails
// must also leave the texture name at 0. The last tests need no GL and check only how texture
// sizes are chosen.
class PictureLoaderTest : public GlTest {
protected:
    void SetUp() override {
        GlTest::SetUp();
        // Nearest is the starting filter for the tests that use this loader; the background test
        // relies on it before it switches to Linear.
        loader.setFilter(TextureFilter::Nearest);
    }
    // The texels of the texture in `t`, bottom row first.
    std::vector<unsigned char> texels(const PictureTexture& t) {
        // Anything that is not GL_RGBA is counted as three bytes a texel, so this helper suits
        // GL_RGB and GL_RGBA textures only.
        int components = t.format == GL_RGBA ? 4 : 3;
        std::vector<unsigned char> out(static_cast<std::size_t>(t.width) * t.height * components);
        glBindTexture(GL_TEXTURE_2D, t.textureId);
        // GL pads each row to four bytes by default, but `out` has no room for padding. A row of
        // two RGB texels is 6 bytes and would be written as 8, running past the end of the buffer.
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glGetTexImage(GL_TEXTURE_2D, 0, t.format, GL_UNSIGNED_BYTE, out.data());
        return out;
    }
    // Reads the magnification filter only, and leaves the texture bound, as texels() does.
    GLint filterOf(const PictureTexture& t) {
        GLint value = 0;
        glBindTexture(GL_TEXTURE_2D, t.textureId);
        glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, &value);
        return value;
    }
    void writeFile(const std::string& path, const std::string& bytes) {
        // A bare name such as photo.jpg has an empty parent path, so there is no folder to make;
        // pics/a.png gets its folder first, since a stream does not create one.
        auto folder = std::filesystem::path(path).parent_path();
        if (!folder.empty()) std::filesystem::create_directories(folder);
        std::ofstream(path, std::ios::binary) << bytes;
    }
    static std::string tga2x2() {
        // An 18-byte TGA header, zero except for type 2 (uncompressed true colour), the low bytes
        // of width and height, and 24 bits a pixel. The body is 2 x 2 x 3 = 12 bytes, all alike,
        // so row order and channel order cannot show in it.
        std::string h(18, '\0');
        h[2] = 2;
        h[12] = 2;
        h[14] = 2;
        h[16] = 24;
        return h + std::string(12, '\x40');
    }
    PictureLoader loader;
    TestServer server;
};

TEST_F(PictureLoaderTest, BackgroundDecodesWithinItsColours) {
    PictureTexture background;
    ASSERT_TRUE(loader.loadResourceTga(106, "IDL_TGA", background));
    EXPECT_EQ(background.width, 512);
    EXPECT_EQ(background.height, 512);
    EXPECT_EQ(background.format, static_cast<GLenum>(GL_RGB));
    EXPECT_NE(background.textureId, 0u);
    EXPECT_EQ(filterOf(background), GL_NEAREST);
    auto pixels = texels(background);
    // Steps by three because the format was just checked to be GL_RGB, which has no alpha byte.
    // ASSERT stops at the first texel out of range instead of reporting thousands.
    for (std::size_t i = 0; i < pixels.size(); i += 3) {
        ASSERT_TRUE(pixels[i] >= 124 && pixels[i] <= 196) << i;
        ASSERT_TRUE(pixels[i + 1] >= 133 && pixels[i + 1] <= 201) << i;
        ASSERT_TRUE(pixels[i + 2] >= 150 && pixels[i + 2] <= 210) << i;
    }
    // The bands rise from lower left to upper right: along that diagonal the
    // shade changes less than across it.
    auto at = [&](int x, int y) { return static_cast<int>(pixels[(static_cast<std::size_t>(y) * 512 + x) * 3]); };
    // Both sums take 50 steps of 8 texels and compare red only. `along` climbs from (50, 50) to
    // (450, 450); `across` descends from (50, 450) to (450, 50). Rows count from the bottom, so
    // the first really is lower left to upper right.
    int along = 0, across = 0;
    for (int i = 0; i < 400; i += 8) {
        along += std::abs(at(50 + i, 50 + i) - at(58 + i, 58 + i));
        across += std::abs(at(50 + i, 450 - i) - at(58 + i, 442 - i));
    }
    // Doubling `along` asks for a clear gap: the shade must change less than half as much along
    // the bands as across them.
    EXPECT_LT(along * 2, across);
    // The new filter is checked on a texture loaded after the change, not on the one already made.
    loader.setFilter(TextureFilter::Linear);
    PictureTexture again;
    ASSERT_TRUE(loader.loadResourceTga(106, "IDL_TGA", again));
    EXPECT_EQ(filterOf(again), GL_LINEAR);
    // The resource type is right and only the number differs, so the failure comes from the
    // lookup.
    PictureTexture missing;
    EXPECT_FALSE(loader.loadResourceTga(107, "IDL_TGA", missing));
}

// A texture record cannot be copied, so no copy can delete its name twice; a
// move leaves the old record without the name.
static_assert(!std::is_copy_constructible_v<PictureTexture> && !std::is_copy_assignable_v<PictureTexture>);
TEST_F(PictureLoaderTest, AMovedTextureRecordLeavesNoNameBehind) {
    // This loader hides the fixture's member of the same name, so the filter chosen in SetUp does
    // not apply here.
    PictureLoader loader;
    PictureTexture first;
    ASSERT_TRUE(loader.loadResourceTga(106, "IDL_TGA", first));
    const GLuint name = first.textureId;
    PictureTexture second(std::move(first));
    EXPECT_EQ(second.textureId, name);
    EXPECT_EQ(second.width, 512);
    // Reading the moved-from record is intended: the move must reset its name to 0. Otherwise the
    // deletion below would take away the texture that `second` now holds.
    EXPECT_EQ(first.textureId, 0u);
    loader.deleteTexture(first);
    EXPECT_TRUE(glIsTexture(name)) << "deleting the moved-from record deletes nothing";
    loader.deleteTexture(second);
    EXPECT_FALSE(glIsTexture(name));
}

TEST_F(PictureLoaderTest, TextureSidesAreTheSmallestPowerOfTwoThatHoldsThePicture) {
    struct Case {
        int side, expected;
    };
    // Exact powers stay as they are (256 gives 256), one more doubles (257 gives 512), and the
    // limit wins over holding the picture (5000 gives 4096).
    for (Case c : {Case{64, 64}, {100, 128}, {180, 256}, {240, 256}, {256, 256}, {257, 512}, {500, 512}, {768, 1024},
                   {1024, 1024}, {1, 1}, {5000, 4096}, {3000, 4096}})
        EXPECT_EQ(textureSide(c.side, 4096), c.expected) << c.side;
}

// A texture twice the power of two holds the same picture stretched further:
// drawn at the size the slideshow shows photos, the two differ by less than
// the rounding of a bilinear filter.
TEST_F(PictureLoaderTest, TheSmallerTextureDrawsTheSamePicture) {
    for (const char* name : {"pictures/photo_1024x768.jpg", "pictures/photo_240x180.jpg"}) {
        io::DecodedImage image;
        std::string why;
        ASSERT_TRUE(io::decodeImage(fixture(name), image, why)) << why;
        // Stretches the picture to w x h, draws it over the same rectangle whatever its texture
        // size, and returns the window's pixels. Both calls therefore yield buffers of equal
        // length that can be compared byte by byte.
        auto draw = [&](int w, int h) {
            std::vector<std::uint8_t> pixels = stretchBilinear(image.rgba.data(), image.width, image.height, w, h);
            GLuint texture = 0;
            glGenTextures(1, &texture);
            glBindTexture(GL_TEXTURE_2D, texture);
            // GL's default minifying filter expects mipmaps. With level 0 alone the texture would
            // be incomplete and would not be sampled, so a filter without mipmaps has to be set.
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
            glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
            clear();
            glMatrixMode(GL_PROJECTION);
            // Only the projection is saved and restored; the modelview matrix is left as the
            // identity.
            glPushMatrix();
            glLoadIdentity();
            glOrtho(0, kTestWidth, 0, kTestHeight, -1, 1);
            glMatrixMode(GL_MODELVIEW);
            glLoadIdentity();
            glEnable(GL_TEXTURE_2D);
            glColor3f(1, 1, 1);
            const float x0 = 20, y0 = 15, x1 = kTestWidth - 20.0f, y1 = kTestHeight - 15.0f;
            glBegin(GL_QUADS);
            glTexCoord2f(0, 0); glVertex2f(x0, y0);
            glTexCoord2f(1, 0); glVertex2f(x1, y0);
            glTexCoord2f(1, 1); glVertex2f(x1, y1);
            glTexCoord2f(0, 1); glVertex2f(x0, y1);
            glEnd();
            glDisable(GL_TEXTURE_2D);
            glMatrixMode(GL_PROJECTION);
            glPopMatrix();
            glMatrixMode(GL_MODELVIEW);
            glDeleteTextures(1, &texture);
            return readPixels();
        };
        // Twice the usual side, but at most 2048: 240 gives 256 and then 512, 768 gives 1024 and
        // then 2048. The limit of 1 << 20 is far above these pictures, so textureSide itself never
        // cuts them here.
        auto twice = [](int side) { return 2 * textureSide(side, 1 << 20) > 2048 ? 2048 : 2 * textureSide(side, 1 << 20); };
        auto larger = draw(twice(image.width), twice(image.height));
        auto smaller = draw(textureSide(image.width, 2048), textureSide(image.height, 2048));
        double total = 0;
        int distant = 0;
        for (std::size_t i = 0; i < larger.size(); ++i) {
            int d = std::abs(int(larger[i]) - int(smaller[i]));
            total += d;
            // The mean alone could hide a few badly wrong spots, so channels that differ by more
            // than 24 levels are counted too and held to one in 200.
            distant += d > 24;
        }
        EXPECT_LT(total / larger.size(), 2.0) << name << ": mean difference in levels";
        EXPECT_LT(distant, int(larger.size() / 200)) << name << ": channels more than 24 levels apart";
    }
}

TEST_F(PictureLoaderTest, JpegFileBecomesAnRgbaTextureOfTheSideRule) {
    CurrentDir here(settingsDir.path());
    writeFile("photo.jpg", fixture("pictures/photo_240x180.jpg"));
    PictureTexture t;
    ASSERT_TRUE(loader.loadPicture("photo.jpg", t));
    // Both sides grow to 256 on their own, so the texture does not keep the 4:3 shape; the
    // picture's own size is kept beside it.
    EXPECT_EQ(t.width, 256);
    EXPECT_EQ(t.height, 256);
    EXPECT_EQ(t.pictureWidth, 240);
    EXPECT_EQ(t.pictureHeight, 180);
    EXPECT_EQ(t.format, static_cast<GLenum>(GL_RGBA));
    auto pixels = texels(t);
    // Starts at 3 and steps by 4 to visit only the alpha bytes.
    for (std::size_t i = 3; i < pixels.size(); i += 4) ASSERT_EQ(pixels[i], 255);
}

// A PNG's transparent half stores red: shown opaque, as if over black, it is
// black; its half-transparent band is half as bright; its opaque half is as it is.
TEST_F(PictureLoaderTest, SeeThroughPixelsAreShownAsOverBlack) {
    CurrentDir here(settingsDir.path());
    std::vector<unsigned char> rgba(64 * 64 * 4);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) {
            unsigned char* p = &rgba[static_cast<std::size_t>(y * 64 + x) * 4];
            // Columns 0-15 are opaque green, 16-31 half-transparent red, 32-63 fully transparent
            // red.
            const unsigned char alpha = x < 16 ? 255 : x < 32 ? 128 : 0;
            p[0] = x < 16 ? 0 : 255;
            p[1] = x < 16 ? 200 : 0;
            p[2] = 0;
            p[3] = alpha;
        }
    ASSERT_TRUE(io::writePng("clear.png", 64, 64, rgba));
    const DecodedPicture picture = decodePictureFile("clear.png", 2048);
    ASSERT_TRUE(picture.ok) << picture.error;
    // 64 is already a power of two, so nothing is stretched and the columns read below are the
    // columns written above.
    ASSERT_EQ(picture.width, 64);
    // Reads channel c at column x of row 32; the columns 4, 24 and 48 lie well inside the three
    // bands.
    auto at = [&](int x, int c) { return static_cast<int>(picture.pixels[static_cast<std::size_t>(32 * 64 + x) * 4 + c]); };
    EXPECT_EQ(at(4, 1), 200) << "opaque: unchanged";
    EXPECT_EQ(at(4, 3), 255);
    // 255 x 128 / 255 = 128, with one level allowed for rounding.
    EXPECT_NEAR(at(24, 0), 128, 1) << "half see-through red: half as bright";
    EXPECT_EQ(at(48, 0), 0) << "see-through red: black, not red";
    EXPECT_EQ(at(48, 3), 255) << "shown opaque";
}

// Damage that picture viewers shrug off: bytes between markers, data cut a
// little short. The picture loads, at its size.
TEST_F(PictureLoaderTest, SlightlyDamagedJpegsStillLoad) {
    CurrentDir here(settingsDir.path());
    const std::string good = fixture("pictures/photo_240x180.jpg");
    std::string extraneous = good;
    // The search runs from the back to find the marker that ends the whole picture; the same two
    // bytes could also occur earlier, for instance in an embedded thumbnail.
    const std::size_t end = extraneous.rfind("\xFF\xD9");
    ASSERT_NE(end, std::string::npos);
    extraneous.insert(end, "\x01\x02\x03");  // "extraneous bytes before marker 0xd9"
    // Dropping the last 300 bytes takes the end marker away as well, so the decoder runs out of
    // data while still in the picture.
    const std::string shortened = good.substr(0, good.size() - 300);
    for (const auto& [name, bytes] : {std::pair<std::string, std::string>{"extraneous.jpg", extraneous},
                                      {"shortened.jpg", shortened}}) {
        writeFile(name, bytes);
        PictureTexture t;
        ASSERT_TRUE(loader.loadPicture(name, t)) << name;
        EXPECT_EQ(t.pictureWidth, 240) << name;
        EXPECT_EQ(t.pictureHeight, 180) << name;
        // The record is new in each round, so its texture is released here before it goes out of
        // scope.
        loader.deleteTexture(t);
    }
}

// A photo larger than its texture is decoded scaled down by the JPEG decoder
// and then stretched: it must look like the whole picture stretched.
TEST_F(PictureLoaderTest, AScaledDecodeLooksLikeTheWholePictureStretched) {
    CurrentDir here(settingsDir.path());
    const std::string bytes = fixture("pictures/photo_1024x768.jpg");
    writeFile("photo.jpg", bytes);
    // With a limit of 256 the 1024 x 768 photo must shrink on both sides, which gives the decoder
    // a reason to scale.
    DecodedPicture picture = decodePicture("photo.jpg", 256);
    ASSERT_TRUE(picture.ok) << picture.error;
    EXPECT_EQ(picture.width, 256);
    EXPECT_EQ(picture.height, 256);
    EXPECT_EQ(picture.pictureWidth, 1024);
    EXPECT_EQ(picture.pictureHeight, 768);

    io::DecodedImage image;
    std::string why;
    // Asks the decoder directly for at least 256 x 256. The height decides how far it may shrink:
    // a quarter of the size would be 256 x 192, too low to fill the texture.
    ASSERT_TRUE(io::decodeImage(bytes, image, why, 256, 256)) << why;
    EXPECT_LT(image.width, 1024) << "the decoder did scale it";
    EXPECT_GE(image.height, 256) << "but not below the texture";

    // Decodes again without a wanted size, replacing the scaled image with the whole one that
    // serves as the reference.
    ASSERT_TRUE(io::decodeImage(bytes, image, why)) << why;
    std::vector<std::uint8_t> whole = stretchBilinear(image.rgba.data(), image.width, image.height, 256, 256);
    ASSERT_EQ(whole.size(), picture.pixels.size());
    long long difference = 0;
    for (std::size_t i = 0; i < whole.size(); i += 4)
        for (std::size_t k = 0; k < 3; ++k) difference += std::abs(int(whole[i + k]) - int(picture.pixels[i + k]));
    // Only the three colour channels were summed, so the divisor is pixels times three.
    EXPECT_LT(double(difference) / (whole.size() / 4 * 3), 2.0) << "mean difference in levels of 255";
}

// A picture no larger than its texture is decoded whole, and handed over row
// by row it gives exactly the whole picture stretched.
TEST_F(PictureLoaderTest, APictureSmallerThanItsTextureIsNotScaled) {
    CurrentDir here(settingsDir.path());
    const std::string bytes = fixture("pictures/photo_240x180.jpg");
    io::DecodedImage image;
    std::string why;
    // The wanted size is larger than the photo and must not enlarge it: the decoder returns 240 x
    // 180 and leaves the stretching to the caller.
    ASSERT_TRUE(io::decodeImage(bytes, image, why, 256, 256)) << why;
    EXPECT_EQ(image.width, 240);
    EXPECT_EQ(image.height, 180);
    writeFile("photo.jpg", bytes);
    // The limit of 2048 plays no part here: 240 and 180 both round up to 256, the size used for
    // the reference below.
    DecodedPicture picture = decodePicture("photo.jpg", 2048);
    ASSERT_TRUE(picture.ok) << picture.error;
    std::vector<std::uint8_t> whole = stretchBilinear(image.rgba.data(), image.width, image.height, 256, 256);
    // The loader hands over opaque pixels, so alpha is set to 255 in the reference before the
    // exact comparison.
    for (std::size_t i = 3; i < whole.size(); i += 4) whole[i] = 255;
    // Equality holds only while stretching row by row does the same arithmetic as stretchBilinear;
    // a change to the rounding in one of them shows up here.
    EXPECT_EQ(picture.pixels, whole);
}

// Damage that no viewer can show: the header cut, nonsense after the start,
// a second start in the middle of the rows. Each fails with a reason and no
// texture, also when rows were already decoded.
TEST_F(PictureLoaderTest, AJpegBrokenPartWayFailsCleanly) {
    CurrentDir here(settingsDir.path());
    const std::string good = fixture("pictures/photo_1024x768.jpg");
    // The strings with explicit lengths hold bytes that a plain literal would lose: the \x00 in
    // the second case would end it after four bytes. The third case puts two start markers after
    // 60% of the file, when rows have already been decoded.
    const std::string cases[][2] = {
        {"cut-header.jpg", good.substr(0, 120)},
        {"nonsense.jpg", std::string("\xFF\xD8\xFF\xE0\x00\x10", 6) + std::string(4000, '\x5A')},
        {"restarted.jpg", good.substr(0, good.size() * 6 / 10) + std::string("\xFF\xD8\xFF\xD8", 4) +
                              good.substr(good.size() * 6 / 10)},
    };
    for (const auto& [name, bytes] : cases) {
        writeFile(name, bytes);
        // The photo is 1024 x 768, so 256 makes the decoder scale it down while 2048 lets it
        // decode whole; damage must be reported on both routes.
        for (int side : {256, 2048}) {
            DecodedPicture picture = decodePicture(name, side);
            EXPECT_FALSE(picture.ok) << name;
            EXPECT_NE(picture.error.find("broken JPEG"), std::string::npos) << name << ": " << picture.error;
        }
        PictureTexture t;
        EXPECT_FALSE(loader.loadPicture(name, t)) << name;
        EXPECT_EQ(t.textureId, 0u) << name;
    }
}

TEST_F(PictureLoaderTest, PngIsUprightAndBackslashesSeparateFolders) {
    CurrentDir here(settingsDir.path());
    writeFile("pics/a.png", fixture("pictures/top_red_bottom_green.png"));
    PictureTexture t;
    // On Linux a backslash is an ordinary character in a file name, so this finds pics/a.png only
    // if the loader turns it into a slash.
    ASSERT_TRUE(loader.loadPicture("pics\\a.png", t));
    auto pixels = texels(t);
    // Bottom row first: green at the bottom, red at the top.
    EXPECT_GT(pixels[1], 150);
    EXPECT_LT(pixels[0], 50);
    // Byte offset of the last row, which is the top of the picture: (height - 1) rows of width x 4
    // bytes.
    std::size_t top = (static_cast<std::size_t>(t.height) - 1) * t.width * 4;
    EXPECT_GT(pixels[top], 150);
    EXPECT_LT(pixels[top + 1], 50);
}

TEST_F(PictureLoaderTest, TheExtensionAloneChoosesTheTgaReader) {
    CurrentDir here(settingsDir.path());
    const std::string tga = tga2x2();
    const std::string jpeg = fixture("pictures/photo_240x180.jpg");
    struct Case {
        std::string name, bytes;
        bool loads;
    };
    // Only a final .tga, in any case, selects the TGA reader, and there is no falling back either
    // way: TGA bytes under another name fail, and so does a JPEG named .tga. Other names do not
    // matter to the decoder, so a JPEG called photo.tga.bmp2 loads.
    const Case cases[] = {
        {"upper.TGA", tga, true},     {"lower.tga", tga, true},        {"mixed.TgA", tga, true},
        {"tga-as.jpeg", tga, false},  {"noextension", tga, false},     {"photo.tga.bmp", tga, false},
        {"photo.tga.bmp2", jpeg, true}, {"jpeg-named.tga", jpeg, false},
    };
    for (const auto& c : cases) {
        writeFile(c.name, c.bytes);
        PictureTexture t;
        EXPECT_EQ(loader.loadPicture(c.name, t), c.loads) << c.name;
        EXPECT_EQ(t.textureId != 0, c.loads) << c.name << ": a texture only after a decode";
    }
}

TEST_F(PictureLoaderTest, TgaFileKeepsItsSizeAndAlpha) {
    CurrentDir here(settingsDir.path());
    // The header of a 3 x 1 picture with 32 bits a pixel, followed by 12 bytes of pixels.
    std::string h(18, '\0');
    h[2] = 2;
    h[12] = 3;
    h[14] = 1;
    h[16] = 32;
    writeFile("alpha.tga", h + std::string("\x01\x02\x03\x10\x04\x05\x06\x20\x07\x08\x09\x30", 12));
    PictureTexture t;
    ASSERT_TRUE(loader.loadPicture("alpha.tga", t));
    // A TGA is not stretched to a power of two: the width stays 3, where a photo's would become 4.
    EXPECT_EQ(t.width, 3);
    EXPECT_EQ(t.height, 1);
    EXPECT_EQ(t.format, static_cast<GLenum>(GL_RGBA));
    // TGA stores blue, green, red, alpha, so the bytes 01 02 03 10 come back as 3, 2, 1, 0x10.
    // Alpha survives here, whereas the PNG above is flattened over black.
    EXPECT_EQ(texels(t), (std::vector<unsigned char>{3, 2, 1, 0x10, 6, 5, 4, 0x20, 9, 8, 7, 0x30}));
}

TEST_F(PictureLoaderTest, PicturesComeOverHttpAndHttps) {
    server.serve("/photo.jpg", fixture("pictures/photo_240x180.jpg"), "image/jpeg");
    server.serve("/image.png", fixture("pictures/top_red_bottom_green.png"), "image/png");
    server.serve("/pic.tga", tga2x2());
    PictureTexture jpeg, png, tga;
    ASSERT_TRUE(loader.loadPicture(server.url("/photo.jpg"), jpeg));
    EXPECT_EQ(jpeg.pictureWidth, 240);
    ASSERT_TRUE(loader.loadPicture(server.url("/image.png"), png));
    EXPECT_EQ(png.pictureWidth, 64);
    EXPECT_EQ(png.width, 64);
    // The same bytes load from a file in the test above, so it is the route that is refused and
    // not the content.
    EXPECT_FALSE(loader.loadPicture(server.url("/pic.tga"), tga)) << "the TGA reader reads local files only";
    EXPECT_EQ(tga.textureId, 0u);

#ifdef CPPHTTPLIB_OPENSSL_SUPPORT
    // Declared before the server so that it is destroyed after it: the key folder exists for as
    // long as the server does.
    TempDir keys;
    TlsTestServer secure(keys.path());
    ASSERT_TRUE(secure.ok()) << "no TLS server";
    const std::string photo = fixture("pictures/photo_240x180.jpg");
    secure.server().Get("/secure.jpg", [&](const httplib::Request&, httplib::Response& r) { r.set_content(photo, "image/jpeg"); });
    PictureTexture overTls;
    ASSERT_TRUE(loader.loadPicture(secure.url("/secure.jpg"), overTls));
    EXPECT_EQ(overTls.pictureWidth, 240);
    EXPECT_NE(overTls.textureId, 0u);
#endif  // Windows' own TLS under Wine accepts any certificate: nothing to learn there
}

// A feed's address in capitals is still a web address: it goes to the
// network (and fails there), never to the file system.
TEST_F(PictureLoaderTest, AWebAddressInAnyCaseIsNeverReadAsAFile) {
    CurrentDir here(settingsDir.path());
    writeFile("HTTP:/x.jpg", fixture("pictures/photo_240x180.jpg"));
    writeFile("x.jpg", fixture("pictures/photo_240x180.jpg"));
    for (const char* name : {"HTTP://x.jpg", "HTTP://../x.jpg", "hTtPs://../../x.jpg"}) {
        EXPECT_TRUE(pictureIsDownloaded(name)) << name;
        PictureTexture t;
        EXPECT_FALSE(loader.loadPicture(name, t)) << name << " was read from the disk";
        EXPECT_EQ(t.textureId, 0u);
    }
    // Here the scheme stands in the middle of the name, so the name remains a path.
    EXPECT_FALSE(pictureIsDownloaded("photos/http://x.jpg")) << "only a leading scheme makes a web address";
}

TEST_F(PictureLoaderTest, BadPicturesFailWithoutATexture) {
    CurrentDir here(settingsDir.path());
    server.serve("/page.jpg", fixture("pictures/not_a_picture.html"), "text/html");
    server.serve("/empty.jpg", "");
    server.serve("/huge.jpg", fixture("pictures/huge_header.jpg"), "image/jpeg");
    server.serve("/broken.png", fixture("pictures/broken_chunk.png"), "image/png");
    server.server.Get("/missing.jpg", [](const httplib::Request&, httplib::Response& r) { r.status = 404; });
    // The redirect points from HTTP to a local file; following it must not bring that file in as a
    // picture.
    server.server.Get("/to-file.jpg", [](const httplib::Request&, httplib::Response& r) {
        r.set_redirect("file:///etc/passwd");
    });
    server.server.Get("/too-big.jpg", [](const httplib::Request&, httplib::Response& r) {
        // A body of 33 MiB, built when the request arrives.
        r.set_content(std::string(33u << 20, '\xFF'), "image/jpeg");
    });
    writeFile("lying.tga", [] {
        std::string h(18, '\0');
        h[2] = 10;
        // Both bytes of each side are 0xEA, so each side is exactly 0xEAEA = 60138. At four bytes
        // a pixel that is about 14.5 billion bytes, more than a 32-bit size can hold, claimed by a
        // file of 23 bytes.
        h[12] = h[13] = h[14] = h[15] = '\xEA';  // 60000 x 60000
        h[16] = 32;
        // Type 10 is run-length coded: 0xFF announces a run of 128 pixels of the one colour that
        // follows, far fewer than the header claims.
        return h + "\xFF\x01\x02\x03\x04";
    }());
    // The same oversized header is tried from the disk as well as over HTTP, since the two routes
    // fetch their bytes differently.
    writeFile("huge.jpg", fixture("pictures/huge_header.jpg"));
    const std::string names[] = {
        server.url("/page.jpg"),   server.url("/empty.jpg"),   server.url("/huge.jpg"),
        server.url("/broken.png"), server.url("/missing.jpg"), server.url("/to-file.jpg"),
        server.url("/too-big.jpg"), "http://127.0.0.1:1/nothing-listens.jpg",
        "lying.tga", "huge.jpg", "no-such-file.png", "/etc/passwd", "ftp://example.invalid/a.jpg",
    };
    for (const auto& name : names) {
        // A new record for each name, so a texture name left by one failure cannot be mistaken for
        // another's.
        PictureTexture t;
        EXPECT_FALSE(loader.loadPicture(name, t)) << name;
        EXPECT_EQ(t.textureId, 0u) << name;
    }
}

TEST(ExifOrientationSize, AQuarterTurnSizesTheTextureForThePictureAsShown) {
    // Stored 300 wide and 100 high, shown 100 wide and 300 high.
    const TextureSize turned = photoTextureSize(300, 100, 2048, true);
    EXPECT_EQ(turned.width, 128);
    EXPECT_EQ(turned.height, 512);
    EXPECT_EQ(turned.coverWidth, 512);  // the decoder's columns are the stored ones
    EXPECT_EQ(turned.coverHeight, 128);
    // Without the last argument the picture counts as not turned, and the texture and cover sizes
    // agree.
    const TextureSize upright = photoTextureSize(300, 100, 2048);
    EXPECT_EQ(upright.width, 512);
    EXPECT_EQ(upright.height, 128);
    EXPECT_EQ(upright.coverWidth, 512);
    EXPECT_EQ(upright.coverHeight, 128);
}

TEST(PhotoTextureSize, APictureLargerThanItsBoxIsSizedAsShrunkToFitIt) {
    struct Case {
        int width, height;
        bool turned;
        ShownBox box;
        int textureWidth, textureHeight;
    };
    // The picture is first fitted into the box with its shape kept, then each side is rounded up.
    // For 4000 x 3000 in 1260 x 900 the height decides: a factor of 0.3 gives 1200 x 900, hence
    // 2048 x 1024. With no box, 4000 and 3000 would both round up to 4096 and are held to 2048.
    for (Case c : {Case{4000, 3000, false, {896, 640}, 1024, 1024},    // 853 x 640 on a 768-line screen
                   {4000, 3000, false, {1260, 900}, 2048, 1024},       // 1200 x 900 on a 1080-line one
                   {3000, 4000, false, {1260, 900}, 1024, 1024},       // upright: 675 x 900
                   {4000, 3000, true, {1260, 900}, 1024, 1024},        // stored on its side, shown upright
                   {12000, 2000, false, {1260, 900}, 2048, 256},       // a panorama: 1260 x 210
                   {240, 180, false, {896, 640}, 256, 256},            // smaller than the box: as it is
                   {4000, 3000, false, {}, 2048, 2048}}) {             // no box: at most the largest side
        const TextureSize size = photoTextureSize(c.width, c.height, 2048, c.turned, c.box);
        EXPECT_EQ(size.width, c.textureWidth) << c.width << "x" << c.height << " in " << c.box.width;
        EXPECT_EQ(size.height, c.textureHeight) << c.width << "x" << c.height << " in " << c.box.width;
        // For a turned picture the decoder's rows become the texture's columns, so it is
        // coverHeight that must match the texture's width.
        EXPECT_EQ(c.turned ? size.coverHeight : size.coverWidth, size.width);
    }
}
}  // namespace
