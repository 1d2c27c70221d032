// Small procedures every window of the program shares.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace tk {
class Control;
class TextBox;
class Window;
}  // namespace tk

namespace quarlo {

struct ProgramState;

// True when a file of that name can be opened for reading; a directory, an
// empty or invalid name or a locked file give false. Never reports an error.
bool FileExists(const std::string& path);

// Selects the whole text of the focused control when it is a text box.
void SelectActiveText();

// The field-entry keys the entry window and the calculator share. Enter in
// `from` moves the focus to the control `next` names (none: it stays) and is
// swallowed; Escape in a text box puts back `saved` (the text it had when it
// gained the focus), selects it and is swallowed. Other keys go on to the
// key handler the control had before.
void MoveOnEnter(tk::Control& from, std::function<tk::Control*()> next);
void RestoreOnEscape(tk::TextBox& box, const std::string& saved);

// Leaving a number field writes it anew in its picture. A number beyond any
// amount ("1e999") leaves what was typed, to be mended: unless the entry is
// being thrown away (`discarding`), that is said in an "ERROR" box
// (Overflow, with the bell) and the focus goes back to the field.
void RewriteInPicture(tk::TextBox& field, std::string_view picture, bool discarding);

// The colours of a window of the loan for reversed liquid-crystal screens:
// the window, its labels, frames and picture boxes brown on blue; its
// fields, options and boxes light grey on blue; its buttons on blue.
void RecolourForLcd(tk::Window& window);

}  // namespace quarlo
