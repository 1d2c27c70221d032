// Windows, focus, keys and modal loops on the headless screen.
#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>

#include "toolkit/key_decoder.h"
#include "toolkit/testing/headless_session.h"
#include "toolkit/toolkit.h"

namespace {

using tk::Session;

// A small form: a label naming a text box, two text boxes, an option group
// in a frame, a check box, OK (default) and Cancel (cancel) buttons.
class Form : public tk::Window {
 public:
  Form() : tk::Window("Form") {}
  tk::Ref<tk::Label> lblName;
  tk::Ref<tk::TextBox> txtName;
  tk::Ref<tk::TextBox> txtAmount;
  tk::Ref<tk::Frame> fraFreq;
  tk::Ref<tk::OptionButton> opt[3];
  tk::Ref<tk::CheckBox> chkFix;
  tk::Ref<tk::CommandButton> cmdOK;
  tk::Ref<tk::CommandButton> cmdCancel;
  std::vector<std::string> log;

 protected:
  void build() override {
    // clang-format off
    declare({.caption = "FORM", .at = {2, 10}, .size = {16, 50}});
    lblName = &put<tk::Label>({.name = "lblName", .at = {0, 1}, .size = {1, 6}, .tab = 0, .caption = "&Name:"});
    txtName = &put<tk::TextBox>({.name = "txtName", .at = {0, 8}, .size = {1, 20}, .tab = 1});
    txtAmount = &put<tk::TextBox>({.name = "txtAmount", .at = {1, 8}, .size = {1, 20}, .tab = 2});
    fraFreq = &put<tk::Frame>({.name = "fraFreq", .at = {3, 1}, .size = {5, 20}, .tab = 3, .caption = "&Frequency"});
    // clang-format on
    const char* caps[3] = {"Monthly", "Quarterly", "Annual"};
    for (int i = 0; i < 3; ++i) {
      // clang-format off
      opt[i] = &put<tk::OptionButton>({.name = "optFreq", .index = i + 1, .in = fraFreq, .at = {i, 1},
                                       .size = {1, 16}, .tab = 4 + i, .caption = caps[i], .value = i == 0});
      // clang-format on
      opt[i]->onLostFocus = [this, i] {
        log.push_back("lost opt" + std::to_string(i + 1) + " to " + tk::App::current().activeControl()->name());
      };
    }
    // clang-format off
    chkFix = &put<tk::CheckBox>({.name = "chkFix", .at = {9, 1}, .size = {1, 20}, .tab = 7, .caption = "F&ixed"});
    cmdOK = &put<tk::CommandButton>({.name = "cmdOK", .at = {11, 1}, .size = {3, 12}, .tab = 8, .caption = "&Okay",
                                     .isDefault = true});
    cmdCancel = &put<tk::CommandButton>({.name = "cmdCancel", .at = {11, 20}, .size = {3, 12}, .tab = 9,
                                         .caption = "&Cancel", .isCancel = true});
    // clang-format on
    cmdOK->onClick = [this] { log.push_back("ok"); };
    cmdCancel->onClick = [this] {
      log.push_back("cancel");
      hide();
    };
    txtName->onGotFocus = [this] { log.push_back("got txtName"); };
    txtName->onLostFocus = [this] { log.push_back("lost txtName to " + tk::App::current().activeControl()->name()); };
  }
};

struct WindowTest : ::testing::Test {
  Session s;
  Form form;
  void SetUp() override { form.show(); }
  std::string focused() const {
    auto* c = s.app.activeControl();
    return c ? c->name() + (c->index() >= 0 ? std::to_string(c->index()) : "") : "none";
  }
};

TEST_F(WindowTest, TabOrderSkipsHiddenDisabledAndUnselectedOptions) {
  EXPECT_EQ(focused(), "txtName");
  std::vector<std::string> order;
  for (int i = 0; i < 6; ++i) {
    s.key("Tab").run();
    order.push_back(focused());
  }
  EXPECT_EQ(order, (std::vector<std::string>{"txtAmount", "optFreq1", "chkFix", "cmdOK", "cmdCancel", "txtName"}));

  form.txtAmount->visible = false;
  form.chkFix->enabled = false;
  form.opt[1]->setValue(true);
  order.clear();
  for (int i = 0; i < 4; ++i) {
    s.key("Tab").run();
    order.push_back(focused());
  }
  EXPECT_EQ(order, (std::vector<std::string>{"optFreq2", "cmdOK", "cmdCancel", "txtName"}));
  s.key("Shift+Tab").run();
  EXPECT_EQ(focused(), "cmdCancel");
}

// Two controls given one tab number: the window refuses to be built, and
// names both, rather than leave their order to the sort.
TEST(WindowBuild, ATabNumberGivenTwiceIsRefused) {
  class TwiceTabbed : public tk::Window {
   public:
    TwiceTabbed() : tk::Window("TwiceTabbed") {}

   protected:
    void build() override {
      declare({.caption = "TWICE", .at = {2, 10}, .size = {8, 30}});
      put<tk::TextBox>({.name = "txtA", .at = {0, 1}, .size = {1, 10}, .tab = 1});
      put<tk::TextBox>({.name = "txtB", .at = {1, 1}, .size = {1, 10}, .tab = 2});
      put<tk::CheckBox>({.name = "chkC", .at = {2, 1}, .size = {1, 10}, .tab = 1, .caption = "C"});
    }
  };
  Session s;
  TwiceTabbed window;
  try {
    window.load();
    ADD_FAILURE() << "built";
  } catch (const std::logic_error& refused) {
    EXPECT_STREQ(refused.what(), "TwiceTabbed: tab 1 given to txtA and chkC");
  }
  EXPECT_FALSE(window.isLoaded());
}

TEST_F(WindowTest, ArrowsMoveWithinTheOptionGroupAndLostFocusSeesTheNewControl) {
  form.opt[0]->setFocus();
  form.log.clear();
  s.keys({"Down", "Down"}).run();
  EXPECT_EQ(focused(), "optFreq3");
  EXPECT_TRUE(form.opt[2]->value());
  EXPECT_FALSE(form.opt[0]->value());
  s.key("Tab").run();
  EXPECT_EQ(form.log,
            (std::vector<std::string>{"lost opt1 to optFreq", "lost opt2 to optFreq", "lost opt3 to chkFix"}));
}

TEST_F(WindowTest, LostFocusHandlerCanKeepTheFocusAndTheClickIsDropped) {
  // A field check that refuses to let go, as date fields do.
  form.txtName->onLostFocus = [this] { form.txtName->setFocus(); };
  int gotAmount = 0;
  form.txtAmount->onGotFocus = [&] { ++gotAmount; };
  s.click("cmdOK").key("Tab").run();
  EXPECT_EQ(focused(), "txtName");
  EXPECT_EQ(gotAmount, 0);
  EXPECT_TRUE(std::find(form.log.begin(), form.log.end(), "ok") == form.log.end());
}

TEST_F(WindowTest, EnterPressesTheDefaultButtonAndEscTheCancelButton) {
  s.type("abc").key("Enter").run();
  EXPECT_EQ(form.log.back(), "ok");
  EXPECT_EQ(form.txtName->text(), "abc");
  // A text box that swallows Enter keeps it from the default button.
  form.txtName->onKeyPress = [](int& ascii) {
    if (ascii == 13) ascii = 0;
  };
  form.log.clear();
  s.key("Enter").run();
  EXPECT_TRUE(form.log.empty());
  s.key("Esc").run();
  EXPECT_EQ(form.log.back(), "cancel");
  EXPECT_FALSE(form.isVisible());
}

TEST_F(WindowTest, KeyPressHandlerReplacesTheCharacter) {
  form.txtName->onKeyPress = [](int& ascii) {
    if (ascii >= 'a' && ascii <= 'z') ascii -= 32;
  };
  s.type("loan 1").run();
  EXPECT_EQ(form.txtName->text(), "LOAN 1");
}

// What a terminal sends for "Łukasz €" reaches the field as "Lukasz ": the
// letter the PC set lacks as its plain form, the euro sign refused with the
// bell, nothing put in its place.
TEST_F(WindowTest, ACharacterThePcSetLacksIsEnteredPlainOrRefusedWithTheBell) {
  tk::KeyDecoder decoder;
  decoder.feed("\xC5\x81ukasz \xE2\x82\xAC!", 0);
  while (auto e = decoder.next(1000)) s.backend.push(*e);
  const int beeps = s.beeps();
  s.run();
  EXPECT_EQ(form.txtName->text(), "Lukasz !");
  EXPECT_EQ(s.beeps(), beeps + 1);
}

TEST_F(WindowTest, TextBoxEditingKeysAndSelection) {
  form.txtName->setText("10000");
  form.txtName->select(0, 5);
  s.type("25").run();  // typing replaces the selection
  EXPECT_EQ(form.txtName->text(), "25");
  s.keys({"Home", "Delete", "End", "Backspace"}).type("9").run();
  EXPECT_EQ(form.txtName->text(), "9");
  form.txtName->setText("abcdef");
  form.txtName->setSelStart(1);
  s.keys({"Shift+Right", "Shift+Right"}).run();
  EXPECT_EQ(form.txtName->selStart(), 1);
  EXPECT_EQ(form.txtName->selLength(), 2);
  EXPECT_EQ(form.txtName->selText(), "bc");
}

TEST_F(WindowTest, ChangeFollowsEveryTextChangeIncludingTheProgramsOwn) {
  int changes = 0;
  form.txtAmount->onChange = [&] { ++changes; };
  form.txtAmount->setText("1.00");
  form.txtAmount->setText("1.00");  // the same text is no change
  form.txtAmount->setFocus();
  s.type("5").key("Backspace").run();
  EXPECT_EQ(changes, 3);
}

TEST_F(WindowTest, AccessKeysReachTheControlAfterALabelAndPressButtons) {
  form.txtAmount->setFocus();
  s.key("Alt+N").run();
  EXPECT_EQ(focused(), "txtName");
  s.key("Alt+F").run();  // a frame's caption leads into its group
  EXPECT_EQ(focused(), "optFreq1");
  s.key("Alt+I").run();
  EXPECT_EQ(form.chkFix->value(), 1);
  s.key("Alt+O").run();
  EXPECT_EQ(form.log.back(), "ok");
}

TEST_F(WindowTest, MouseClickFocusesSelectsAndToggles) {
  s.click("optFreq", 3).run();
  EXPECT_TRUE(form.opt[2]->value());
  EXPECT_EQ(focused(), "optFreq3");
  s.click("chkFix").click("chkFix").run();
  EXPECT_EQ(form.chkFix->value(), 0);  // the second click on the box toggles it back
}

TEST_F(WindowTest, DrawsCaptionFrameAndAccessKeyColour) {
  s.run();
  tk::Rect o = form.outerRect();
  EXPECT_EQ(o.row, 3);  // row 2 of the desktop, below the menu bar
  EXPECT_NE(s.row(o.row).find(" FORM "), std::string::npos);
  tk::Rect lbl = form.lblName->screenRect();
  EXPECT_EQ(s.text(lbl.row, lbl.col, 5), "Name:");
  EXPECT_EQ(s.cell(lbl.row, lbl.col).fg, 15);     // N, the access key
  EXPECT_EQ(s.cell(lbl.row, lbl.col + 1).fg, 0);  // a
}

TEST_F(WindowTest, ModalWindowReturnsWhenHiddenAndBlocksTheOthers) {
  Form dialog;
  bool returned = false;
  dialog.load();
  dialog.move(16, 0, 8, 40);  // below and left of the form
  // While the dialog is up a click on the form only beeps.
  s.click(form.outerRect().row + 2, form.outerRect().col + 45).key("Esc");
  dialog.showModal();
  returned = true;
  EXPECT_TRUE(returned);
  EXPECT_FALSE(dialog.isVisible());
  EXPECT_EQ(s.beeps(), 1);
  EXPECT_EQ(dialog.log.back(), "cancel");
}

// F6 goes round the modeless windows, the one furthest back first; the
// main window at the back and a window without fields are passed over.
TEST_F(WindowTest, F6BringsTheNextWindowToTheFrontInTurn) {
  struct Desk : tk::Window {
    Desk() : tk::Window("Desk") {}
    void build() override { declare({.caption = "DESK", .at = {0, 0}, .size = {24, 80}, .alwaysAtBack = true}); }
  } desk;
  struct Notice : tk::Window {
    Notice() : tk::Window("Notice") {}
    void build() override { declare({.caption = "NOTICE", .at = {20, 60}, .size = {3, 16}}); }
  } notice;
  Form second, third;
  desk.show();
  second.show();
  third.show();
  notice.show();
  ASSERT_EQ(s.app.activeWindow(), &third);
  second.txtAmount->setFocus();
  third.txtAmount->setFocus();
  std::vector<tk::Window*> seen;
  for (int i = 0; i < 4; ++i) {
    s.key("F6").run();
    seen.push_back(s.app.activeWindow());
  }
  EXPECT_EQ(seen, (std::vector<tk::Window*>{&form, &second, &third, &form}));
  EXPECT_EQ(s.app.windows().windows().back(), &form);  // in front, drawn over the others
  // Each comes back with the field it was left in, and typing goes there.
  s.key("F6").type("7").run();
  EXPECT_EQ(s.app.activeWindow(), &second);
  EXPECT_EQ(second.txtAmount->text(), "7");
  EXPECT_TRUE(form.txtAmount->text().empty());
  // A modal window keeps the keyboard.
  Form dialog;
  s.key("F6").then([&] { EXPECT_EQ(s.app.activeWindow(), &dialog); }).key("Esc");
  dialog.showModal();
  EXPECT_EQ(s.app.activeWindow(), &second);
}

TEST_F(WindowTest, ModalLoopWithoutInputFailsTheTestInsteadOfHanging) {
  Form dialog;
  EXPECT_THROW(dialog.showModal(), tk::ScriptExhausted);
}

TEST_F(WindowTest, UnloadCanBeCancelledAndReloadStartsFromTheDesign) {
  struct Guarded : Form {
    bool refuse = true;
    void onUnload(bool& cancel) override { cancel = refuse; }
  } g;
  g.show();
  g.txtName->setText("typed");
  EXPECT_FALSE(g.unload());
  EXPECT_TRUE(g.isLoaded());
  g.refuse = false;
  EXPECT_TRUE(g.unload());
  g.show();
  EXPECT_EQ(g.txtName->text(), "");
}

TEST_F(WindowTest, AnUnloadedWindowHoldsNoControlsToUse) {
  Form f;
  f.show();
  tk::TextBox* before = f.txtName;
  ASSERT_NE(before, nullptr);
  f.unload();
  // Every hold on a control goes with the unload: none can reach freed memory.
  EXPECT_FALSE(f.txtName);
  EXPECT_FALSE(f.opt[2]);
  EXPECT_EQ(static_cast<tk::CheckBox*>(f.chkFix), nullptr);
  EXPECT_THROW(f.txtName->setText("lost"), tk::ControlUnloaded);
  f.show();
  EXPECT_TRUE(f.txtName);
  EXPECT_EQ(f.txtName->text(), "");
  EXPECT_EQ(&f.txtName->window(), &f);
}

// Message and input boxes -----------------------------------------------------

TEST(MessageBox, ScriptedAnswersAreRecordedWithTitleTextAndButtons) {
  Session s;
  s.answer(tk::kNo);
  int r = tk::MsgBox("Overwrite?" + tk::NL + "Really?", tk::kYesNo + tk::kDefaultButton2, "FILE EXISTS");
  EXPECT_EQ(r, tk::kNo);
  ASSERT_EQ(s.boxes().size(), 1u);
  EXPECT_EQ(s.boxes()[0].request.title, "FILE EXISTS");
  EXPECT_EQ(s.boxes()[0].request.text, "Overwrite?\r\nReally?");
  EXPECT_EQ(s.boxes()[0].request.buttons, tk::kYesNo);
  EXPECT_EQ(s.boxes()[0].request.defaultButton, 2);
}

// A scripted answer is a button pressed: one the box does not show fails the
// test, so a box with the wrong buttons cannot pass unseen.
TEST(MessageBox, AScriptedAnswerMustBeOneOfTheBoxsButtons) {
  struct Case {
    int buttons, answer;
    bool fits;
  } cases[] = {
      {tk::kOkOnly, tk::kOk, true},       {tk::kOkOnly, tk::kYes, false},
      {tk::kOkOnly, tk::kCancel, false},  {tk::kOkCancel, tk::kCancel, true},
      {tk::kOkCancel, tk::kNo, false},    {tk::kYesNoCancel, tk::kCancel, true},
      {tk::kYesNoCancel, tk::kOk, false}, {tk::kYesNo, tk::kNo, true},
      {tk::kYesNo, tk::kCancel, false},   {tk::kRetryCancel, tk::kRetry, true},
      {tk::kRetryCancel, tk::kOk, false}, {tk::kYesNo + tk::kDefaultButton2, tk::kYes, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "buttons " << c.buttons << " answer " << c.answer);
    Session s;
    s.answer(c.answer);
    if (c.fits) {
      EXPECT_EQ(tk::MsgBox("Text", c.buttons, "T"), c.answer);
    } else {
      EXPECT_THROW(tk::MsgBox("Text", c.buttons, "T"), std::logic_error);
    }
  }
}

TEST(MessageBox, KeysChooseButtonsAndReturnTheirCodes) {
  struct Case {
    int buttons;
    std::vector<std::string_view> keys;
    int expected;
  } cases[] = {
      {tk::kOkOnly, {"Enter"}, tk::kOk},
      {tk::kOkOnly, {"Esc"}, tk::kOk},
      {tk::kOkCancel, {"Esc"}, tk::kCancel},
      {tk::kOkCancel, {"Right", "Enter"}, tk::kCancel},
      {tk::kYesNoCancel, {"n"}, tk::kNo},
      {tk::kYesNoCancel, {"Tab", "Tab", "Space"}, tk::kCancel},
      {tk::kYesNo, {"Esc", "y"}, tk::kYes},  // no Cancel: Esc does nothing
      {tk::kYesNo + tk::kDefaultButton2, {"Enter"}, tk::kNo},
      {tk::kRetryCancel, {"Alt+R"}, tk::kRetry},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "buttons " << c.buttons << " keys " << c.keys.size());
    Session s;
    for (auto k : c.keys) s.key(k);
    int got = 0;
    EXPECT_NO_THROW(got = tk::MsgBox("Text", c.buttons, "T"));
    EXPECT_EQ(got, c.expected);
    EXPECT_EQ(s.boxes().back().answer.answer, c.expected);
  }
}

