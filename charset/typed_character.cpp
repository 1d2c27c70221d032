#include "charset/typed_character.h"

#include <string_view>

#include "charset/cp437.h"

namespace cp437 {
namespace {

// U+00C0 to U+017F, sixteen a row: the letter each is written on, "." for
// none. Those the PC set holds (é, Ä, ñ ...) are found before this table.
constexpr std::string_view kLatinLetters =
    "AAAAAA.CEEEEIIII"   // U+00C0
    "DNOOOOO.OUUUUY.."   // U+00D0
    "aaaaaa.ceeeeiiii"   // U+00E0
    "dnooooo.ouuuuy.y"   // U+00F0
    "AaAaAaCcCcCcCcDd"   // U+0100
    "DdEeEeEeEeEeGgGg"   // U+0110
    "GgGgHhHhIiIiIiIi"   // U+0120
    "Ii..JjKk.LlLlLlL"   // U+0130
    "lLlNnNnNn...OoOo"   // U+0140
    "Oo..RrRrRrSsSsSs"   // U+0150
    "SsTtTtTtUuUuUuUu"   // U+0160
    "UuUuWwYyYZzZzZzs";  // U+0170
constexpr char32_t kFirstLatinLetter = 0xC0;

}  // namespace

std::optional<char> PlainForm(char32_t cp) {
  if (cp >= kFirstLatinLetter && cp < kFirstLatinLetter + kLatinLetters.size()) {
    const char plain = kLatinLetters[cp - kFirstLatinLetter];
    if (plain == '.') return std::nullopt;
    return plain;
  }
  switch (cp) {
    case U'\u2018':  // single quotes
    case U'\u2019':
    case U'\u201A':
    case U'\u201B':
      return '\'';
    case U'\u201C':  // double quotes
    case U'\u201D':
    case U'\u201E':
      return '"';
    case U'\u2010':  // hyphens and dashes, the minus sign
    case U'\u2011':
    case U'\u2012':
    case U'\u2013':
    case U'\u2014':
    case U'\u2212':
      return '-';
    default:
      return std::nullopt;
  }
}

std::optional<std::uint8_t> TypedCharacter(char32_t cp) {
  if (auto pc = FromUnicode(cp)) return pc;
  if (auto plain = PlainForm(cp)) return static_cast<std::uint8_t>(*plain);
  return std::nullopt;
}

}  // namespace cp437
