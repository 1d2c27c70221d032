// The preferences window on the headless screen, in a fresh current
// directory (where the window keeps its file).
#pragma once

#include <string>

#include "tests/support/scratch_dir.h"
#include "toolkit/testing/headless_session.h"
#include "toolkit/toolkit.h"
#include "windows/files/preferences_window.h"
#include "windows/shared/program_state.h"

class PrefsTest : public ScratchDir {
 protected:
  PrefsTest() : ScratchDir("quarlo-prefs-", Current::Enter) {}
  // The program's state, made afresh for each test.
  quarlo::ProgramState& State() { return state; }
  quarlo::PreferencesWindow& Prefs() { return w; }

  // Shows the window modally; the script queued so far drives it and must
  // close it.
  void Show() { w.showModal(); }

  // The focused control as "name" or "name(index)".
  std::string Focused() const {
    const tk::Control* c = tk::ActiveControl();
    if (!c) return "(none)";
    return c->index() < 0 ? c->name() : c->name() + "(" + std::to_string(c->index()) + ")";
  }

  // A control's place (row, column inside its holder) as screen cells:
  // the window stands on screen row 1, column 3, inside a one-cell frame.
  static int ScreenRow(int row) { return 2 + row; }
  static int ScreenCol(int col) { return 4 + col; }

  const std::string prefsFile = "QRLPREFS.INI";
  tk::Session s;
  quarlo::ProgramState state;
  quarlo::PreferencesWindow w{state};
};
