// Start-up, the menu, the Display toggle and the ways out of the program.
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "charset/cp437.h"
#include "loan/calendar.h"
#include "shell/start_words.h"
#include "shell_fixture.h"
#include "tests/support/scratch_dir.h"
#include "windows/entry/amort_window.h"
#include "windows/files/preferences_window.h"
#include "windows/shared/print_destination.h"

namespace {

const std::string kRule = "────────────────────────────────────────────────";

TEST_F(ShellTest, WelcomeComesAfterTheLogoAndBeforeThePreferences) {
  Put("QRLPREFS.INI", "Acme Lending\r\n9.50\r\n 2 \r\n 0 \r\n 1 \r\n 0 \r\n");
  State().commandLine = "";
  bool logoDrawn = false, prefsRead = true;
  const std::string top = cp437::FromUtf8("╔════════════════════╗");
  s.backend.onPresent = [&](const tk::ScreenBuffer& screen) {
    if (s.boxes().empty() && screen.rowText(6).substr(29, 22) == top) logoDrawn = true;
  };
  s.then([&] { prefsRead = State().defaults.companyName == "Acme Lending"; }).key("Enter");
  main.load();
  s.run();
  EXPECT_TRUE(logoDrawn);
  EXPECT_FALSE(prefsRead);
  ASSERT_EQ(s.boxes().size(), 1u);
  const auto& box = s.boxes()[0].request;
  EXPECT_EQ(box.title, "WELCOME TO THE VORLAMI");
  EXPECT_EQ(box.buttons, tk::kOkOnly);
  std::string rule = cp437::FromUtf8(kRule);
  EXPECT_EQ(box.text,
            "    Use a mouse to click on Menu choices, or\r\n"
            "  press the Alt key to access the Main menu bar\r\n" +
                rule +
                "\r\n"
                "For Help or information press ALT-H at Main Menu\r\n" +
                rule +
                "\r\n"
                "For `reversed' LCD screens restart program using\r\n"
                "`LCD' switch (ie: QUARLO LCD) to improve display\r\n" +
                rule + "\r\n");
  EXPECT_EQ(State().defaults.companyName, "Acme Lending");
  EXPECT_EQ(State().defaults.defaultFrequency, 2);
}

TEST_F(ShellTest, DrawsTheMenuBarCaptionAndLogoFrame) {
  Start();
  EXPECT_EQ(s.row(0), "  File  Amortization  Loan Calculator  Help  Truth in Lending  Payment Plan");
  EXPECT_NE(s.row(1).find("═ VORLAMI ═"), std::string::npos);
  const std::vector<std::string> frame = {"╔════════════════════╗", "║  █   █ ████ ████   ║", "║   █ █  █  █ ███    ║",
                                          "║    █   ████ █  █   ║", "║                    ║", "║ █    ██  █   █ ███ ║",
                                          "║ █   ████ ██ ██  █  ║", "║ ███ █  █ █ █ █ ███ ║", "║────────────────────║",
                                          "║    Version 2.0     ║", "║────────────────────║", "╚════════════════════╝"};
  for (int i = 0; i < static_cast<int>(frame.size()); ++i) {
    SCOPED_TRACE(i);
    // Inner row 4, column 28: screen row 2 + 4, column 1 + 28.
    EXPECT_EQ(s.text(6 + i, 29, 22), frame[i]);
  }
  EXPECT_EQ(s.cell(6, 29).fg, tk::kYellow);
  EXPECT_EQ(s.cell(6, 29).bg, tk::kBlue);
  EXPECT_EQ(State().dueDays.pairIndex, 1);
}

// The menu follows the windows however they open and close, with nothing
// run by hand: each case loads or unloads them.
TEST_F(ShellTest, MenuEnablingFollowsTheWindowFlags) {
  Start();
  struct Case {
    bool entry, calc;
  } cases[] = {{false, false}, {true, false}, {false, true}, {true, true}, {false, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "entry " << c.entry << " calc " << c.calc);
    for (auto [window, open] : {std::pair<tk::Window*, bool>{&Amort(), c.entry}, {&Lncalc(), c.calc}}) {
      if (open)
        window->load();
      else
        window->unload();
    }
    ASSERT_EQ(State().entryWindowOpen(), c.entry);
    ASSERT_EQ(State().calculatorOpen(), c.calc);
    EXPECT_EQ(Item("mnuAmort").enabled, !c.entry);
    EXPECT_EQ(Item("mnuFileSave").enabled, c.entry);
    EXPECT_EQ(Item("mnuFileSaveAs").enabled, c.entry);
    EXPECT_EQ(Item("mnuFilePrint").enabled, c.entry);
    EXPECT_EQ(Item("mnuCalc").enabled, !c.calc);
    EXPECT_EQ(Item("mnuPlan").enabled, c.entry);  // the plan of the loan on the entry window
    EXPECT_TRUE(Item("mnuFileOpen").enabled);
  }
}

// Payment Plan (Alt+M) opens the window of the loan on the entry window,
// as F8 from the entry window does; with no entry window it is greyed.
TEST_F(ShellTest, PaymentPlanOpensThePlanOfTheEntrysLoan) {
  Start();
  s.key("Alt+M").run();
  EXPECT_FALSE(program.Payplan.isLoaded());
  std::string caption;
  s.keys({"Alt+Z", "Alt+M"}).then([&] { caption = s.app.activeWindow()->caption; }).key("Esc").run();
  EXPECT_EQ(caption, "Payment Plan");
  EXPECT_EQ(s.app.activeWindow(), &Amort());
  s.key("F8").then([&] { caption = s.app.activeWindow()->caption + " again"; }).key("Esc").run();
  EXPECT_EQ(caption, "Payment Plan again");
}

TEST_F(ShellTest, FileMenuShowsItsCaptionsWithSaveAndPrintGreyed) {
  Start();
  s.key("Alt+F").run();
  std::vector<std::string> items;
  for (int r = 2; r <= 10; ++r) items.push_back(s.text(r, 2, 15));
  EXPECT_EQ(items, (std::vector<std::string>{"Open...        ", "Save           ", "Save As...     ", "Print...       ",
                                             "───────────────", "Mono Display   ", "Preferences..  ", "───────────────",
                                             "Exit          ►"}));
  EXPECT_EQ(s.cell(3, 2).fg, 8);  // Save
  EXPECT_EQ(s.cell(5, 2).fg, 8);  // Print
  EXPECT_NE(s.cell(7, 2).fg, 8);  // Display
}

// The Help menu and the Exit sub-menu as the user sees them.
TEST_F(ShellTest, HelpMenuAndExitSubMenuShowTheirCaptions) {
  Start();
  struct Case {
    std::vector<std::string_view> keys;
    int firstRow, col, width;
    std::vector<std::string> rows;
  } cases[] = {
      {{"Alt+H"},
       2,
       39,
       19,
       {"Contents           ", "Program Overview   ", "───────────────────", "Amortization Info  ",
        "Loan Calc Info     ", "Program Preferences"}},
      {{"Alt+F", "x"}, 11, 20, 3, {"Yes", "No "}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rows.front());
    for (auto k : c.keys) s.key(k);
    s.run();
    std::vector<std::string> shown;
    for (int i = 0; i < static_cast<int>(c.rows.size()); ++i) shown.push_back(s.text(c.firstRow + i, c.col, c.width));
    EXPECT_EQ(shown, c.rows) << s.screenText();
    s.keys({"Esc", "Esc", "Esc"}).run();
    EXPECT_FALSE(s.app.menuOpen());
  }
}

TEST_F(ShellTest, DisplayToggleSwitchesSchemeAndCaption) {
  Start();
  EXPECT_FALSE(main.monoDisplay);
  EXPECT_EQ(Item("mnuFileDisplay").caption, "Mono &Display");
  s.keys({"Alt+F", "d"}).run();
  EXPECT_TRUE(main.monoDisplay);
  EXPECT_EQ(Item("mnuFileDisplay").caption, "Color &Display");
  EXPECT_EQ(s.app.appearance(tk::kThreeD), 0);
  EXPECT_EQ(s.app.appearance(tk::kDesktopBack), 0);
  EXPECT_TRUE(main.isVisible());
  EXPECT_EQ(s.text(15, 29, 22), "║    Version 2.0     ║");  // repainted
  s.keys({"Alt+F", "d"}).run();
  EXPECT_FALSE(main.monoDisplay);
  EXPECT_EQ(Item("mnuFileDisplay").caption, "Mono &Display");
  EXPECT_EQ(s.app.appearance(tk::kDesktopBack), 1);
  EXPECT_EQ(s.app.appearance(tk::kThreeD), 1);
}

TEST_F(ShellTest, AMonochromeDisplayStartsInTheMonoScheme) {
  s.backend.colour = false;
  Start();
  EXPECT_TRUE(main.monoDisplay);
  EXPECT_EQ(Item("mnuFileDisplay").caption, "Color &Display");
}

TEST_F(ShellTest, LcdWordSetsItsColoursAndDisablesDisplay) {
  Start("  lcd");
  EXPECT_EQ(main.bg, tk::kDarkGrey);
  EXPECT_EQ(s.cell(3, 10).bg, tk::kDarkGrey);
  EXPECT_FALSE(Item("mnuFileDisplay").enabled);
  EXPECT_EQ(s.app.appearance(tk::kMenuBack), 6);
  EXPECT_EQ(s.app.appearance(tk::kMenuFore), 0);
  EXPECT_EQ(s.app.appearance(tk::kActiveBorderBack), 1);
  EXPECT_EQ(s.app.appearance(tk::kActiveBorderFore), 7);
  EXPECT_EQ(s.app.appearance(tk::kWindowShadow), 0);
  EXPECT_EQ(s.app.appearance(tk::kDesktopBack), 8);
  EXPECT_EQ(s.cell(0, 10).bg, 6);  // the menu bar
}

TEST(LcdWord, OnlyTheBareWordInAnyCaseCounts) {
  struct Case {
    const char* line;
    bool lcd;
  } cases[] = {{"LCD", true},   {"lcd", true},    {"   Lcd", true}, {"LCD ", false},
               {"/LCD", false}, {"LCD X", false}, {"", false},      {"LCDX", false}};
  for (const Case& c : cases) EXPECT_EQ(quarlo::IsLcdCommandLine(c.line), c.lcd) << '"' << c.line << '"';
}

// The words after the program's name: the LCD word and a loan data file,
// in either order; every other word names a file (two are refused by the
// program before it starts).
TEST(StartWords, TheLcdWordAndTheLoanFilesStandApart) {
  using Words = std::vector<std::string>;
  struct Case {
    Words words;
    const char* lcdWord;
    Words loanFiles;
  } cases[] = {
      {{}, "", {}},
      {{"  lcd"}, "  lcd", {}},
      {{"LOAN1.qrl"}, "", {"LOAN1.qrl"}},
      {{"LCD", "dir/LOAN1.qrl"}, "LCD", {"dir/LOAN1.qrl"}},
      {{"LOAN1.qrl", "lcd"}, "lcd", {"LOAN1.qrl"}},
      {{"lcd "}, "", {"lcd "}},  // not the bare word: a file of that name
      {{"A.qrl", "", "B.qrl"}, "", {"A.qrl", "B.qrl"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.words));
    const quarlo::StartWords start = quarlo::ReadStartWords(c.words);
    EXPECT_EQ(start.lcdWord, c.lcdWord);
    EXPECT_EQ(start.loanFiles, c.loanFiles);
  }
}

// A loan data file named at the start opens on the entry window once the
// welcome is answered, as File, Open reads it, and Save keeps to it; one
// that cannot be read gives the file's own box, and no window opens.
class StartFileTest : public ScratchDir {
 protected:
  StartFileTest() : ScratchDir("quarlo-start-", Current::Enter) {}
};

TEST_F(StartFileTest, ALoanFileNamedAtTheStartOpensOnTheEntryWindow) {
  Put("LOAN1.QRL",
      "Name\r\n500.00\r\n9.00\r\n24\r\n 1 \r\n 1 \r\n03/06/1996\r\n0.00\r\n 0 \r\n 1 \r\n0\r\n02/06/1996\r\n 0 \r\n");
  std::filesystem::create_directory(PathOf("sub"));
  struct Case {
    const char* named;
    std::string path;   // the file read, as messages and Save name it
    const char* title;  // of the file's box, or nullptr for none
  } cases[] = {
      {"LOAN1.QRL", PathOf("LOAN1.QRL"), nullptr},
      {"sub/../LOAN1.QRL", PathOf("LOAN1.QRL"), nullptr},
      {"MISSING.QRL", PathOf("MISSING.QRL"), "File not found"},
      {"sub", PathOf("sub"), "Path/File access error"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.named);
    tk::Session session;
    quarlo::Program started("lcd", c.named);
    session.answer(tk::kOk);  // the welcome
    if (c.title) session.answer(tk::kOk);
    started.main.load();
    session.run();
    const quarlo::ProgramState& state = started.state();
    EXPECT_TRUE(state.LcdScheme());
    if (!c.title) {
      EXPECT_EQ(session.boxes().size(), 1u);
      EXPECT_TRUE(state.entryWindowOpen());
      EXPECT_TRUE(started.Amort.isVisible());
      EXPECT_EQ(started.Amort.txtAmount->text(), "500.00");
      EXPECT_EQ(state.currentFileSpec, dir.string() + "|LOAN1.QRL");
      EXPECT_EQ(state.lastFileSpec, c.path);
      EXPECT_FALSE(state.unsavedInput);
      EXPECT_FALSE(started.main.menuBar->find("mnuAmort")->enabled);
    } else {
      ASSERT_EQ(session.boxes().size(), 2u);
      EXPECT_EQ(session.boxes()[1].request.title, c.title);
      EXPECT_EQ(session.boxes()[1].request.text, "Unable to open file " + c.path);
      EXPECT_FALSE(state.entryWindowOpen());
      EXPECT_FALSE(started.Amort.isLoaded());
      EXPECT_TRUE(state.currentFileSpec.empty());
    }
  }
}

TEST_F(ShellTest, ExitYesEndsAtOnceWithNothingOpen) {
  Start();
  const int flushes = s.backend.flushes;
  s.keys({"Alt+F", "x", "y"}).run();
  EXPECT_FALSE(main.isLoaded());
  EXPECT_TRUE(s.app.inTextScreen());
  EXPECT_TRUE(main.monoDisplay);
  EXPECT_EQ(s.cell(12, 40).bg, 0);
  EXPECT_EQ(s.row(12), "");
  // The cleared screen is drawn, never sent: the terminal is given back next.
  EXPECT_EQ(s.backend.flushes, flushes);
}

// Ctrl+C is the user asking to leave: the exit's save prompt, never a loss.
TEST_F(ShellTest, CtrlCRunsTheExitWithItsSavePrompt) {
  Start();
  State().unsavedInput = true;
  s.answer(tk::kCancel).keys({"Alt+F", "Ctrl+C"}).run();  // also from an open menu
  ASSERT_EQ(s.boxes().size(), 2u);
  EXPECT_EQ(s.boxes().back().request.title, "CAUTION");
  EXPECT_TRUE(main.isVisible());
  // Refused with the bell while a box waits for its answer.
  int beeps = s.beeps();
  s.then([&] { tk::MsgBox("x"); }).key("Ctrl+C").key("Enter").run();
  EXPECT_EQ(s.beeps(), beeps + 1);
  EXPECT_TRUE(main.isVisible());
  s.answer(tk::kNo).key("Ctrl+C").run();
  EXPECT_FALSE(main.isLoaded());
}

TEST_F(ShellTest, ExitNoDoesNothing) {
  Start();
  s.keys({"Alt+F", "x", "n"}).run();
  EXPECT_TRUE(main.isVisible());
  EXPECT_FALSE(s.app.menuOpen());
}

TEST_F(ShellTest, ExitWithUnsavedInputAsksFirst) {
  struct Case {
    int answer;
    bool ends;
  } cases[] = {{tk::kCancel, false}, {tk::kYes, false}, {tk::kNo, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.answer);
    if (!main.isLoaded()) {
      s.answer(tk::kOk);
      main.load();
    }
    State().unsavedInput = true;
    std::size_t before = s.boxes().size();
    // Yes runs Save As, which without an entry window says it cannot.
    if (c.answer == tk::kYes)
      s.answer(c.answer).answer(tk::kOk);
    else
      s.answer(c.answer);
    s.keys({"Alt+F", "x", "y"}).run();
    ASSERT_EQ(s.boxes().size(), before + (c.answer == tk::kYes ? 2 : 1));
    const auto& box = s.boxes()[before].request;
    EXPECT_EQ(box.title, "CAUTION");
    EXPECT_EQ(box.text, "You have not saved your current input.\r\nDo you want to do so now?");
    EXPECT_EQ(box.buttons, tk::kYesNoCancel);
    if (c.answer == tk::kYes) {
      EXPECT_EQ(s.boxes().back().request.title, "UNABLE TO PROCEED");
    }
    EXPECT_EQ(!main.isLoaded(), c.ends);
    if (c.ends) {
      EXPECT_FALSE(State().unsavedInput);
    }
  }
}

TEST_F(ShellTest, PrintWithoutTheEntryWindowExplainsWithABeep) {
  Start();
  int beeps = s.beeps();
  s.answer(tk::kOk).keys({"Alt+F", "p"}).run();
  // Print is greyed while the entry window is closed; the command itself
  // still refuses when reached.
  EXPECT_EQ(s.boxes().size(), 1u);
  main.mnuFilePrint_Click();
  ASSERT_EQ(s.boxes().size(), 2u);
  EXPECT_EQ(s.beeps(), beeps + 1);
  EXPECT_EQ(s.boxes().back().request.title, "UNABLE TO PROCEED");
  EXPECT_EQ(s.boxes().back().request.text,
            "Only the Amortization Schedule can be printed.\r\n"
            "Please open it from the menu bar and select File | Print again.");
}

// File, Preferences: the window over the main one, modal, on the defaults in
// force; a save changes them for what opens next.
TEST_F(ShellTest, FilePreferencesShowsThePreferencesModally) {
  Start();
  quarlo::PreferencesWindow& prefs = Prefs();
  prefs.unload();
  State().defaults = {"Acme", "8.00", 2, 0, 1, 0};
  bool modal = false, menuOpened = true;
  std::string shownName, focus;
  s.keys({"Alt+F", "r"})
      .then([&] {
        modal = prefs.isVisible() && prefs.modal() && s.app.activeWindow() == &prefs;
        shownName = prefs.txtName->text();
      })
      .key("Alt+F")  // inside it, the frequencies
      .then([&] {
        menuOpened = s.app.menuOpen();
        focus = s.app.activeControl()->name();
      })
      .keys({"Alt+N"})
      .type("Bright Loans")
      .key("Alt+S")
      .run();
  EXPECT_TRUE(modal);
  EXPECT_EQ(shownName, "Acme");
  EXPECT_FALSE(menuOpened);
  EXPECT_EQ(focus, "optFreq");
  EXPECT_FALSE(prefs.isLoaded());
  EXPECT_EQ(State().defaults, (ProgramDefaults{"Bright Loans", "8.00", 2, 0, 1, 0}));
  // None was read at start-up: the save is the user's own file.
  EXPECT_EQ(Get("config/quarlo/QRLPREFS.INI"), "Bright Loans\r\n8.00\r\n 2 \r\n 0 \r\n 1 \r\n 0 \r\n");

  // Opened again it shows the saved defaults; the menu bar works again after it.
  s.keys({"Alt+F", "r"}).then([&] { shownName = prefs.txtName->text(); }).key("Esc").key("Alt+F").run();
  EXPECT_EQ(shownName, "Bright Loans");
  EXPECT_TRUE(s.app.menuOpen());
}

// The current directory's file comes first, else the user's own; File,
// Preferences saves back to the file the defaults came from and leaves the
// other one alone.
const std::string kHerePrefs = "Here Lending\r\n7.00\r\n 1 \r\n 0 \r\n 1 \r\n 0 \r\n";
const std::string kOwnPrefs = "Own Lending\r\n6.00\r\n 4 \r\n 0 \r\n 1 \r\n 0 \r\n";

TEST_F(ShellTest, PreferencesOfTheCurrentDirectoryComeFirstAndAreSavedBack) {
  std::filesystem::create_directories(PathOf("config/quarlo"));
  Put("config/quarlo/QRLPREFS.INI", kOwnPrefs);
  Put("QRLPREFS.INI", kHerePrefs);
  Prefs().unload();
  Start();
  EXPECT_EQ(State().defaults.companyName, "Here Lending");
  s.keys({"Alt+F", "r", "Alt+N"}).type("Saved").key("Alt+S").run();
  EXPECT_EQ(Get("QRLPREFS.INI"), "Saved\r\n7.00\r\n 1 \r\n 0 \r\n 1 \r\n 0 \r\n");
  EXPECT_EQ(Get("config/quarlo/QRLPREFS.INI"), kOwnPrefs);
}

TEST_F(ShellTest, WithoutPreferencesHereTheUsersOwnAreReadAndSavedBack) {
  std::filesystem::create_directories(PathOf("config/quarlo"));
  Put("config/quarlo/QRLPREFS.INI", kOwnPrefs);
  Prefs().unload();
  Start();
  EXPECT_EQ(State().defaults.companyName, "Own Lending");
  EXPECT_EQ(State().defaults.defaultFrequency, 4);
  s.keys({"Alt+F", "r", "Alt+N"}).type("Saved").key("Alt+S").run();
  EXPECT_EQ(Get("config/quarlo/QRLPREFS.INI"), "Saved\r\n6.00\r\n 4 \r\n 0 \r\n 1 \r\n 0 \r\n");
  EXPECT_EQ(NamesHeld(), std::vector<std::string>{"config"});
}

}  // namespace

