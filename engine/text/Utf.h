#pragma once
// UTF-8 is the text form everywhere. Where a rule counts characters the way the original
// platform did, it counts UTF-16 units: a code point above U+FFFF counts two. Bytes that are
// not valid UTF-8 read as U+FFFD, one unit each.

#include <cstdint>
#include <string>
#include <string_view>

namespace engine {

// Code points of `text`; each invalid byte becomes U+FFFD.
std::u32string DecodeUtf8(std::string_view text);
std::string EncodeUtf8(std::u32string_view codePoints);
void AppendUtf8(std::string& out, char32_t codePoint);

std::u16string ToUtf16(std::string_view text);
// Lone surrogates become U+FFFD.
std::string FromUtf16(std::u16string_view units);

// Length in UTF-16 units.
size_t Utf16Length(std::string_view text);
// The text of the UTF-16 units [start, start + length), clamped to the text. Half of a
// surrogate pair at either edge becomes U+FFFD.
std::string Utf16Substring(std::string_view text, size_t start, size_t length = std::u16string::npos);

// `text` with invalid bytes replaced by U+FFFD.
std::string SanitizeUtf8(std::string_view text);
bool IsValidUtf8(std::string_view text);

}  // namespace engine
