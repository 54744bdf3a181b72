// code_page.h: the saver's 8-bit texts are Windows-1252.
//
// Byte c of a text draws the character that c stands for in Windows-1252
// (0x80 the euro sign, 0x93 a left double quote). Text from documents arrives
// as UTF-8 and is brought down to these bytes, a character that has no byte
// becoming "?".
#pragma once

#include <string>
#include <string_view>

// The Unicode character of a byte, or 0 for the five bytes that stand for none.
char32_t cp1252ToUnicode(unsigned char byte);
// The byte of a character, or '?' when Windows-1252 has none.
char unicodeToCp1252(char32_t character);
// UTF-8 to Windows-1252; a broken UTF-8 sequence becomes one "?" a byte.
std::string utf8ToCp1252(std::string_view utf8);
