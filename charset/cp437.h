// The PC character set (code page 437) that the program holds its text in,
// and its translation to and from Unicode at the terminal boundary.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace cp437 {

// Unicode code point shown for a PC character (box drawing, blocks, the
// link triangles 16 and 17, accented letters ...).
char32_t ToUnicode(std::uint8_t ch);

// The PC character for a Unicode code point, if the code page has one.
std::optional<std::uint8_t> FromUnicode(char32_t cp);

std::string ToUtf8(std::string_view pcText);
// Characters without a PC form become '?'. Bytes that are not well-formed
// UTF-8 (a stray or missing continuation byte, an overlong form, a
// surrogate, a code point past U+10FFFF) become one '?' each.
std::string FromUtf8(std::string_view utf8);

void AppendUtf8(std::string& out, char32_t cp);
// The same written at `at` (room for 4 bytes); gives the end.
char* PutUtf8(char* at, char32_t cp);

// File names cross to the operating system as UTF-8 and come back as PC
// characters; a name with characters the code page lacks reads with "?".
inline std::string OsName(std::string_view pcName) { return ToUtf8(pcName); }
inline std::string FromOsName(std::string_view osName) { return FromUtf8(osName); }

}  // namespace cp437
