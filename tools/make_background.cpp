// Writes the saver's background picture: a 512x512 24-bit run-length TGA of
// soft, light blue-grey broad bands rising from lower left to upper right.
//
// Deterministic: the same file every run. Usage: make_background OUT.tga
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <vector>

namespace {
constexpr int kSide = 512;
constexpr int kLevels = 40;  // few enough that rows break into long runs

struct Rgb {
    std::uint8_t r, g, b;
    bool operator==(const Rgb& o) const { return r == o.r && g == o.g && b == o.b; }
};

Rgb shade(int x, int y) {
    // y counts up from the bottom row. Bands run along the rising diagonal, so
    // the shade depends on the distance across it.
    const double pi = 3.14159265358979;
    double across = (x - y) / std::sqrt(2.0);
    double along = (x + y) / std::sqrt(2.0);
    double wave = 0.55 * std::sin(across * 2 * pi / 300.0 + 0.6) + 0.25 * std::sin(across * 2 * pi / 130.0 + 1.7) +
                  0.12 * std::sin(along * 2 * pi / 700.0 + across * 2 * pi / 900.0);
    double t = std::clamp((wave + 0.92) / 1.84, 0.0, 1.0);
    int level = static_cast<int>(std::lround(t * (kLevels - 1)));
    double k = double(level) / (kLevels - 1);
    return {static_cast<std::uint8_t>(std::lround(124 + k * (196 - 124))),
            static_cast<std::uint8_t>(std::lround(133 + k * (201 - 133))),
            static_cast<std::uint8_t>(std::lround(150 + k * (210 - 150)))};
}

void putPixel(std::vector<std::uint8_t>& out, Rgb p) {
    out.push_back(p.b);
    out.push_back(p.g);
    out.push_back(p.r);
}
}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_background OUT.tga\n");
        return 2;
    }
    std::vector<Rgb> pixels;
    for (int y = 0; y < kSide; ++y)
        for (int x = 0; x < kSide; ++x) pixels.push_back(shade(x, y));

    std::vector<std::uint8_t> out = {0, 0, 10, 0, 0, 0, 0, 0, 0, 0, 0, 0,
                                     kSide & 255, kSide >> 8, kSide & 255, kSide >> 8, 24, 0};
    // Packets never cross a row end, as TGA 2.0 asks.
    for (int y = 0; y < kSide; ++y) {
        const Rgb* row = &pixels[static_cast<std::size_t>(y) * kSide];
        int x = 0;
        while (x < kSide) {
            int run = 1;
            while (x + run < kSide && run < 128 && row[x + run] == row[x]) ++run;
            if (run >= 2) {
                out.push_back(static_cast<std::uint8_t>(127 + run));
                putPixel(out, row[x]);
                x += run;
                continue;
            }
            int raw = 1;
            while (x + raw < kSide && raw < 128 && !(x + raw + 1 < kSide && row[x + raw] == row[x + raw + 1])) ++raw;
            out.push_back(static_cast<std::uint8_t>(raw - 1));
            for (int i = 0; i < raw; ++i) putPixel(out, row[x + i]);
            x += raw;
        }
    }
    const char footer[] = "\0\0\0\0\0\0\0\0TRUEVISION-XFILE.";  // 8 offset bytes, signature, '.', then NUL
    out.insert(out.end(), footer, footer + sizeof footer);

    std::FILE* file = std::fopen(argv[1], "wb");
    if (!file || std::fwrite(out.data(), 1, out.size(), file) != out.size() || std::fclose(file) != 0) {
        std::perror(argv[1]);
        return 1;
    }
    std::printf("%s: %zu bytes\n", argv[1], out.size());
    return 0;
}
