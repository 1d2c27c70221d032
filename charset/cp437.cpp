/*
 * Translates text between one-byte PC characters and UTF-8 through a single 256-entry table. Going
 * out, each byte indexes the table and the code point is encoded; coming in, the UTF-8 is decoded
 * and checked, then looked up in a reverse map derived from the same table. The map is built on
 * first use and only read after that, so no call has to come first.
 */
#include "charset/cp437.h"

#include <array>
#include <unordered_map>

namespace cp437 {
namespace {

constexpr std::array<char32_t, 256> kTable = {
#include "cp437_table.inc"  // beside this file
};

const std::unordered_map<char32_t, std::uint8_t>& Reverse() {
  static const auto* map = [] {
    auto* m = new std::unordered_map<char32_t, std::uint8_t>;
    // Runs downward so that a code point standing twice in the table ends up with its lowest code,
    // the last one assigned.
    for (int i = 255; i >= 0; --i) (*m)[kTable[i]] = static_cast<std::uint8_t>(i);
    // Control characters keep their own codes when typed or read back.
    for (int i = 1; i < 32; ++i) (*m)[static_cast<char32_t>(i)] = static_cast<std::uint8_t>(i);
    (*m)[U' '] = ' ';
    return m;
  }();
  return *map;
}

}  // namespace

char32_t ToUnicode(std::uint8_t ch) { return kTable[ch]; }

std::optional<std::uint8_t> FromUnicode(char32_t cp) {
  // ASCII, control codes included, keeps its own value and never reaches the map.
  if (cp < 0x80) return static_cast<std::uint8_t>(cp);
  auto it = Reverse().find(cp);
  if (it == Reverse().end()) return std::nullopt;
  return it->second;
}

char* PutUtf8(char* at, char32_t cp) {
  if (cp < 0x80) {
    *at++ = static_cast<char>(cp);
  } else if (cp < 0x800) {
    *at++ = static_cast<char>(0xC0 | (cp >> 6));
    *at++ = static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    *at++ = static_cast<char>(0xE0 | (cp >> 12));
    *at++ = static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    *at++ = static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    *at++ = static_cast<char>(0xF0 | (cp >> 18));
    *at++ = static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    *at++ = static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    *at++ = static_cast<char>(0x80 | (cp & 0x3F));
  }
  return at;
}

void AppendUtf8(std::string& out, char32_t cp) {
  // Four bytes hold the longest form. PutUtf8 writes no terminator, so the end it returns is what
  // bounds the append.
  char bytes[4];
  out.append(bytes, PutUtf8(bytes, cp));
}

std::string ToUtf8(std::string_view pcText) {
  std::string out;
  out.reserve(pcText.size());
  for (char c : pcText) AppendUtf8(out, ToUnicode(static_cast<std::uint8_t>(c)));
  return out;
}

std::string FromUtf8(std::string_view s) {
  std::string out;
  std::size_t i = 0;
  while (i < s.size()) {
    auto b = static_cast<unsigned char>(s[i]);
    char32_t cp = 0;
    int extra = 0;
    if (b < 0x80) {
      cp = b;
    } else if ((b & 0xE0) == 0xC0) {
      cp = b & 0x1F;
      extra = 1;
    } else if ((b & 0xF0) == 0xE0) {
      cp = b & 0x0F;
      extra = 2;
    } else if ((b & 0xF8) == 0xF0) {
      cp = b & 0x07;
      extra = 3;
    } else {
      out.push_back('?');
      ++i;
      continue;
    }
    bool ok = true;
    for (int k = 1; k <= extra; ++k) {
      if (i + k >= s.size() || (static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) {
        ok = false;
        break;
      }
      // Each continuation byte adds six bits: for C3 A9 the lead leaves 3, and (3 << 6) | 0x29
      // gives U+00E9.
      cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
    }
    // An overlong form, a surrogate or a code point past U+10FFFF is no
    // character either: a file name holding C0 AF would otherwise read back
    // with a "/" in it, naming some other path.
    static constexpr char32_t kShortest[] = {0, 0x80, 0x800, 0x10000};
    if (ok && (cp < kShortest[extra] || (cp >= 0xD800 && cp <= 0xDFFF) || cp > 0x10FFFF)) ok = false;
    if (!ok) {
      out.push_back('?');
      // Steps over the lead byte alone, so the bytes after it are judged afresh: C0 AF gives two
      // '?', and a good character behind a broken lead is still read.
      ++i;
      continue;
    }
    i += extra + 1;
    auto pc = FromUnicode(cp);
    out.push_back(pc ? static_cast<char>(*pc) : '?');
  }
  return out;
}

}  // namespace cp437
