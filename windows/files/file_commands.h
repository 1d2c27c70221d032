// The main window's File commands for loan data files: Open, Save and
// Save As.
#pragma once

namespace quarlo {

void FileOpenCommand();
void FileSaveCommand();
void FileSaveAsCommand();

}  // namespace quarlo
