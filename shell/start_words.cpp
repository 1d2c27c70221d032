/*
 * Sorts the start words in one pass: the last LCD word wins, files keep their order, empty words
 * are dropped.
 */
#include "shell/start_words.h"

#include "windows/shared/program_state.h"

namespace quarlo {

StartWords ReadStartWords(std::span<const std::string> words) {
  StartWords start;
  for (const std::string& word : words) {
    if (IsLcdCommandLine(word))
      start.lcdWord = word;
    else if (!word.empty())
      start.loanFiles.push_back(word);
  }
  return start;
}

}  // namespace quarlo