TEST(MessageBox, ShowsEveryLineAndTheTitle) {
  Session s;
  std::vector<std::string> rows;
  s.then([&] {
     for (int r = 0; r < 25; ++r) rows.push_back(s.row(r));
   }).key("Enter");
  tk::MsgBox("first line" + tk::NL + "second & last", tk::kOkOnly, "ERROR");
  std::string all;
  for (auto& r : rows) all += r + "\n";
  EXPECT_NE(all.find(" ERROR "), std::string::npos) << all;
  EXPECT_NE(all.find("first line"), std::string::npos) << all;
  EXPECT_NE(all.find("second & last"), std::string::npos) << all;
  EXPECT_NE(all.find("[ OK ]"), std::string::npos) << all;
}

// A box's buttons stand in one row with the same blanks between each two
// of them, the row centred inside the frame (to within one cell), however
// wide the text makes the box.
TEST(MessageBox, ButtonsStandEvenlyInACentredRow) {
  struct Case {
    int buttons;
    std::vector<std::string> shown;
  } cases[] = {
      {tk::kOkOnly, {"[ OK ]"}},
      {tk::kOkCancel, {"[ OK ]", "[ Cancel ]"}},
      {tk::kYesNoCancel, {"[ Yes ]", "[ No ]", "[ Cancel ]"}},
      {tk::kYesNo, {"[ Yes ]", "[ No ]"}},
      {tk::kRetryCancel, {"[ Retry ]", "[ Cancel ]"}},
  };
  for (const Case& c : cases) {
    for (const std::string& text : {std::string("Text"), std::string("Is this okay?"), std::string(60, 'x')}) {
      SCOPED_TRACE(::testing::Message() << "buttons " << c.buttons << ", " << text.size() << " characters of text");
      Session s;
      std::string row, screen;
      s.then([&] {
         screen = s.screenText();
         for (int r = 0; r < tk::ScreenBuffer::kRows; ++r)
           if (s.backend.screen().rowText(r).find(c.shown[0]) != std::string::npos) row = s.backend.screen().rowText(r);
       }).key("Enter");
      tk::MsgBox(text, c.buttons, "TITLE");
      // The frame's sides on that row, and each button in turn between them.
      const std::size_t left = row.find('\xBA'), right = row.rfind('\xBA');
      ASSERT_NE(left, std::string::npos) << screen;
      std::vector<std::size_t> starts;
      std::size_t from = left;
      for (const std::string& button : c.shown) {
        starts.push_back(row.find(button, from));
        ASSERT_NE(starts.back(), std::string::npos) << button << "\n" << screen;
        from = starts.back() + button.size();
      }
      const std::size_t marginLeft = starts.front() - (left + 1);
      const std::size_t marginRight = right - from;
      EXPECT_LE(std::max(marginLeft, marginRight) - std::min(marginLeft, marginRight), 1u) << screen;
      std::vector<std::size_t> gaps;
      for (std::size_t i = 1; i < starts.size(); ++i)
        gaps.push_back(starts[i] - (starts[i - 1] + c.shown[i - 1].size()));
      for (std::size_t gap : gaps) {
        EXPECT_EQ(gap, gaps.front()) << screen;
        EXPECT_GE(gap, 2u) << screen;  // two buttons never read as one
      }
    }
  }
}

