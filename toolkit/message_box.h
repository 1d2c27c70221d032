// Message and input boxes: modal, centred on the screen, with a title.
#pragma once

#include <string>

namespace tk {

// Button sets and the default-button flag, added together.
enum MsgButtons {
  kOkOnly = 0,
  kOkCancel = 1,
  kYesNoCancel = 3,
  kYesNo = 4,
  kRetryCancel = 5,
  kDefaultButton2 = 256,
};

// Return codes.
enum MsgResult { kOk = 1, kCancel = 2, kRetry = 4, kYes = 6, kNo = 7 };

// Carriage return and line feed: the line break inside message texts.
inline const std::string NL = "\r\n";

// Shows the text (lines broken at NL, and at a lone CR or LF) and returns
// the code of the button chosen.
int MsgBox(const std::string& text, int buttons = kOkOnly, const std::string& title = "");

// Whether a box of the button set (kOkOnly ...) shows the button of the code.
bool IsButtonOf(int buttons, int code);

// Shows the prompt with an editable default answer; returns the text, or an
// empty text when cancelled.
std::string InputBox(const std::string& prompt, const std::string& title = "", const std::string& defaultText = "");

void Beep();

}  // namespace tk
