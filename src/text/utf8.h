// utf8.h: the saver's texts are UTF-8 from the document to the screen.
//
// Length rules count characters (code points), never bytes, and a cut never
// splits a character. Bytes that are not UTF-8 (a cut sequence, an overlong
// form, a surrogate) read as U+FFFD, one for each bad byte.
#pragma once

#include <string>
#include <string_view>

constexpr char32_t kReplacementCharacter = 0xFFFD;

// The characters of `text`, at most `limit` of them.
std::u32string decodeUtf8(std::string_view text, std::size_t limit = std::u32string::npos);
void appendUtf8(std::string& out, char32_t character);
// `text` with every bad byte replaced by U+FFFD.
std::string validUtf8(std::string_view text);
std::size_t utf8Length(std::string_view text);
// The byte offset where character `characters` starts (the size when the text is shorter).
std::size_t utf8Offset(std::string_view text, std::size_t characters);
// The first `characters` characters of `text`.
std::string_view utf8Prefix(std::string_view text, std::size_t characters);

// Line lengths are counted in columns: a character is one, a wide East Asian
// character (a Chinese or Japanese ideograph, kana, Hangul, a full-width
// form) two, since it takes the room of two Latin letters on screen.
int characterColumns(char32_t character);
std::size_t utf8Columns(std::string_view text);
// The longest start of `text` that takes at most `columns` columns.
std::string_view utf8ColumnPrefix(std::string_view text, std::size_t columns);