TEST(InputBox, EditsTheDefaultAnswerAndCancelGivesEmptyText) {
  Session s;
  s.type("3").key("Enter");
  EXPECT_EQ(tk::InputBox("Select:" + tk::NL + "1.  1st && 16th", "PAYMENT DUE DATES", "1"), "3");
  s.keys({"End"}).type("7").key("Enter");
  EXPECT_EQ(tk::InputBox("Select:", "T", "1"), "17");
  s.type("9").key("Esc");
  EXPECT_EQ(tk::InputBox("Select:", "T", "1"), "");
  s.answerInput("4");
  EXPECT_EQ(tk::InputBox("Select:", "T", "1"), "4");
  EXPECT_EQ(s.boxes().back().request.defaultText, "1");
  EXPECT_TRUE(s.boxes().back().request.isInput);
}

// Menus ------------------------------------------------------------------------

class MenuWindow : public tk::Window {
 public:
  MenuWindow() : tk::Window("Main") {}
  std::vector<std::string> chosen;

 protected:
  void build() override {
    row = 0;
    height = 24;
    width = 80;
    alwaysAtBack = true;
    menuBar = std::make_unique<tk::MenuItem>("", "");
    auto& file = menuBar->add("mnuFile", " &File ");
    file.add("mnuOpen", "&Open...").onClick = [this] { chosen.push_back("open"); };
    file.add("mnuSave", "&Save").onClick = [this] { chosen.push_back("save"); };
    file.add("mnuSep", "-");
    auto& exit = file.add("mnuExit", "E&xit");
    exit.add("mnuExitYes", "&Yes").onClick = [this] { chosen.push_back("yes"); };
    exit.add("mnuExitNo", "&No");
    menuBar->add("mnuAmort", " Amorti&zation ").onClick = [this] { chosen.push_back("amort"); };
  }
};

