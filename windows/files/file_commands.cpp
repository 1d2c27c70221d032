#include "windows/files/file_commands.h"

#include "dialogs/common_dialog.h"
#include "toolkit/file_lists.h"
#include "toolkit/toolkit.h"
#include "windows/entry/amort_window.h"
#include "windows/entry/loan_file_io.h"
#include "windows/shared/form_helpers.h"
#include "windows/shared/program_context.h"

namespace quarlo {

bool FileCommands::EntryWindowOpen() {
  if (amort_.isLoaded()) return true;
  tk::MsgBox("The Amortization Schedule window must be active to use this feature.", tk::kOkOnly, "UNABLE TO PROCEED");
  return false;
}

void FileCommands::FileOpenCommand() {
  ProgramState& s = program_.state;
  if (s.unsavedInput) {
    if (tk::MsgBox(kUnsavedQuestion, tk::kYesNo, "CAUTION") == tk::kYes) {
      // Saved first; the user gives Open again.
      FileSaveAsCommand();
      return;
    }
    // No gives the input up for the loan about to be read, which clears the
    // flag itself; until then the window still holds it, so a cancelled
    // dialog or a file that cannot be read leaves it unsaved.
  }
  auto [dir, name] = SplitFileSpec(s.currentFileSpec);
  if (dir.empty()) dir = tk::CurrentDirectory();
  bool cancelled = true;
  const std::string spec =
      FileOpen(program_.frmCmnDlg(), name, dir, "*.qrl", "Open File", tk::kBlack, tk::kLightGrey, cancelled);
  if (cancelled) return;
  ReadChosenFile(spec);
}

void FileCommands::OpenNamedLoanFile(const std::string& path) {
  const std::string full = tk::NormalPath(path);
  const std::size_t slash = full.rfind('/');
  ReadChosenFile((slash == 0 ? "/" : full.substr(0, slash)) + "|" + full.substr(slash + 1));
}

void FileCommands::ReadChosenFile(const std::string& spec) {
  ProgramState& s = program_.state;
  // A file that cannot be read leaves Save pointed at the file whose
  // figures are still on the screen.
  const std::string shownSpec = s.currentFileSpec, shownPath = s.lastFileSpec;
  s.lastFileSpec = spec;
  program_.ShowPleaseWait("Loading data from file ...");
  s.currentFileSpec = s.lastFileSpec;
  s.lastFileSpec = FullPathOf(spec);
  if (!amort_.ReadLoanFile(s.lastFileSpec)) {
    s.currentFileSpec = shownSpec;
    s.lastFileSpec = shownPath;
  }
  program_.PLSWAIT().unload();
}

void FileCommands::FileSaveCommand() {
  ProgramState& s = program_.state;
  if (!EntryWindowOpen()) return;
  if (s.currentFileSpec.empty()) {
    FileSaveAsCommand();
    return;
  }
  if (FileExists(s.lastFileSpec) && tk::MsgBox(s.lastFileSpec + tk::NL + "already exists.  Overwrite?",
                                               tk::kYesNo | tk::kDefaultButton2, "FILE EXISTS") != tk::kYes) {
    FileSaveAsCommand();
    return;
  }
  if (!amort_.ConfirmReplacingAChangedFile(s.lastFileSpec)) return;
  amort_.WriteLoanFile(s.lastFileSpec);
}

void FileCommands::FileSaveAsCommand() {
  if (!EntryWindowOpen()) return;
  amort_.SaveLoanFile();
}

}  // namespace quarlo