namespace {

// File, Print with the entry window open: the Okay step runs at once, with
// the printer chosen in the destination dialog whatever was chosen before.
TEST_F(ShellTest, PrintRunsTheOkayStepWithThePrinterChosen) {
  OnAFixedDay();
  Start();
  s.key("Alt+Z").run();
  quarlo::AmortWindow& amort = Amort();
  ASSERT_TRUE(amort.isVisible());
  EXPECT_FALSE(Item("mnuAmort").enabled);
  EXPECT_TRUE(Item("mnuFilePrint").enabled);
  amort.txtAmount->setText("10000");
  amort.txtRate->setText("12");
  amort.txtTerm->setText("12");
  Prtwhere().optScreen->setValue(true);  // the screen, the time before
  bool printerChosen = false;
  s.keys({"Alt+F", "p"}).then([&] { printerChosen = Prtwhere().optPrinter->value(); }).key("Esc").run();
  EXPECT_TRUE(printerChosen);
  EXPECT_FALSE(amort.PrintRequested());
  EXPECT_EQ(amort.txtPymt->text(), "888.49");  // the Okay step ran
  EXPECT_EQ(s.app.activeControl(), amort.txtName);
  // Asked again while Okay has the focus: it still runs.
  amort.comOK->setFocus();
  printerChosen = false;
  s.keys({"Alt+F", "p"}).then([&] { printerChosen = Prtwhere().isVisible(); }).key("Esc").run();
  EXPECT_TRUE(printerChosen);
}

// A closing the user cancels leaves the window open, and the menu with it:
// at the close box, and after Quit when leaving a field on the way out
// changed it again (the closing asks once more).
TEST_F(ShellTest, ACancelledClosingKeepsTheMenuOfAnOpenWindow) {
  Start();
  s.key("Alt+Z").run();
  Amort().txtAmount->setText("1000");
  s.answer(tk::kCancel).click(1, 5).run();  // the close box
  EXPECT_TRUE(Amort().isVisible());
  EXPECT_FALSE(Item("mnuAmort").enabled);
  Amort().txtAmount->setFocus();
  Amort().txtAmount->setText("2000");
  s.answer(tk::kNo).answer(tk::kCancel);
  Amort().comQuit->userClick();  // the focus still in the amount
  s.run();
  ASSERT_EQ(s.boxes().size(), 4u);  // the welcome, the close box's question, Quit's two
  EXPECT_EQ(s.boxes()[3].request.text, "You have not saved your current input.  Do you want to do so now?");
  EXPECT_EQ(Amort().txtAmount->text(), "2000.00");
  EXPECT_TRUE(Amort().isVisible());
  EXPECT_FALSE(Item("mnuAmort").enabled);
  EXPECT_TRUE(Item("mnuFileSave").enabled);
  EXPECT_TRUE(Item("mnuFilePrint").enabled);
}

TEST_F(ShellTest, ExitClosesTheEntryWindowAndTheMenuFollowsItsClosing) {
  Start();
  s.key("Alt+Z").run();
  s.key("Alt+Q").run();  // Quit
  EXPECT_FALSE(Amort().isLoaded());
  EXPECT_TRUE(Item("mnuAmort").enabled);
  EXPECT_FALSE(Item("mnuFileSave").enabled);
  s.key("Alt+Z").run();
  s.keys({"Alt+F", "x", "y"}).run();
  EXPECT_FALSE(Amort().isLoaded());
  EXPECT_FALSE(main.isLoaded());
}

}  // namespace

