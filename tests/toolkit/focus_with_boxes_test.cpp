// Focus with real message boxes, boxes over the text screen, hide-all,
// long text in short boxes, nested containers.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "toolkit/testing/headless_session.h"
#include "toolkit/toolkit.h"

namespace {

using tk::Session;

// Two date-like fields that refuse to let go of the focus while their text
// is not valid, as the entry window's txtPymt1 and txtStartDt do.
class TwoChecked : public tk::Window {
 public:
  TwoChecked() : tk::Window("TwoChecked") {}
  tk::TextBox* a{};
  tk::TextBox* b{};
  tk::TextBox* c{};
  std::vector<std::string> log;
  bool checkB = true;

 protected:
  void build() override {
    // clang-format off
    declare({.caption = "TWO", .at = {2, 10}, .size = {10, 40}});
    a = &put<tk::TextBox>({.name = "a", .at = {0, 1}, .size = {1, 10}, .tab = 0, .text = "bad"});
    b = &put<tk::TextBox>({.name = "b", .at = {2, 1}, .size = {1, 10}, .tab = 1, .text = "bad"});
    c = &put<tk::TextBox>({.name = "c", .at = {4, 1}, .size = {1, 10}, .tab = 2});
    // clang-format on
    a->onLostFocus = [this] {
      log.push_back("lost a");
      if (a->text() == "bad") {
        tk::MsgBox("a is bad", tk::kOkOnly, "WARNING");
        a->setFocus();
      }
    };
    b->onGotFocus = [this] { log.push_back("got b"); };
    b->onLostFocus = [this] {
      log.push_back("lost b");
      if (checkB && b->text() == "bad") {
        tk::MsgBox("b is bad", tk::kOkOnly, "WARNING");
        b->setFocus();
      }
    };
  }
};

TEST(FocusWithBoxes, AMessageInLostFocusDoesNotHandTheFocusToTheIncomingField) {
  Session s;
  TwoChecked w;
  w.show();
  w.checkB = false;  // b has no check: it should see nothing at all
  w.a->setFocus();
  w.log.clear();
  s.click("b").key("Enter");  // Enter answers the real message box
  s.run();
  EXPECT_EQ(s.app.activeControl(), w.a);
  EXPECT_EQ(w.log, (std::vector<std::string>{"lost a"}))
      << "b gained and lost the focus without the user ever reaching it";
  EXPECT_EQ(s.boxes().size(), 1u);
}

TEST(FocusWithBoxes, TwoRefusingFieldsDoNotPingPongMessageBoxes) {
  Session s;
  TwoChecked w;
  w.show();
  w.a->setFocus();
  s.click("b");
  for (int i = 0; i < 8; ++i) s.key("Enter");  // answer the boxes as a user does
  try {
    s.run();
  } catch (const tk::ScriptExhausted&) {
    ADD_FAILURE() << "the script ran out inside yet another message box";
  }
  EXPECT_EQ(s.boxes().size(), 1u) << "boxes shown for one click: " << s.boxes().size();
  EXPECT_EQ(s.app.activeControl(), w.a);
}

// The schedule report shows its failure messages while it owns the text
// screen; a message box must be seen and answered there.
TEST(TextScreenBoxes, AMessageBoxWhileTheTextScreenIsInUseCanBeAnswered) {
  Session s;
  TwoChecked w;
  w.show();
  s.app.hideAll();
  s.app.beginTextScreen();
  s.key("Enter");
  int got = 0;
  try {
    got = tk::MsgBox("Device fault" + tk::NL + "Returning to program ...", tk::kOkOnly, "ERROR");
  } catch (const tk::ScriptExhausted& e) {
    ADD_FAILURE() << "Enter never reached the message box (a real terminal would hang):\n"
                  << std::string(e.what()).substr(0, 200);
  }
  EXPECT_EQ(got, tk::kOk);
}

TEST(HideAll, AWindowHiddenWhileAllAreHiddenStaysHidden) {
  Session s;
  TwoChecked w;
  w.show();
  s.app.hideAll();
  w.hide();  // the program closes it meanwhile
  s.app.showAll();
  EXPECT_FALSE(w.isVisible()) << "showAll brought back a window the program had hidden";
}

class LongBox : public tk::Window {
 public:
  LongBox() : tk::Window("LongBox") {}
  tk::TextBox* txt{};
  tk::CommandButton* cmd{};

