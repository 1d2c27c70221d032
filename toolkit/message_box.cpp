/*
 * Asks the user a question in a modal window and returns the answer. MsgBox and InputBox each fill
 * a BoxRequest and offer it to the backend's answerBox first; only when that gives no answer do
 * they create a window, whose build lays out the labels and buttons. The buttons store the outcome
 * in the window and hide it, and the caller reads it before unload. Either way boxClosed is told
 * the request and the answer.
 */
#include "toolkit/message_box.h"

#include <algorithm>
#include <cctype>
#include <vector>

#include "toolkit/app.h"
#include "toolkit/window.h"

namespace tk {
namespace {

// A CR LF pair is one break, and two pairs in a row leave a blank line. One empty line at the very
// end is dropped, but an empty text still gives one line. Longer lines are cut without regard to
// words: 160 characters at width 74 give 74, 74 and 12. The width must be above zero or the
// cutting loop would not end.
std::vector<std::string> SplitLines(const std::string& text, int width) {
  std::vector<std::string> lines(1);
  for (std::size_t i = 0; i < text.size(); ++i) {
    char ch = text[i];
    if (ch == '\r' || ch == '\n') {
      if (ch == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
      lines.emplace_back();
    } else {
      lines.back().push_back(ch);
    }
  }
  if (lines.size() > 1 && lines.back().empty()) lines.pop_back();
  std::vector<std::string> out;
  for (const std::string& l : lines) {
    std::string rest = l;
    while (static_cast<int>(rest.size()) > width) {
      out.push_back(rest.substr(0, width));
      rest = rest.substr(width);
    }
    out.push_back(rest);
  }
  return out;
}

struct ButtonSpec {
  std::string caption;
  int result;
};

// The order here is the order on screen, and defaultButton counts it from 1. A value outside the
// sets falls back to a lone OK.
std::vector<ButtonSpec> ButtonsOf(int set) {
  switch (set) {
    case kOkCancel:
      return {{"&OK", kOk}, {"&Cancel", kCancel}};
    case kYesNoCancel:
      return {{"&Yes", kYes}, {"&No", kNo}, {"&Cancel", kCancel}};
    case kYesNo:
      return {{"&Yes", kYes}, {"&No", kNo}};
    case kRetryCancel:
      return {{"&Retry", kRetry}, {"&Cancel", kCancel}};
    default:
      return {{"&OK", kOk}};
  }
}

// A box's text is shown as it stands: a "&" is not an access mark there.
std::string Escape(const std::string& s) {
  std::string out;
  for (char ch : s) {
    if (ch == '&')
      out += "&&";
    else
      out.push_back(ch);
  }
  return out;
}

// Message and input boxes: grey, centred below the menu bar, no close box.
WindowSpec BoxSpec(const std::string& title, int height, int width) {
  return {.caption = title,
          .at = {std::max(0, (App::current().desktopHeight() - height) / 2), (ScreenBuffer::kCols - width) / 2},
          .size = {height, width},
          .controlBox = false};
}

constexpr int kButtonWidth = 10;
constexpr int kMaxText = 74;
// A message box's button is as wide as what it shows ("[ Yes ]"), so that
// equal blanks stand between the buttons the user sees.
constexpr int kButtonGap = 3;

int ShownWidth(const ButtonSpec& b) { return static_cast<int>(ParseAccess(b.caption).text.size()) + 4; }

// A message box is a small modal window whose loop ends with the button.
class MessageWindow : public Window {
 public:
  MessageWindow(const BoxRequest& req) : Window("MsgBox"), req_(req) {}
  // The answer when the window ends without a button having set one.
  int result = kCancel;

 protected:
  void build() override {
    auto lines = SplitLines(req_.text, kMaxText);
    auto specs = ButtonsOf(req_.buttons);
    int n = static_cast<int>(specs.size());
    int textWidth = 0;
    for (auto& l : lines) textWidth = std::max(textWidth, static_cast<int>(l.size()));
    int buttonsWidth = (n - 1) * kButtonGap;
    for (const ButtonSpec& b : specs) buttonsWidth += ShownWidth(b);
    // The widest need wins, and the frame adds 2. A 10-character text, a 5-character title and the
    // buttons Yes and No (7 + 6 + 3 = 16) ask for 14, 17 and 20, so the minimum of 24 holds and
    // the box is 26 wide.
    int inner = std::max({textWidth + 4, buttonsWidth + 4, static_cast<int>(req_.title.size()) + 12, 24});
    const int nLines = static_cast<int>(lines.size());
    declare(BoxSpec(req_.title, nLines + 6, std::min(inner + 2, ScreenBuffer::kCols)));
    for (int i = 0; i < nLines; ++i)
      put<Label>({.name = "lblText",
                  .index = i,
                  .at = {1 + i, 2},
                  .size = {1, width - 4},
                  .tab = i,
                  .caption = Escape(lines[i])});
    // The row centred inside the frame; an odd blank left over goes right.
    int bcol = (width - 2 - buttonsWidth) / 2;
    int brow = nLines + 2;
    for (int i = 0; i < n; ++i) {
      auto& b = put<CommandButton>({.name = "cmdButton",
                                    .index = i,
                                    .at = {brow, bcol},
                                    .size = {1, ShownWidth(specs[i])},
                                    .tab = nLines + i,
                                    .caption = specs[i].caption});
      bcol += ShownWidth(specs[i]) + kButtonGap;
      // The click handler captures code by value, as this variable is gone by the time the click
      // comes.
      int code = specs[i].result;
      b.onClick = [this, code] {
        result = code;
        hide();
      };
      buttons_.push_back(&b);
      if (code == kCancel) cancelButton = &b;
    }
    // The letters choose their buttons wherever the focus stands.
    for (CommandButton* b : buttons_) {
      // Each handler keeps its own copy of specs, since the local one ends with build. Setting
      // ascii to 0 marks the character as used; an n typed while Yes has the focus answers No.
      b->onKeyPress = [this, specs](int& ascii) {
        for (std::size_t i = 0; i < specs.size(); ++i)
          if (ascii > 0 && ascii < 128 && std::toupper(ascii) == ParseAccess(specs[i].caption).accessKey()) {
            ascii = 0;
            result = specs[i].result;
            hide();
            return;
          }
      };
    }
    // Esc on a box with only OK answers OK.
    if (!cancelButton && n == 1) cancelButton = buttons_[0];
    // Asking for the second button in a box that has one gives 1, so index 0.
    int def = std::clamp(req_.defaultButton, 1, n) - 1;
    defaultButton = buttons_[def];
    setFocusedControl(buttons_[def]);
  }

 private:
  BoxRequest req_;
  std::vector<CommandButton*> buttons_;
};

class InputWindow : public Window {
 public:
  InputWindow(const BoxRequest& req) : Window("InputBox"), req_(req) {}
  bool accepted = false;
  std::string answer;

 protected:
  void build() override {
    auto lines = SplitLines(req_.text, 56);
    const int nLines = static_cast<int>(lines.size());
    declare(BoxSpec(req_.title, nLines + 8, 62));
    for (int i = 0; i < nLines; ++i)
      put<Label>({.name = "lblPrompt",
                  .index = i,
                  .at = {1 + i, 2},
                  .size = {1, width - 4},
                  .tab = i,
                  .caption = Escape(lines[i])});
    const int r = nLines + 2;
    auto& txt = put<TextBox>({.name = "txtAnswer",
                              .at = {r, 2},
                              .size = {1, width - 6},
                              .tab = nLines,
                              .bg = kWhite,
                              .text = req_.defaultText});
    // The whole default text starts out selected, from position 0 to its length.
    txt.select(0, static_cast<int>(req_.defaultText.size()));
    // Both buttons are placed from the right edge: at a width of 62 OK starts at 36 and Cancel at
    // 48, each 10 wide with two blanks between.
    auto& ok = put<CommandButton>({.name = "cmdOK",
                                   .at = {r + 2, width - 2 - 2 * (kButtonWidth + 2)},
                                   .size = {1, kButtonWidth},
                                   .tab = nLines + 1,
                                   .caption = "&OK",
                                   .isDefault = true});
    auto& cancel = put<CommandButton>({.name = "cmdCancel",
                                       .at = {r + 2, width - 2 - (kButtonWidth + 2)},
                                       .size = {1, kButtonWidth},
                                       .tab = nLines + 2,
                                       .caption = "&Cancel",
                                       .isCancel = true});
    ok.onClick = [this, &txt] {
      accepted = true;
      // The text is copied into the window, so InputBox can read it once the modal loop has ended.
      answer = txt.text();
      hide();
    };
    cancel.onClick = [this] { hide(); };
    setFocusedControl(&txt);
  }

 private:
  BoxRequest req_;
};

}  // namespace

// Expects the bare set without the default flag: kYesNo + kDefaultButton2 is 260, which matches no
// case and would count as OK only.
bool IsButtonOf(int buttons, int code) {
  for (const ButtonSpec& b : ButtonsOf(buttons))
    if (b.result == code) return true;
  return false;
}

int MsgBox(const std::string& text, int buttons, const std::string& title) {
  App& app = App::current();
  BoxRequest req;
  req.title = title;
  req.text = text;
  // The low three bits hold the set and 256 is the default flag: 260 gives set 4, Yes and No, with
  // the second button as default.
  req.buttons = buttons & 7;
  req.defaultButton = (buttons & kDefaultButton2) ? 2 : 1;
  if (auto a = app.backend().answerBox(req)) {
    app.backend().boxClosed(req, *a);
    return a->answer;
  }
  MessageWindow w(req);
  w.showModal();
  int result = w.result;
  w.unload();
  app.backend().boxClosed(req, Backend::BoxAnswer{result, {}});
  return result;
}

std::string InputBox(const std::string& prompt, const std::string& title, const std::string& defaultText) {
  App& app = App::current();
  BoxRequest req;
  req.isInput = true;
  req.title = title;
  req.text = prompt;
  req.defaultText = defaultText;
  if (auto a = app.backend().answerBox(req)) {
    app.backend().boxClosed(req, *a);
    return a->inputAnswer;
  }
  InputWindow w(req);
  w.showModal();
  std::string answer = w.accepted ? w.answer : std::string();
  w.unload();
  // A cancel and an emptied answer both return an empty text; only the code handed to boxClosed
  // tells them apart.
  app.backend().boxClosed(req, Backend::BoxAnswer{w.accepted ? kOk : kCancel, answer});
  return answer;
}

void Beep() { App::current().beep(); }

}  // namespace tk
