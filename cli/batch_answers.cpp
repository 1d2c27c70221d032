/*
 * Answers message boxes with no user present; each error or question answered No replaces the
 * remembered box, while a Yes leaves it alone.
 */
#include "cli/batch_answers.h"

namespace quarlo::cli {

BoxAnswer BatchAnswers::MsgBox(std::string_view text, std::string_view title, BoxButtons buttons) {
  if (buttons == BoxButtons::Ok) {
    stoppedAt_ = StoppingBox{std::string(text), std::string(title), false};
    return BoxAnswer::Ok;
  }
  if (answerYes_) return BoxAnswer::Yes;
  stoppedAt_ = StoppingBox{std::string(text), std::string(title), true};
  return BoxAnswer::No;
}

}  // namespace quarlo::cli
