// The program-wide state every window shares: created with the program
// object at start-up and kept until the program ends.
#pragma once

#include <cstdint>
#include <string>

#include "files/file_stamp.h"
#include "files/preferences.h"
#include "loan/due_dates.h"
#include "loan/loan_terms.h"

namespace tk {
class Window;
}

namespace quarlo {

struct ProgramState {
  bool unsavedInput = false;    // the entry window holds changes not yet saved
  std::string currentFileSpec;  // directory "|" name of the loan file in use
  // The loan file as this program last read or wrote it, so that a save
  // over another program's changes is asked about first.
  files::FileStamp currentFileStamp;
  std::string lastFileSpec;  // the last file-dialog result, then the full path
  // The entry window and the calculator, as they made themselves known:
  // what the menu and the commands ask of them is whether they are open.
  const tk::Window* entryWindow = nullptr;
  const tk::Window* calculator = nullptr;
  bool entryWindowOpen() const;  // the entry window is loaded
  bool calculatorOpen() const;   // the calculator is loaded
  bool monoDisplay = false;      // the mono desktop scheme is in force
  std::string commandLine;       // as typed after the program name
  ProgramDefaults defaults;
  SemiMonthlyDueDays dueDays;         // the semi-monthly pair, for the whole run
  LoanTerms terms;                    // the loan as the last Okay completed it
  DueDateWalk walk;                   // serial: the first due date the entry window works with
  std::int16_t printDestination = 0;  // -1 no output, 0 screen, 1 printer

  // The colours for reversed liquid-crystal screens were asked for.
  bool LcdScheme() const;
};

// The command line is the word LCD in any letter case, leading blanks
// ignored: the colours for reversed liquid-crystal screens.
bool IsLcdCommandLine(const std::string& commandLine);

}  // namespace quarlo
