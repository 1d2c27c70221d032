// A scratch current directory on a fixed day: Tuesday 6 February 1996, so
// the first due dates the windows propose (a month on) fall on weekdays and
// every date a test reads is known. The fixture that derives from it builds
// the program's state and windows afresh.
#pragma once

#include <optional>
#include <string>
#include <utility>

#include "loan/calendar.h"
#include "tests/support/scratch_dir.h"

class ProgramDay : public ScratchDir {
 protected:
  explicit ProgramDay(std::string prefix) : ScratchDir(std::move(prefix), Current::Enter) {}
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(ScratchDir::SetUp());
    quarlo::SetTodayOverride(quarlo::MakeDate(1996, 2, 6));
  }
  void TearDown() override {
    quarlo::SetTodayOverride(std::nullopt);
    ScratchDir::TearDown();
  }
};
