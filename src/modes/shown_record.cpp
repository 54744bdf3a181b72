/*
 * Turns a list of 64-bit hashes into a small binary file and back, and derives that file's name
 * from the source. Reading and writing share one byte layout through `put` and `get`, and both
 * take the source's hash from the path itself. The reader checks size, header and count in turn,
 * and gives an empty list when one of them does not match.
 */
#include "modes/shown_record.h"

#include "platform/platform.h"

#include <cstdio>
#include <cstring>

namespace {
// "Tarvo shown", a version, the source's hash, the count, the hashes; little-endian.
constexpr char kMagic[8] = {'T', 'r', 'v', 'S', 'h', 'o', 'w', 'n'};
constexpr std::uint32_t kVersion = 1;
constexpr std::size_t kHeaderBytes = 8 + 4 + 8 + 4;

void put(std::string& out, std::uint64_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out += static_cast<char>((value >> (8 * i)) & 0xFF);
}
std::uint64_t get(const std::string& in, std::size_t at, int bytes) {
    std::uint64_t value = 0;
    for (int i = 0; i < bytes; ++i) value |= static_cast<std::uint64_t>(static_cast<unsigned char>(in[at + i])) << (8 * i);
    // Through unsigned char first: where char is signed, a byte such as 0x80 would otherwise widen
    // to a negative value and set all the higher bits.
    return value;
}

// The source's hash is the file's name: read back from it, to check the header.
std::uint64_t sourceHashOf(const std::string& path) {
    const std::size_t slash = path.find_last_of('/');
    const std::string name = path.substr(slash == std::string::npos ? 0 : slash + 1);
    unsigned long long hash = 0;
    // "shown-", 16 hex digits and ".bin" make 26 characters; a name of another length or form
    // gives 0.
    if (name.size() != 6 + 16 + 4 || std::sscanf(name.c_str(), "shown-%16llx.bin", &hash) != 1) return 0;
    return hash;
}
}  // namespace

std::uint64_t nameHash(std::string_view name) {
    std::uint64_t hash = 0xcbf29ce484222325ull;
    for (unsigned char c : name) hash = (hash ^ c) * 0x100000001b3ull;
    // FNV's low bits mix poorly: a finaliser spreads every byte over all of them.
    hash ^= hash >> 33;
    hash *= 0xff51afd7ed558ccdull;
    hash ^= hash >> 33;
    return hash;
}

std::string shownRecordPath(const std::string& source) {
    char name[32];
    std::snprintf(name, sizeof name, "shown-%016llx.bin", static_cast<unsigned long long>(nameHash(source)));
    return platform::cacheDir() + "/shown/" + name;
}

std::vector<std::uint64_t> readShownRecord(const std::string& path) {
    bool cut = false;
    const std::optional<std::string> bytes =
        platform::readFile(path, kHeaderBytes + 8 * kMaxRecordedPictures, &cut);
    // `get` does not check its range, so the header's 24 bytes must be there before a field is
    // read.
    if (!bytes || cut || bytes->size() < kHeaderBytes) return {};
    const std::string& b = *bytes;
    if (std::memcmp(b.data(), kMagic, 8) != 0 || get(b, 8, 4) != kVersion || get(b, 12, 8) != sourceHashOf(path))
        return {};
    const std::uint64_t count = get(b, 20, 4);
    // The size must match the count exactly: 3 hashes make 24 + 48 = 72 bytes.
    if (count > kMaxRecordedPictures || b.size() != kHeaderBytes + 8 * count) return {};
    std::vector<std::uint64_t> shown(static_cast<std::size_t>(count));
    for (std::size_t i = 0; i < shown.size(); ++i) shown[i] = get(b, kHeaderBytes + 8 * i, 8);
    return shown;
}

bool writeShownRecord(const std::string& path, const std::vector<std::uint64_t>& shown) {
    // Hashes past the limit are left out, since the reader rejects a larger count.
    const std::size_t count = std::min(shown.size(), kMaxRecordedPictures);
    std::string out;
    out.reserve(kHeaderBytes + 8 * count);
    out.append(kMagic, 8);
    put(out, kVersion, 4);
    put(out, sourceHashOf(path), 8);
    put(out, count, 4);
    for (std::size_t i = 0; i < count; ++i) put(out, shown[i], 8);
    const std::size_t slash = path.find_last_of('/');
    if (slash != std::string::npos && !platform::makeDirectories(path.substr(0, slash))) return false;
    // Not flushed to the disk: a crash loses the last few marks, never the file.
    return platform::replaceFile(path, out, false);
}
