// shown_record.h: the file that remembers which pictures of one source have
// been shown this round, in the disk cache folder.
//
// Eight bytes a picture: a hash of what names it (a path, an address), never
// the name itself. The file is named by a hash of the source and says which
// source it is for, so that two sources never share one. Written whole by
// replacing the file atomically: two processes at once (a preview and a full
// screen) never leave a mixed file, the last writer wins. A file that is
// missing, cut, of another version or source, or larger than a record can
// be, reads as nothing shown: a fresh start.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// A stable 64-bit hash (FNV-1a, mixed): the same on every run and system.
std::uint64_t nameHash(std::string_view name);

// The record of the source named `source` ("folder <path>", "feed <address>").
std::string shownRecordPath(const std::string& source);

// At most this many pictures are remembered (a folder keeps no more).
inline constexpr std::size_t kMaxRecordedPictures = 250000;

// Any thread. Empty for anything but a good record of `path`'s own source.
std::vector<std::uint64_t> readShownRecord(const std::string& path);
// Any thread; false when it could not be written (nothing else changes).
bool writeShownRecord(const std::string& path, const std::vector<std::uint64_t>& shown);