TEST(Menu, KeyboardOpensChoosesAndSkipsDisabledItems) {
  Session s;
  MenuWindow w;
  w.show();
  w.menuBar->find("mnuSave")->enabled = false;
  s.keys({"Alt+F", "s", "Esc", "Esc"}).run();  // a disabled item cannot be chosen
  EXPECT_TRUE(w.chosen.empty());
  s.keys({"Alt+F", "o"}).run();
  s.keys({"F10", "Enter", "Down", "Down", "Enter"}).run();  // Down skips nothing: Save is greyed, still highlighted
  s.keys({"Alt+F", "x", "y"}).run();                        // a sub-menu of a sub-menu
  s.keys({"Alt+Z"}).run();                                  // a command title without drop-down
  EXPECT_EQ(w.chosen, (std::vector<std::string>{"open", "yes", "amort"}));
  EXPECT_FALSE(s.app.menuOpen());
}

TEST(Menu, DrawsTheBarAndDropDownWithGreyedItems) {
  Session s;
  MenuWindow w;
  w.show();
  w.menuBar->find("mnuSave")->enabled = false;
  s.key("Alt+F").run();
  EXPECT_EQ(s.row(0), "  File  Amortization");
  EXPECT_EQ(s.row(2).substr(0, 11), "│ Open...");
  EXPECT_EQ(s.cell(3, 2).fg, 8);   // Save, disabled
  EXPECT_EQ(s.cell(2, 2).fg, 15);  // O, the access key of the highlighted item
  s.click(0, 2).run();             // clicking the open title closes it
  EXPECT_FALSE(s.app.menuOpen());
  s.click(0, 2).click(2, 4).run();  // open and choose with the mouse
  EXPECT_EQ(w.chosen, (std::vector<std::string>{"open"}));
}

}  // namespace

namespace {

TEST_F(WindowTest, TextScreenTakesTheWholeScreenWhileWindowsAreHidden) {
  s.app.hideAll();
  tk::TextScreen& t = s.app.beginTextScreen();
  t.colour(7, 1);
  t.clear();
  t.locate(24, 1);
  t.write("[MORE] press a key");
  int key = 0, arrow = 0;
  s.type("x").key("Down");
  key = t.waitKey();
  arrow = t.waitKey();
  EXPECT_EQ(key, 'x');
  EXPECT_EQ(arrow, 256 + tk::key::Down);
  EXPECT_EQ(s.row(23), "[MORE] press a key");
  EXPECT_EQ(s.cell(0, 0).bg, tk::kBlue);
  EXPECT_FALSE(form.isVisible());
  s.app.endTextScreen();
  s.app.showAll();
  s.run();
  EXPECT_TRUE(form.isVisible());
  EXPECT_NE(s.row(form.outerRect().row).find(" FORM "), std::string::npos);
}

}  // namespace
