// Small procedures every window of the program shares.
#pragma once

#include <string>

namespace quarlo {

// Brings the main window's menu in step with the window-open flags.
void UpdateWindowMenus();

// True when a file of that name can be opened for reading; a directory, an
// empty or invalid name or a locked file give false. Never reports an error.
bool FileExists(const std::string& path);

// Selects the whole text of the focused control when it is a text box.
void SelectActiveText();

// The text without the blanks before and after it.
std::string Trim(const std::string& text);

}  // namespace quarlo
