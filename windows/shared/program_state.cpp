#include "windows/shared/program_state.h"

#include "toolkit/window.h"

namespace quarlo {

bool IsLcdCommandLine(const std::string& commandLine) {
  std::string s = commandLine.substr(std::min(commandLine.find_first_not_of(' '), commandLine.size()));
  // Only a to z are upper-cased; trailing blanks stay and spoil the match.
  for (char& c : s)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return s == "LCD";
}

bool ProgramState::LcdScheme() const { return IsLcdCommandLine(commandLine); }

bool ProgramState::entryWindowOpen() const { return entryWindow && entryWindow->isLoaded(); }

bool ProgramState::calculatorOpen() const { return calculator && calculator->isLoaded(); }

}  // namespace quarlo
