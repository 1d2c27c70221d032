// The main window's File commands for loan data files: Open, Save and
// Save As, on the entry window.
#pragma once

namespace quarlo {

class AmortWindow;
class ProgramContext;

class FileCommands {
 public:
  FileCommands(ProgramContext& program, AmortWindow& entryWindow) : program_(program), amort_(entryWindow) {}

  void FileOpenCommand();
  void FileSaveCommand();
  void FileSaveAsCommand();

 private:
  bool EntryWindowOpen();
  ProgramContext& program_;
  AmortWindow& amort_;
};

}  // namespace quarlo