 protected:
  void build() override {
    // clang-format off
    declare({.caption = "LONG", .at = {2, 10}, .size = {6, 30}});
    cmd = &put<tk::CommandButton>({.name = "cmd", .at = {2, 1}, .size = {1, 10}, .tab = 0});
    txt = &put<tk::TextBox>({.name = "txt", .at = {0, 1}, .size = {1, 5}, .tab = 1});
    // clang-format on
    txt->onGotFocus = [this] { txt->select(0, static_cast<int>(txt->text().size())); };
  }
};

TEST(LongText, TheCaretStandsOnTheTextItIsDrawnWith) {
  Session s;
  LongBox w;
  w.show();
  w.cmd->setFocus();
  w.txt->setText("abcdefghij");
  tk::Rect r = w.txt->screenRect();
  s.click(r.row, r.col + 2);  // a click into the box: GotFocus selects all, the click puts the caret
  s.key("End");               // the caret to the end of the text
  s.run();
  const tk::Caret& caret = s.backend.caret();
  ASSERT_TRUE(caret.visible);
  // The caret is after "j": the box must show the end of the text.
  std::string shown = s.text(r.row, r.col, 5);
  int caretInBox = caret.col - r.col;
  EXPECT_EQ(shown.substr(0, caretInBox).back(), 'j')
      << "shown \"" << shown << "\" with the caret at box column " << caretInBox;
}

TEST(LongText, SelectAllOnFocusShowsTheEndOfALongTextWhereTheCaretIs) {
  Session s;
  LongBox w;
  w.show();
  w.cmd->setFocus();
  w.txt->setText("abcdefghij");
  s.key("Shift+Tab");  // to the text box: GotFocus selects the whole text
  s.run();
  tk::Rect r = w.txt->screenRect();
  const tk::Caret& caret = s.backend.caret();
  std::string shown = s.text(r.row, r.col, 5);
  int caretInBox = caret.col - r.col;
  // The caret is at the end of the text (after "j").
  EXPECT_TRUE(caretInBox > 0 && shown[caretInBox - 1] == 'j')
      << "shown \"" << shown << "\" with the caret at box column " << caretInBox;
}

TEST(LongText, ReplacingALongTextByAShortOneShowsTheShortOne) {
  Session s;
  LongBox w;
  w.show();
  w.txt->setFocus();
  // Typed, left, entered again (GotFocus selects it all), typed over.
  s.type("abcdefgh").key("Tab").key("Shift+Tab").type("x").run();
  ASSERT_EQ(w.txt->text(), "x");
  tk::Rect r = w.txt->screenRect();
  EXPECT_EQ(s.text(r.row, r.col, 5), "x    ") << "the box holds \"x\" but shows nothing of it";
}

// A picture box inside a frame: what it holds must stay inside the frame.
class Nested : public tk::Window {
 public:
  Nested() : tk::Window("Nested") {}
  tk::Frame* fra{};
  tk::PictureBox* pic{};
  tk::Label* lbl{};

 protected:
  void build() override {
    // clang-format off
    declare({.caption = "NEST", .at = {2, 0}, .size = {10, 60}});
    fra = &put<tk::Frame>({.name = "fra", .at = {0, 0}, .size = {5, 12}, .tab = 0});
    pic = &put<tk::PictureBox>({.name = "pic", .in = fra, .at = {1, 0}, .size = {1, 40}, .tab = 1});
    lbl = &put<tk::Label>({.name = "lbl", .in = pic, .at = {0, 0}, .size = {1, 40}, .tab = 2,
                           .caption = "0123456789ABCDEFGHIJ"});
    // clang-format on
  }
};

TEST(NestedContainers, ControlsInAPictureBoxAreClippedToTheFrameHoldingIt) {
  Session s;
  Nested w;
  w.show();
  s.run();
  tk::Rect fr = w.fra->screenRect();
  int r = w.lbl->screenRect().row;
  // Right of the frame's right border nothing of the label may show.
  std::string beyond = s.text(r, fr.col + fr.width, 10);
  EXPECT_EQ(beyond.find_first_of("0123456789ABCDEFGHIJ"), std::string::npos)
      << "drawn beyond the frame: \"" << beyond << "\"";
  EXPECT_EQ(s.text(r, fr.col + fr.width - 1, 1), "│") << "the frame's right border was overdrawn";
}

}  // namespace

namespace {

class Three : public tk::Window {
 public:
  Three() : tk::Window("Three") {}
  tk::CommandButton* b[3]{};

 protected:
  void build() override {
    // clang-format off
    declare({.at = {2, 10}, .size = {10, 40}});
    // clang-format on
    for (int i = 0; i < 3; ++i)
      // clang-format off
      b[i] = &put<tk::CommandButton>({.name = "b", .index = i, .at = {2 * i, 1}, .size = {1, 12}, .tab = i});
    // clang-format on
  }
};

TEST(FocusWithBoxes, TabAfterTheFocusedButtonWasDisabledGoesToTheNextOne) {
  tk::Session s;
  Three w;
  w.show();
  w.b[0]->setFocus();
  w.b[0]->enabled = false;  // e.g. a command that disables itself when clicked
  s.key("Tab").run();
  EXPECT_EQ(s.app.activeControl(), w.b[1]) << "focus is on b" << s.app.activeControl()->index();
}

}  // namespace
