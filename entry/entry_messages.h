// How the Okay step of the entry window talks to the user: the bell, modal
// message boxes and the fields it rewrites. The window answers with the
// toolkit's boxes and shows each rewrite at once; the command line answers
// every question itself.
#pragma once

#include <string_view>

#include "entry/loan_entry.h"

namespace quarlo {

// Carriage return and line feed: the line break inside message texts.
inline constexpr std::string_view kNL = "\r\n";

enum class BoxButtons {
  Ok,
  YesNo,           // Yes is the default button
  YesNoDefaultNo,  // No is the default button
};

// The toolkit's answer codes.
enum class BoxAnswer { Ok = 1, Cancel = 2, Yes = 6, No = 7 };

class EntryMessages {
 public:
  virtual ~EntryMessages() = default;
  // The computer's bell; rung just before the box it warns of.
  virtual void Beep() = 0;
  // A modal box with `text` (lines broken at kNL) under `title`. An OK box
  // may answer anything; a question is taken as Yes only when it says Yes.
  virtual BoxAnswer MsgBox(std::string_view text, std::string_view title, BoxButtons buttons) = 0;
  // The step has just written `text` into the field: a derived term, a
  // filled-in or corrected first due date, a derived payment; DayPair: the
  // name of the pair it applied ("1st && 16th"). Reported at once, before
  // any box that follows, so that a screen shows what the field now holds
  // while the user is asked. Nothing to show without a screen.
  virtual void FieldRewritten(EntryField /*field*/, std::string_view /*text*/) {}
};

}  // namespace quarlo
