// The preferences window: what it shows, how the fields are walked, the
// two checks of a special frequency, and what Save, Reset Values and Cancel
// do to the file and to the program's defaults.
//
// Golden file: tests/windows/files/golden/QRLPREFS.INI holds the bytes the
// window saves in SaveWritesTheSixLinesAsTyped. After a deliberate change of
// layout refresh it by running
//   QUARLO_UPDATE_GOLDEN=1 ./files_window_tests --gtest_filter='*SixLines*'
// in the build folder (tests/windows/files), and read the diff before committing.
#include <filesystem>
#include <string>
#include <vector>

#include "prefs_fixture.h"
#include "tests/support/golden.h"

namespace {

// Asked when the focus leaves a special frequency for another field. The wording matches the
// question of a save, but the lines break in other places and there is no blank line, so an exact
// comparison shows which of the two checks raised the box.
const std::string kLeavingQuestion =
    "Bi-weekly and Semi-monthly payment schedules REQUIRE\r\n"
    "that interest be calculated using exact number of days.\r\n"
    "Do you want to reset the calculation method to 'Exact\r\n"
    "Days' now?";

// Asked by Save. Keep it apart from the question above: the line breaks are part of what the tests
// compare.
const std::string kSavingQuestion =
    "Bi-weekly and Semi-monthly payment schedules\r\n"
    "REQUIRE that interest be calculated using exact\r\n"
    "number of days.\r\n\r\n"
    "Do you want to reset the calculation method to\r\n"
    "'Exact Days' now?";

// Compares the whole window, frame included, with a drawing of it: screen rows 1 to 22, 73 cells
// from column 3. Moving a control by one cell fails the rows it touches and names them.
TEST_F(PrefsTest, DrawsItsControlsWhereTheTableSays) {
  std::vector<std::string> rows;
  // Queued steps run inside Show, so the screen is read while the window still stands there; after
  // Esc it would be gone. The lambda holds rows by reference, which works because Show returns
  // before rows goes out of scope.
  s.then([&] {
     for (int r = 1; r <= 22; ++r) rows.push_back(s.text(r, 3, 73));
   }).key("Esc");
  Show();
  const std::vector<std::string> expected = {
      "╔[■]════════════════ Program Preferences (defaults) ════════════════════╗",
      "║   Company/Lender's Name:                                              ║",
      "║                                                                       ║",
      "║                     Default Interest Rate:0.00                        ║",
      "║                                                                       ║",
      "║  ┌─Frequency of Payments:─────────┐ ┌─Defaults for Other Options:──┐  ║",
      "║  │        (•) Monthly             │ │                              │  ║",
      "║  │        ( ) Quarterly           │ │ [ ] Fixed Principal Payments │  ║",
      "║  │        ( ) Semi-Annual         │ │     (Use periodic pymt as a  │  ║",
      "║  │        ( ) Annual              │ │     'fixed' principal pymt)  │  ║",
      "║  │        ... Special ...         │ │ [X] Full Payout on Last Pymt │  ║",
      "║  │        ( ) Bi-Weekly           │ │     (Adjust last scheduled   │  ║",
      "║  │        ( ) Semi-Monthly        │ │     pymt for full payout)    │  ║",
      "║  └────────────────────────────────┘ └──────────────────────────────┘  ║",
      "║  Calculate interest using: (•) Equal 30 day months  ( ) Exact days    ║",
      "║                                                                       ║",
      "║                                                                       ║",
      "║     *** NOTE: All defaults may be overridden on entry screens ***     ║",
      "║  ┌──────────────┐          ┌──────────────┐         ┌──────────────┐  ║",
      "║  │     Save     │          │ Reset Values │         │    Cancel    │  ║",
      "║  └──────────────┘          └──────────────┘         └──────────────┘  ║",
      "╚═══════════════════════════════════════════════════════════════════════╝"};
  // Stops the test if the counts differ, since the loop below indexes both vectors by the same
  // number.
  ASSERT_EQ(rows.size(), expected.size());
  for (std::size_t i = 0; i < rows.size(); ++i) EXPECT_EQ(rows[i], expected[i]) << "screen row " << i + 1;
}

TEST_F(PrefsTest, ColoursOfTheWindowAndItsLabels) {
  struct Case {
    const char* what;
    // ScreenRow and ScreenCol turn these into screen cells by adding 2 and 4. The rate field's 2,
    // 50 is screen row 4, column 54, a blank cell to the right of "0.00", so the field's colours
    // are tested beyond its text too.
    int row, col;  // inside the window, as the table places them
    int fg, bg;
  } cases[] = {
      {"window", 1, 0, tk::kBlack, tk::kCyan},
      {"name label", 0, 5, tk::kBlack, tk::kCyan},
      {"name field", 0, 30, tk::kBlack, tk::kWhite},
      {"rate field", 2, 50, tk::kBlack, tk::kWhite},
      {"Monthly", 5, 15, tk::kBlack, tk::kCyan},
      {"... Special ...", 9, 13, tk::kBlue, tk::kCyan},
      {"Bi-Weekly", 10, 16, tk::kBlue, tk::kCyan},
      {"Semi-Monthly", 11, 16, tk::kBlue, tk::kCyan},
      {"fixed principal note", 7, 45, tk::kDarkGrey, tk::kCyan},
      {"full payout note", 10, 45, tk::kDarkGrey, tk::kCyan},
      {"method label", 13, 4, tk::kBlue, tk::kCyan},
      {"Exact days", 13, 58, tk::kBlue, tk::kCyan},
      {"note line", 16, 10, tk::kRed, tk::kCyan},
  };
  std::vector<tk::Cell> cells;
  s.then([&] {
     for (const Case& c : cases) cells.push_back(s.cell(ScreenRow(c.row), ScreenCol(c.col)));
   }).key("Esc");
  Show();
  // Guards the indexing below: cells holds one entry per case only if the queued step ran to its
  // end.
  ASSERT_EQ(cells.size(), std::size(cases));
  for (std::size_t i = 0; i < cells.size(); ++i) {
    SCOPED_TRACE(cases[i].what);
    EXPECT_EQ(cells[i].fg, cases[i].fg);
    EXPECT_EQ(cells[i].bg, cases[i].bg);
  }
}

// The window starts from the defaults in force, never from a file of its own.
TEST_F(PrefsTest, OpensOnTheDefaultsInForceWithoutTheirBlanks) {
  // One window object is opened three times. The defaults are replaced before each opening, so a
  // window that kept its fields from the round before would fail. In the last case 9 and 4 fall
  // back to 1 and 0 while the valid items between them stay, which shows that items are mended one
  // by one.
  struct Case {
    const char* what;
    ProgramDefaults defaults;
    quarlo::PreferenceFields shown;
  } cases[] = {
      {"no preferences file: the built-in defaults", {}, {"", "0.00", 1, 0, 1, 0}},
      {"read from a file", {"  Acme Lending ", " 9.50 ", 6, 1, 0, 1}, {"Acme Lending", "9.50", 6, 1, 0, 1}},
      {"out of range", {"A", "1", 9, 1, 1, 4}, {"A", "1", 1, 1, 1, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    State().defaults = c.defaults;
    quarlo::PreferenceFields shown;
    std::string focus;
    s.then([&] {
       shown = w.Fields();
       focus = Focused();
     }).key("Esc");
    Show();
    EXPECT_EQ(shown, c.shown);
    EXPECT_EQ(focus, "txtName");
    // What the window shows is a mended copy. The blanks and the numbers out of range are still in
    // the program's defaults after Esc.
    EXPECT_EQ(State().defaults, c.defaults);
    EXPECT_FALSE(w.isLoaded());
  }
  // Three openings left the directory empty, so merely looking at the preferences creates no file.
  EXPECT_TRUE(NamesHeld().empty());
}

// A group of options is a single stop, at its selected option: optFreq(1) and optCalc(0) under the
// built-in defaults.
TEST_F(PrefsTest, TabWalksTheFieldsDownTheTable) {
  std::vector<std::string> order;
  s.then([&] { order.push_back(Focused()); });
  // There are nine stops, so the ninth Tab has to come round to txtName. Focus is noted after each
  // key, when the handlers for leaving one field and entering the next have run.
  for (int i = 0; i < 9; ++i) s.key("Tab").then([&] { order.push_back(Focused()); });
  s.key("Esc");
  Show();
  EXPECT_EQ(order, (std::vector<std::string>{"txtName", "txtRate", "optFreq(1)", "chkFix", "chkBalDue", "optCalc(0)",
                                             "cmdSave", "cmdReset", "cmdCancel", "txtName"}));
  // The walk leaves both the rate and the frequency, the two fields with a check. A rate of 0.00
  // and monthly payments pass without a box.
  EXPECT_TRUE(s.boxes().empty());
}

TEST_F(PrefsTest, AccessKeysReachTheirFields) {
  struct Case {
    const char* key;
    const char* focus;
    int fixedPrincipal, fullPayout;  // a check box's key also ticks it
  } cases[] = {
      {"Alt+N", "txtName", 0, 1},    {"Alt+R", "txtRate", 0, 1}, {"Alt+F", "optFreq(1)", 0, 1},
      {"Alt+P", "chkFix", 0, 1},     {"Alt+I", "chkFix", 1, 1},  {"Alt+U", "chkBalDue", 0, 0},
      {"Alt+C", "optCalc(0)", 0, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    std::string focus;
    quarlo::PreferenceFields fields;
    // The Tab moves the focus to the rate first, so Alt+N has to bring it back to the name.
    s.key("Tab")
        .key(c.key)
        .then([&] {
          focus = Focused();
          fields = w.Fields();
        })
        .key("Esc");
    Show();
    EXPECT_EQ(focus, c.focus);
    EXPECT_EQ(fields.fixedPrincipal, c.fixedPrincipal);
    EXPECT_EQ(fields.fullPayout, c.fullPayout);
  }
  EXPECT_TRUE(s.boxes().empty());
}

TEST_F(PrefsTest, TextFieldsSelectTheirWholeTextOnEntry) {
  State().defaults = {"Acme", "7.25", 1, 0, 1, 0};
  // No selection has a length of -1, so a step that did not run cannot pass for one that measured.
  // The name's step also yields -1 if the selection starts anywhere but at the first character.
  int nameSelected = -1, rateSelected = -1;
  std::string rateAfterTyping;
  s.key("Tab")
      .then([&] { rateSelected = w.txtRate->selLength(); })
      .type("8")
      .then([&] { rateAfterTyping = w.txtRate->text(); })
      .key("Alt+N")
      .then([&] { nameSelected = w.txtName->selStart() == 0 ? w.txtName->selLength() : -1; })
      .key("Esc");
  Show();
  // Four characters are the whole of "7.25", as they are of "Acme" below.
  EXPECT_EQ(rateSelected, 4);
  EXPECT_EQ(rateAfterTyping, "8");  // the typing replaced the selection
  EXPECT_EQ(nameSelected, 4);
}

TEST_F(PrefsTest, LeavingTheRateShowsItInTwoDecimals) {
  struct Case {
    const char* typed;
    const char* shown;
  } cases[] = {{"9.5", "9.50"}, {"abc", "0.00"}, {"12.345", "12.35"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    std::string shown;
    // The first Tab selects the old "0.00", so the typing replaces it. The second Tab leaves the
    // field, and that is when the text is rewritten: "12.345" becomes "12.35". Esc drops the
    // change, so the next case starts from "0.00" again.
    s.key("Tab").type(c.typed).key("Tab").then([&] { shown = w.txtRate->text(); }).key("Esc");
    Show();
    EXPECT_EQ(shown, c.shown);
  }
  EXPECT_TRUE(s.boxes().empty());
}

// A number too large for any rate would be shown as some other number; the
// field keeps what was typed and takes the focus back.
TEST_F(PrefsTest, ARateBeyondAnyNumberIsAnOverflowToMend) {
  std::string focus, text;
  int selected = -1;
  // The answer is queued ahead of the Tab that raises the box. The refused text comes back
  // selected, so the "7" replaces all of it and the last Tab can leave with "7.00".
  s.answer(tk::kOk)
      .key("Tab")
      .type("1e999")
      .key("Tab")
      .then([&] {
        focus = Focused();
        text = w.txtRate->text();
        selected = w.txtRate->selLength();
      })
      .type("7")
      .key("Tab")
      .then([&] { text += "|" + w.txtRate->text(); })
      .key("Esc");
  Show();
  // One box in all: the mended rate must not raise a second one. The check also has to stand
  // before boxes()[0] is read.
  ASSERT_EQ(s.boxes().size(), 1u);
  EXPECT_EQ(s.boxes()[0].request.text, "Overflow");
  EXPECT_EQ(s.boxes()[0].request.title, "ERROR");
  EXPECT_EQ(s.boxes()[0].request.buttons, tk::kOkOnly);
  EXPECT_EQ(s.beeps(), 1);
  EXPECT_EQ(focus, "txtRate");
  // Both readings in one string: the text kept after the refusal, then the text after the mending.
  EXPECT_EQ(text, "1e999|7.00");
  // The length of "1e999", so the whole refused text is selected.
  EXPECT_EQ(selected, 5);
}

TEST_F(PrefsTest, EnterMovesOnAsTheFieldTableSays) {
  // Semi-monthly with exact days: no question stands in the way.
  State().defaults = {"Acme", "9.50", 6, 0, 1, 1};
  // An index of -1 stands for a control that is not one of a group, as in Focused. Enter enters a
  // group at its selected option, here optFreq(6) and optCalc(1).
  struct Case {
    const char* from;
    int index;
    const char* to;
  } cases[] = {
      {"txtName", -1, "txtRate"},  {"txtRate", -1, "optFreq(6)"},   {"optFreq", 6, "chkFix"},
      {"chkFix", -1, "chkBalDue"}, {"chkBalDue", -1, "optCalc(1)"}, {"optCalc", 1, "cmdSave"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.from);
    std::string focus;
    quarlo::PreferenceFields fields;
    // Focus is set directly, so each row tests one step of Enter and does not depend on the steps
    // before it.
    s.then([&] { w.find(c.from, c.index)->setFocus(); })
        .key("Enter")
        .then([&] {
          focus = Focused();
          fields = w.Fields();
        })
        .key("Esc");
    Show();
    EXPECT_EQ(focus, c.to);
    // Enter changes no field and presses no button.
    EXPECT_EQ(fields, (quarlo::PreferenceFields{"Acme", "9.50", 6, 0, 1, 1}));
  }
  EXPECT_TRUE(s.boxes().empty());
  EXPECT_TRUE(NamesHeld().empty());
}

// Yes switches to exact days and goes on to chkFix, even when Shift+Tab was pressed. No changes
// nothing and puts the focus back on the frequency chosen.
TEST_F(PrefsTest, LeavingASpecialFrequencyForTheOtherFieldsAsksAboutTheMethod) {
  struct Case {
    const char* leaving;
    int answer;
    const char* focus;
    int method;
  } cases[] = {
      {"Tab", tk::kYes, "chkFix", 1},          {"Tab", tk::kNo, "optFreq(5)", 0}, {"Shift+Tab", tk::kYes, "chkFix", 1},
      {"Shift+Tab", tk::kNo, "optFreq(5)", 0}, {"Enter", tk::kYes, "chkFix", 1},  {"Enter", tk::kNo, "optFreq(5)", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.leaving << " answered " << c.answer);
    // The session adds up boxes and beeps over all the cases, so each round compares with the
    // counts it started from.
    std::size_t boxesBefore = s.boxes().size();
    int beepsBefore = s.beeps();
    // Starts as true so that the check below fails if the step never runs. Four Downs lead from
    // option 1 through 2, 3 and 4 to 5, and none of them may ask.
    bool askedOnTheWay = true;
    std::string focus;
    int method = -1;
    // Alt+F reaches Monthly; the arrows walk to Bi-Weekly without a word.
    s.keys({"Alt+F", "Down", "Down", "Down", "Down"})
        .then([&] { askedOnTheWay = s.boxes().size() != boxesBefore; })
        .answer(c.answer)
        .key(c.leaving)
        .then([&] {
          focus = Focused();
          method = w.Fields().method;
        })
        .key("Esc");
    Show();
    EXPECT_FALSE(askedOnTheWay);
    // Exactly one more box. After a No the frequency still conflicts with the method, yet the Esc
    // that follows must not ask again.
    ASSERT_EQ(s.boxes().size(), boxesBefore + 1);
    const auto& box = s.boxes().back().request;
    EXPECT_EQ(box.text, kLeavingQuestion);
    EXPECT_EQ(box.title, "CONFLICTING OPTIONS");
    EXPECT_EQ(box.buttons, tk::kYesNo);
    // Button 1 is Yes here, unlike the question of Reset Values, where No is the default.
    EXPECT_EQ(box.defaultButton, 1);
    EXPECT_EQ(s.beeps(), beepsBefore + 1);
    EXPECT_EQ(focus, c.focus);
    EXPECT_EQ(method, c.method);
  }
}

// The question belongs to leaving the group for a field other than the method, with a special
// frequency and 30-day months. Each case lacks one part of that: the focus stays in the group,
// goes to the method itself, leaves a frequency of whole months, or exact days are already set.
TEST_F(PrefsTest, TheFrequencyCheckAsksOnlyWhenItMust) {
  struct Case {
    const char* what;
    ProgramDefaults defaults;
    std::vector<std::string_view> keys;
  } cases[] = {
      {"arrows through every frequency", {}, {"Alt+F", "Down", "Down", "Down", "Down", "Down", "Up", "Down"}},
      {"on to the method options", {}, {"Alt+F", "Up", "Alt+C"}},  // from Semi-Monthly
      {"a frequency of whole months", {}, {"Alt+F", "Down", "Tab"}},
      {"exact days already", {"", "0.00", 5, 0, 1, 1}, {"Alt+F", "Down", "Tab", "Shift+Tab", "Shift+Tab"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    State().defaults = c.defaults;
    // In the last case Down goes from 5 to 6, then the group is left forwards, entered again and
    // left backwards, so both ways out are tried with exact days.
    for (std::string_view k : c.keys) s.key(k);
    s.key("Esc");
    Show();
    EXPECT_TRUE(s.boxes().empty());
    // No case may ask, so the totals of the session must stay at zero and need no count from
    // before.
    EXPECT_EQ(s.beeps(), 0);
  }
}

// Defaults of an older file may pair semi-monthly with 30-day months; the
// window opens on them with the frequency never visited.
TEST_F(PrefsTest, SavingASpecialFrequencyWithThirtyDayMonthsAsksFirst) {
  struct Case {
    int answer;
    bool saved;
  } cases[] = {{tk::kNo, false}, {tk::kYes, true}};
  // No has to come first: its check for an empty directory would fail once the Yes case had
  // written a file.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.answer);
    const ProgramDefaults before{"Acme", "9.50", 6, 0, 1, 0};
    State().defaults = before;
    std::size_t boxesBefore = s.boxes().size();
    bool stillOpen = false;
    std::string focus;
    s.answer(c.answer).key("Alt+S").then([&] {
      // After a successful save the window is closed, so the focus is looked up only while it is
      // still visible.
      stillOpen = w.isVisible();
      focus = stillOpen ? Focused() : "";
    });
    // A save closes the window by itself; after No it stays open and the script has to close it,
    // or Show would not return.
    if (!c.saved) s.key("Esc");
    Show();
    ASSERT_EQ(s.boxes().size(), boxesBefore + 1);
    EXPECT_EQ(s.boxes().back().request.text, kSavingQuestion);
    EXPECT_EQ(s.boxes().back().request.title, "CONFLICTING OPTIONS");
    EXPECT_EQ(s.boxes().back().request.buttons, tk::kYesNo);
    EXPECT_EQ(stillOpen, !c.saved);
    if (c.saved) {
      // No file was read: the save is the user's own preferences file.
      EXPECT_EQ(golden::ReadBytes(UserPreferencesPath()).value_or(""), "Acme\r\n9.50\r\n 6 \r\n 0 \r\n 1 \r\n 1 \r\n");
      // Yes does two things in one go: the method changes from 0 to 1 and the save carries on,
      // without a second Alt+S.
      EXPECT_EQ(State().defaults, (ProgramDefaults{"Acme", "9.50", 6, 0, 1, 1}));
    } else {
      // The focus goes to the frequency, the field to change if exact days are not wanted, and
      // neither the file nor the defaults are touched.
      EXPECT_EQ(focus, "optFreq(6)");
      EXPECT_TRUE(NamesHeld().empty());
      EXPECT_EQ(State().defaults, before);
    }
  }
}

TEST_F(PrefsTest, SaveWritesTheSixLinesAsTypedAndUsesTheTextsTrimmed) {
  // The local name does not hide the namespace of golden::ReadBytes below, because a name in front
  // of :: is looked up only among namespaces and types.
  const std::filesystem::path golden = std::filesystem::path(QUARLO_GOLDEN_DIR) / "QRLPREFS.INI";
  // Name with its blanks, rate rewritten, Semi-Monthly (Yes: exact days),
  // fixed principal on, full payout off.
  s.type("  Acme Lending ")
      .key("Tab")
      .type("9.5")
      .key("Tab")
      .keys({"Down", "Down", "Down", "Down", "Down"})
      .answer(tk::kYes)
      .key("Tab")
      .keys({"Space", "Tab", "Space"})
      .click("cmdSave");
  Show();
  EXPECT_FALSE(w.isLoaded());
  // With no preferences file anywhere, the save makes the user's own.
  const std::string saved = golden::ReadBytes(UserPreferencesPath()).value_or("");
  // Traced from the built-in 1, 0, 1, 0: five Downs give 6, Space ticks fixed principal to 1,
  // Space clears full payout to 0, and Yes sets the method to 1. The name has lost its blanks
  // here, while the file keeps them.
  EXPECT_EQ(State().defaults, (ProgramDefaults{"Acme Lending", "9.50", 6, 1, 0, 1}));
  // Only the user's own folder appears; no preferences file is put into the current directory
  // itself.
  EXPECT_EQ(NamesHeld(), std::vector<std::string>{"config"});
  EXPECT_TRUE(golden::MatchesGolden(golden, saved));
  // The golden copy must be the layout of the file, so a refresh cannot
  // quietly bless a changed one.
  EXPECT_EQ(golden::ReadBytes(golden), "  Acme Lending \r\n9.50\r\n 6 \r\n 1 \r\n 0 \r\n 1 \r\n");

  // Opened again, the window shows the new defaults without the blanks.
  quarlo::PreferenceFields shown;
  // The file still holds the name with its blanks; the window takes the trimmed name from the
  // defaults in force.
  s.then([&] { shown = w.Fields(); }).key("Esc");
  Show();
  EXPECT_EQ(shown, (quarlo::PreferenceFields{"Acme Lending", "9.50", 6, 1, 0, 1}));
}

// What follows the six lines (values of a later program) is the file's, not
// the window's: a save keeps it as it stands.
TEST_F(PrefsTest, SaveKeepsTheValuesAfterTheSixLines) {
  // The byte 0x82 is not valid UTF-8 on its own. A save that decoded the tail and wrote it anew,
  // instead of copying its bytes, would show in the comparison.
  Put(prefsFile, "Acme\r\n9.50\r\n 2 \r\n 0 \r\n 1 \r\n 0 \r\n[values 4]\r\nlater-one=Caf\x82\r\n");
  // Reading the file matters, not just the values it gives: the save then goes back to this file,
  // where a program that has read none saves to the user's own.
  State().defaults = ReadPreferences(prefsFile);
  s.key("Tab").type("7").key("Tab").click("cmdSave");
  Show();
  EXPECT_FALSE(w.isLoaded());
  // Only the rate line differs from what was put there: "7" became "7.00" when Tab left the field.
  EXPECT_EQ(Get(prefsFile), "Acme\r\n7.00\r\n 2 \r\n 0 \r\n 1 \r\n 0 \r\n[values 4]\r\nlater-one=Caf\x82\r\n");
  EXPECT_EQ(State().defaults, (ProgramDefaults{"Acme", "7.00", 2, 0, 1, 0}));
  EXPECT_EQ(NamesHeld(), std::vector<std::string>{prefsFile});
}

TEST_F(PrefsTest, ResetValuesAsksWithNoAsTheDefaultAndWritesNothing) {
  const std::string file = "Acme\r\n9.50\r\n 5 \r\n 1 \r\n 0 \r\n 1 \r\n";
  const ProgramDefaults before{"Acme", "9.50", 5, 1, 0, 1};
  struct Case {
    // The box is answered by a real key rather than a queued answer, so that Enter proves which
    // button is the default.
    const char* answer;  // the key that answers the box
    quarlo::PreferenceFields shown;
  } cases[] = {
      {"Enter", {"Other", "9.50", 5, 1, 0, 1}},  // No, the default
      {"y", {"", "0.00", 1, 0, 1, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.answer);
    Put(prefsFile, file);
    State().defaults = before;
    std::size_t boxesBefore = s.boxes().size();
    quarlo::PreferenceFields shown;
    std::string focus;
    // The typed name tells the two outcomes apart: No keeps "Other" in the field, Yes empties it
    // along with the other fields.
    s.type("Other")
        .click("cmdReset")
        .key(c.answer)
        .then([&] {
          shown = w.Fields();
          focus = Focused();
        })
        .click("cmdCancel");
    Show();
    ASSERT_EQ(s.boxes().size(), boxesBefore + 1);
    const auto& box = s.boxes().back().request;
    EXPECT_EQ(box.text, "Do you really want to reset ALL defaults\r\nto the original program settings?");
    EXPECT_EQ(box.title, "PLEASE CONFIRM ACTION");
    EXPECT_EQ(box.buttons, tk::kYesNo);
    EXPECT_EQ(box.defaultButton, 2);
    EXPECT_EQ(shown, c.shown);
    EXPECT_EQ(focus, "txtName");
    // Cancel afterwards: nothing reached the file or the defaults.
    EXPECT_FALSE(w.isLoaded());
    // Even after Yes the built-in values were in the window's fields alone, so Cancel still gives
    // them up.
    EXPECT_EQ(Get(prefsFile), file);
    EXPECT_EQ(State().defaults, before);
  }
}

TEST_F(PrefsTest, CancelEscapeAndTheCloseBoxSaveNothing) {
  const std::string file = "Acme\r\n9.50\r\n 2 \r\n 0 \r\n 1 \r\n 0 \r\n";
  const ProgramDefaults before{"Acme", "9.50", 2, 0, 1, 0};
  struct Case {
    const char* what;
    // Takes the session as a parameter because the table's lambdas capture nothing.
    std::function<void(tk::Session&)> close;
  } cases[] = {
      {"Esc in a text field", [](tk::Session& s) { s.key("Esc"); }},
      {"Esc on an option",
       [](tk::Session& s) {
         s.keys({"Alt+F", "Esc"});
       }},
      {"Cancel clicked", [](tk::Session& s) { s.click("cmdCancel"); }},
      {"Cancel from the keyboard",
       [](tk::Session& s) {
         // The script below stops in the rate field. One Shift+Tab goes to the name, the next
         // wraps round to Cancel, the last stop, and Space presses it.
         s.keys({"Shift+Tab", "Shift+Tab", "Space"});
       }},
      {"the close box", [](tk::Session& s) { s.click(1, 5); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Put(prefsFile, file);
    State().defaults = before;
    // Both texts are changed before closing, so anything saved by mistake would differ from the
    // file and the defaults.
    s.type("Other").key("Tab").type("12");
    c.close(s);
    Show();
    EXPECT_FALSE(w.isLoaded());
    EXPECT_EQ(Get(prefsFile), file);
    EXPECT_EQ(State().defaults, before);
  }
  // Changed fields are dropped without a question, whichever way the window is closed.
  EXPECT_TRUE(s.boxes().empty());
}

// The old file stays whole and the defaults as they were; the window closes.
TEST_F(PrefsTest, AFailedSaveSaysWhyAndKeepsTheOldFileAndDefaults) {
  const std::string file = "Acme\r\n9.50\r\n 2 \r\n 0 \r\n 1 \r\n 0 \r\n";
  const ProgramDefaults before{"Acme", "9.50", 2, 0, 1, 0};
  struct Case {
    const char* what;
    bool directory;  // a directory stands where the user's own file goes
    std::string name;
    const char* description;
  } cases[] = {
      {"a name too long to read back", false, std::string(5000, 'A'), "Overflow"},
      {"a directory of the file's name", true, "Other", "Path/File access error"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Clears what the round before left, since the names in the directory are compared exactly
    // below. Removing a path that does not exist is no error, so the first round passes here too.
    std::filesystem::remove_all(PathOf(prefsFile));
    std::filesystem::remove_all(PathOf("config"));
    // A directory at the very path of the file makes the write itself fail, whereas the long name
    // is refused for its length.
    if (c.directory)
      std::filesystem::create_directories(UserPreferencesPath());
    else
      Put(prefsFile, file);
    State().defaults = before;
    std::size_t boxesBefore = s.boxes().size();
    int beepsBefore = s.beeps();
    // The name is set directly, which spares typing 5000 characters, and it is set inside the
    // script because the window fills its fields when it opens.
    s.answer(tk::kOk).then([&] { w.txtName->setText(c.name); }).key("Alt+S");
    Show();
    ASSERT_EQ(s.boxes().size(), boxesBefore + 1);
    const auto& box = s.boxes().back().request;
    EXPECT_EQ(box.text, c.description);
    EXPECT_EQ(box.title, "Error During Save");
    EXPECT_EQ(box.buttons, tk::kOkOnly);
    EXPECT_EQ(s.beeps(), beepsBefore + 1);
    // The window closes although the save failed, so the script needs no Esc.
    EXPECT_FALSE(w.isLoaded());
    EXPECT_EQ(State().defaults, before);
    // No temporary file left.
    EXPECT_EQ(NamesHeld(), std::vector<std::string>{c.directory ? "config" : prefsFile});
    if (c.directory)
      EXPECT_TRUE(std::filesystem::is_directory(UserPreferencesPath()));
    else
      EXPECT_EQ(Get(prefsFile), file);
  }
}

}  // namespace
