// The main window's File commands for loan data files: Open, Save and
// Save As, on the entry window.
#pragma once

#include <string>

namespace quarlo {

class AmortWindow;
class ProgramContext;

class FileCommands {
 public:
  FileCommands(ProgramContext& program, AmortWindow& entryWindow) : program_(program), amort_(entryWindow) {}

  void FileOpenCommand();
  void FileSaveCommand();
  void FileSaveAsCommand();
  // A loan data file named on the command line (PC characters; relative to
  // the current directory), read as File, Open reads the file chosen in its
  // dialog: onto the entry window, or the file's own message box.
  void OpenNamedLoanFile(const std::string& path);

 private:
  bool EntryWindowOpen();
  // Reads the file of a dialog's "directory|name" into the entry window.
  void ReadChosenFile(const std::string& spec);
  ProgramContext& program_;
  AmortWindow& amort_;
};

}  // namespace quarlo
