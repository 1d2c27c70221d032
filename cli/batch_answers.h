// The Okay step's message boxes with nobody to answer them: every question
// is answered No, or Yes when the user said so beforehand (--yes), and the
// box that stopped the step is kept so that the command can say why.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "entry/entry_messages.h"

namespace quarlo::cli {

struct StoppingBox {
  std::string text;  // as the box shows it: PC characters, lines broken with CR LF
  std::string title;
  bool question = false;  // a question answered No, rather than an error
  // No box: the loan's disclosed APR is outside the tolerance (the text
  // says so), which the commands end with status 3.
  bool outsideTolerance = false;
};

class BatchAnswers final : public EntryMessages {
 public:
  explicit BatchAnswers(bool answerYes) : answerYes_(answerYes) {}

  void Beep() override {}
  BoxAnswer MsgBox(std::string_view text, std::string_view title, BoxButtons buttons) override;

  // The last error box, or the last question answered No. The Okay step
  // stops at the first of them, so when it has stopped this is the reason.
  const std::optional<StoppingBox>& stoppedAt() const { return stoppedAt_; }

 private:
  bool answerYes_;
  std::optional<StoppingBox> stoppedAt_;
};

}  // namespace quarlo::cli
