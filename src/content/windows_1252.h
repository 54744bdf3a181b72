// windows_1252.h: Windows-1252 for libxml2 where its build has no converter
// for it (the Windows build, without iconv). Feeds declare it often, and a
// feed that says UTF-8 but holds Latin-1 bytes is read again as it.
#pragma once

#include <cstddef>
#include <string>

// Registers the decoder under "windows-1252" (and "cp1252") unless libxml2
// already knows the name. Safe to call more than once.
void registerWindows1252();

// The decoder libxml2 calls: `in` bytes to UTF-8 in `out`; on return `inLength`
// holds the bytes read and `outLength` the bytes written. 0, or -2 when the
// input has a byte Windows-1252 leaves undefined (0x81, 0x8D, 0x8F, 0x90, 0x9D).
int decodeWindows1252(unsigned char* out, int* outLength, const unsigned char* in, int* inLength);
