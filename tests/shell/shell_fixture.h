// A headless run of the program in a fresh current directory.
#pragma once

#include <string>

#include "loan/calendar.h"
#include "shell/main_window.h"
#include "tests/support/scratch_dir.h"
#include "toolkit/testing/headless_session.h"
#include "toolkit/toolkit.h"
#include "windows/shared/program_state.h"

class ShellTest : public ScratchDir {
 protected:
  ShellTest() : ScratchDir("quarlo-shell-", Current::Enter) {}
  void SetUp() override {
    quarlo::ResetProgramState();
    ASSERT_NO_FATAL_FAILURE(ScratchDir::SetUp());
  }
  void TearDown() override {
    quarlo::SetTodayOverride(std::nullopt);
    ScratchDir::TearDown();
  }

  // Tuesday 6 February 1996, for a test whose proposed dates matter: a
  // month on is a weekday. Given back to the clock when the test ends.
  static void OnAFixedDay() { quarlo::SetTodayOverride(quarlo::MakeDate(1996, 2, 6)); }

  // Starts the program with the welcome message answered.
  void Start(const std::string& commandLine = "") {
    quarlo::State().commandLine = commandLine;
    s.answer(tk::kOk);
    main.load();
    s.run();
  }

  tk::MenuItem& Item(const char* name) { return *main.menu(name); }

  tk::Session s;
  quarlo::Quarlo main;
};