namespace {

// SIGTERM or SIGHUP (the terminal closed) while the entry holds unsaved
// input: nothing can be asked, so the fields go to a recovery file first.
TEST_F(ShellTest, EndedFromOutsideTheUnsavedEntryIsKeptInARecoveryFile) {
  OnAFixedDay();
  Start();
  s.key("Alt+Z").run();
  Amort().txtAmount->setText("7777.00");
  s.backend.push(tk::InputEvent::Ended(15));
  try {
    s.run();
    FAIL() << "the program went on";
  } catch (const tk::EndedFromOutside& end) {
    EXPECT_EQ(end.signal, 15);
    const std::string prefix = "quarlo: the input not yet saved is kept in ";
    ASSERT_EQ(end.farewell.rfind(prefix, 0), 0u) << end.farewell;
    const std::string file = end.farewell.substr(prefix.size());
    EXPECT_NE(Get(file).find("\r\n7777.00\r\n"), std::string::npos);
  }
}

TEST_F(ShellTest, EndedFromOutsideWithNothingUnsavedKeepsNothing) {
  Start();
  s.backend.push(tk::InputEvent::Ended(1));
  try {
    s.run();
    FAIL() << "the program went on";
  } catch (const tk::EndedFromOutside& end) {
    EXPECT_EQ(end.farewell, "");
  }
}

// A program ended and gone, the next one starting: what the screen calls
// on F1, Ctrl+C or an ending from outside is the new program's, never the
// old one's (a monkey run once met the old help key behind the welcome).
TEST(ProgramLifetime, TheScreenCallsNothingOfAProgramThatIsGone) {
  tk::Session s;
  {
    quarlo::Program first;
    s.answer(tk::kOk);
    first.main.load();
    s.run();
  }
  s.keys({"F1", "Ctrl+C"});
  s.backend.push(tk::InputEvent::Ended(15));
  try {
    s.run();
    FAIL() << "the ending went unnoticed";
  } catch (const tk::EndedFromOutside& end) {
    EXPECT_EQ(end.farewell, "");
  }
}

}  // namespace
