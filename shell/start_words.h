// The words after the program's name when it starts on the screen: the word
// LCD and the name of a loan data file, in either order.
#pragma once

#include <span>
#include <string>
#include <vector>

namespace quarlo {

struct StartWords {
  std::string lcdWord;                 // as typed, when the LCD colours were asked for
  std::vector<std::string> loanFiles;  // as typed, in order; one may be opened
};

// A word that is LCD in any letter case, leading blanks ignored, asks for
// the LCD colours (IsLcdCommandLine); any other word that is not empty names
// a loan data file.
StartWords ReadStartWords(std::span<const std::string> words);

}  // namespace quarlo
