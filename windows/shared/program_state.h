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
class MenuItem;
}

namespace quarlo {

// The main menu's items that follow the open windows, by name, set when the
// main window builds its menu and cleared when it goes.
struct MainMenuItems {
  tk::MenuItem* mnuFileSave = nullptr;
  tk::MenuItem* mnuFileSaveAs = nullptr;
  tk::MenuItem* mnuFilePrint = nullptr;
  tk::MenuItem* mnuFileDisplay = nullptr;
  tk::MenuItem* mnuAmort = nullptr;
  tk::MenuItem* mnuCalc = nullptr;
};

struct ProgramState {
  bool unsavedInput = false;    // the entry window holds changes not yet saved
  std::string currentFileSpec;  // directory "|" name of the loan file in use
  // The loan file as this program last read or wrote it, so that a save
  // over another program's changes is asked about first.
  files::FileStamp currentFileStamp;
  std::string lastFileSpec;  // the last file-dialog result, then the full path
  bool entryWindowOpen = false;
  bool calculatorOpen = false;
  bool monoDisplay = false;  // the mono desktop scheme is in force
  std::string commandLine;   // the word LCD as typed after the program name, or ""
  ProgramDefaults defaults;
  SemiMonthlyDueDays dueDays;         // the semi-monthly pair, for the whole run
  LoanTerms terms;                    // the loan as the last Okay completed it
  DueDateWalk walk;                   // serial: the first due date the entry window works with
  std::int16_t printDestination = 0;  // -1 no output, 0 screen, 1 printer
  MainMenuItems menu;

  // The colours for reversed liquid-crystal screens were asked for.
  bool LcdScheme() const;
};

// The command line is the word LCD in any letter case, leading blanks
// ignored: the colours for reversed liquid-crystal screens.
bool IsLcdCommandLine(const std::string& commandLine);

}  // namespace quarlo
