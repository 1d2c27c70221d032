// The program-wide state every window shares: created with the program
// object at start-up and kept until the program ends.
#pragma once

#include <string>

#include "files/preferences.h"
#include "loan/due_dates.h"

namespace tk {
class Window;
}

namespace quarlo {

struct ProgramState {
  bool unsavedInput = false;    // the entry window holds changes not yet saved
  std::string currentFileSpec;  // directory "|" name of the loan file in use
  std::string lastFileSpec;     // the last file-dialog result, then the full path
  // The entry window and the calculator, as they made themselves known:
  // what the menu and the commands ask of them is whether they are open.
  const tk::Window* entryWindow = nullptr;
  const tk::Window* calculator = nullptr;
  bool entryWindowOpen() const;  // the entry window is loaded
  bool calculatorOpen() const;   // the calculator is loaded
  std::string commandLine;       // the word LCD as typed after the program name, or ""
  ProgramDefaults defaults;
  SemiMonthlyDueDays dueDays;  // the semi-monthly pair, for the whole run

  // The colours for reversed liquid-crystal screens were asked for.
  bool LcdScheme() const;
};

// The command line is the word LCD in any letter case, leading blanks
// ignored: the colours for reversed liquid-crystal screens.
bool IsLcdCommandLine(const std::string& commandLine);

}  // namespace quarlo
