// What a character typed at the keyboard enters the program as. The PC
// character set holds only some of the letters people type ("Łukasz",
// "Dvořák"); a letter it lacks is entered as its plain form ("L", "r")
// where it has one, and refused where it has none ("€"), never turned
// into "?" without a word.
#pragma once

#include <cstdint>
#include <optional>

namespace cp437 {

// The plain ASCII form of a character the PC set lacks: a Latin letter
// without its accent, stroke or other mark ("Ł" "L", "Ő" "O", "š" "s",
// "ø" "o"), a typographic quote or dash as the straight one ("’" "'",
// "“" """, "–" "-"). None for anything else, and for letters that would
// need two ("Œ", "Þ").
std::optional<char> PlainForm(char32_t cp);

// The PC character a typed character enters as: its own PC form, else its
// plain form; none when it has neither, which the keyboard refuses.
std::optional<std::uint8_t> TypedCharacter(char32_t cp);

}  // namespace cp437
