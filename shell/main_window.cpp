#include "shell/main_window.h"

#include "files/preferences.h"
#include "files/preferences_location.h"
#include "shell/program.h"
#include "toolkit/toolkit.h"
#include "windows/help/open_help_viewer.h"
#include "windows/shared/form_helpers.h"

namespace quarlo {
namespace {

const std::string kRule(48, static_cast<char>(tk::box::kH));

std::string WelcomeText() {
  const std::string& NL = tk::NL;
  return "    Use a mouse to click on Menu choices, or" + NL + "  press the Alt key to access the Main menu bar" + NL +
         kRule + NL + "For Help or information press ALT-H at Main Menu" + NL + kRule + NL +
         "For `reversed' LCD screens restart program using" + NL + "`LCD' switch (ie: QUARLO LCD) to improve display" +
         NL + kRule + NL;
}

// The logo frame: box characters of the PC set around the large letters.
std::string Repeat(int ch, int n) { return std::string(n, static_cast<char>(ch)); }

}  // namespace

// Large letters of full blocks (code 219) and blanks; "#" marks a block.
const char* const kLogoRows[7] = {
    "  #   # #### ####   ", "   # #  #  # ###    ", "    #   #### #  #   ", "                    ",
    " #    ##  #   # ### ", " #   #### ## ##  #  ", " ### #  # # # # ### ",
};

Quarlo::Quarlo(Program& program) : tk::Window("Quarlo"), program_(program) {}

Quarlo::~Quarlo() {
  program_.state().menu = {};
  // The running screen outlives the program: nothing it calls may reach
  // the program's windows once they are gone.
  if (tk::App::exists()) {
    tk::SetQuitHandler(nullptr);
    tk::SetHelpHandler(nullptr);
    tk::SetEndHandler(nullptr);
  }
}

void Quarlo::build() {
  // The program ends through File, Exit only, so the frame has no close box.
  // clang-format off
  declare({.caption = "VORLAMI", .at = {0, 0}, .size = {25, 80}, .bg = tk::kBlue, .fg = tk::kYellow,
           .controlBox = false, .alwaysAtBack = true});
  // clang-format on

  menuBar = std::make_unique<tk::MenuItem>("", "");
  MainMenuItems& items = program_.state().menu;
  FileCommands& commands = program_.fileCommands;
  tk::MenuItem& file = menuBar->add("mnuFile", " &File ");
  file.add("mnuFileOpen", "&Open...").onClick = [&commands] { commands.FileOpenCommand(); };
  items.mnuFileSave = &file.add("mnuFileSave", "&Save");
  items.mnuFileSave->onClick = [&commands] { commands.FileSaveCommand(); };
  items.mnuFileSaveAs = &file.add("mnuFileSaveAs", "Save &As...");
  items.mnuFileSaveAs->onClick = [&commands] { commands.FileSaveAsCommand(); };
  items.mnuFilePrint = &file.add("mnuFilePrint", "&Print...");
  items.mnuFilePrint->onClick = [this] { mnuFilePrint_Click(); };
  file.add("mnuFileSep1", "-");
  items.mnuFileDisplay = &file.add("mnuFileDisplay", "&Display");
  items.mnuFileDisplay->onClick = [this] { mnuFileDisplay_Click(); };
  file.add("mnuFilePref", "P&references..").onClick = [this] { mnuFilePref_Click(); };
  file.add("mnuFileSep2", "-");
  tk::MenuItem& exit = file.add("mnuFileExit", "E&xit");
  exit.add("mnuFileExitYes", "&Yes").onClick = [this] { mnuFileExitYes_Click(); };
  exit.add("mnuFileExitNo", "&No");  // closing the menu is all it does
  items.mnuAmort = &menuBar->add("mnuAmort", " Amorti&zation ");
  items.mnuAmort->onClick = [this] { mnuAmort_Click(); };
  items.mnuCalc = &menuBar->add("mnuCalc", " &Loan Calculator ");
  items.mnuCalc->onClick = [this] { mnuCalc_Click(); };
  tk::MenuItem& help = menuBar->add("mnuHelp", " &Help ");
  help.add("mnuHelpCont", "&Contents").onClick = [this] { OpenHelpTopic("Contents"); };
  help.add("mnuHelpInfo", "Program &Overview").onClick = [this] { OpenHelpTopic("General Information"); };
  help.add("mnuSep", "-");
  help.add("mnuHelpAmort", "&Amortization Info").onClick = [this] { OpenHelpTopic("Amortization Schedule"); };
  help.add("mnuHelpCalc", "&Loan Calc Info").onClick = [this] { OpenHelpTopic("Loan Calculator"); };
  help.add("mnuHelpPrefs", "Program &Preferences").onClick = [this] { OpenHelpTopic("Program Preferences"); };
}

void Quarlo::onLoad() {
  ProgramState& s = program_.state();
  s.entryWindowOpen = false;
  s.calculatorOpen = false;
  // A display without colours counts as a monochrome adapter.
  s.monoDisplay = !tk::HasColour();
  SetDisplayMode("loading");
  if (s.LcdScheme()) {
    // Reversed liquid-crystal screens: bright access keys, no shadows, a
    // grey desktop and a brown menu bar.
    tk::SetAppearance(tk::kAccessKeyColour, tk::kWhite);
    tk::SetAppearance(tk::kActiveBorderBack, tk::kBlue);
    tk::SetAppearance(tk::kActiveBorderFore, tk::kLightGrey);
    tk::SetAppearance(tk::kWindowShadow, 0);
    tk::SetAppearance(tk::kDesktopBack, tk::kDarkGrey);
    tk::SetAppearance(tk::kMenuBack, tk::kBrown);
    tk::SetAppearance(tk::kMenuFore, tk::kBlack);
    bg = tk::kDarkGrey;
    s.menu.mnuFileDisplay->enabled = false;
  }
  // Shown at once, so the logo is drawn before the welcome message.
  show();
  refresh();
  s.unsavedInput = false;
  s.currentFileSpec.clear();
  tk::MsgBox(WelcomeText(), tk::kOkOnly, "WELCOME TO THE VORLAMI");
  // Read after the welcome, so a slow disk never holds up the first screen.
  // The current directory's file, else the user's own (files/preferences_location.h).
  s.defaults = files::ReadFoundPreferences(files::ProcessPreferencesPlaces());
  s.dueDays.pairIndex = 1;
  UpdateWindowMenus(s);
  // Ctrl+C asks to leave, as File, Exit, Yes does: unsaved input is offered for saving.
  tk::SetQuitHandler([this] { mnuFileExitYes_Click(); });
  // F1: help on the window or dialog in front.
  tk::SetHelpHandler([this] { OpenContextHelp(program_.frmHelpMain, program_.state().lastFileSpec); });
  // Ended from outside (the terminal closed, a shutdown): nobody can be
  // asked, so the entry not yet saved is kept in a file of its own.
  tk::SetEndHandler([this](int) -> std::string { return program_.Amort.SaveRecoveryFile().value_or(""); });
  // A loan data file named on the command line, once the program stands
  // as File, Open finds it.
  if (!program_.startLoanFile.empty()) program_.fileCommands.OpenNamedLoanFile(program_.startLoanFile);
}

void Quarlo::SetDisplayMode(const std::string& mode) {
  ProgramState& s = program_.state();
  if (mode == "quitting")
    s.monoDisplay = true;
  else if (mode != "loading")
    s.monoDisplay = !s.monoDisplay;
  // Hidden and shown again, so the whole screen is drawn anew.
  tk::HideAll();
  tk::SetAppearance(tk::kDesktopBack, s.monoDisplay ? tk::kBlack : tk::kBlue);
  tk::SetAppearance(tk::kDesktopFore, tk::kLightGrey);
  tk::SetAppearance(tk::kDesktopPattern, ' ');
  tk::SetAppearance(tk::kThreeD, s.monoDisplay ? 0 : 1);
  // The caption names the scheme the toggle switches to.
  if (tk::MenuItem* m = s.menu.mnuFileDisplay) m->caption = s.monoDisplay ? "Color &Display" : "Mono &Display";
  cls();
  if (mode != "quitting") tk::ShowAll();
}

void Quarlo::onPaint() {
  // The logo frame, printed in the window's colours from row 4, column 28.
  using namespace tk::box;
  cls();
  surface.currentRow = 4;
  surface.currentCol = 28;
  const std::string bar = Repeat(kDV, 1);
  print(Repeat(kDTL, 1) + Repeat(kDH, 20) + Repeat(kDTR, 1));
  for (const char* rowText : kLogoRows) {
    std::string inner(rowText);
    for (char& c : inner) c = c == '#' ? static_cast<char>(kFull) : ' ';
    print(bar + inner + bar);
  }
  print(bar + Repeat(kH, 20) + bar);
  print(bar + "    Version 2.0     " + bar);
  print(bar + Repeat(kH, 20) + bar);
  print(Repeat(kDBL, 1) + Repeat(kDH, 20) + Repeat(kDBR, 1));
}

void Quarlo::mnuFileDisplay_Click() {
  tk::HideAll();
  SetDisplayMode("");
  tk::ShowAll();
}

void Quarlo::mnuFilePrint_Click() {
  if (!program_.state().entryWindowOpen) {
    tk::Beep();
    tk::MsgBox("Only the Amortization Schedule can be printed." + tk::NL +
                   "Please open it from the menu bar and select File | Print again.",
               tk::kOkOnly, "UNABLE TO PROCEED");
    return;
  }
  program_.Amort.RequestPrint();
}

void Quarlo::mnuFilePref_Click() {
  // Loaded afresh, so it shows the defaults in force.
  PreferencesWindow& prefs = program_.Prefs;
  prefs.unload();
  prefs.showModal();
}

void Quarlo::mnuAmort_Click() {
  program_.state().entryWindowOpen = true;
  UpdateWindowMenus(program_.state());
  program_.Amort.show();
}

void Quarlo::mnuCalc_Click() {
  ProgramState& s = program_.state();
  s.calculatorOpen = true;
  if (tk::MenuItem* calc = s.menu.mnuCalc) calc->enabled = false;
  UpdateWindowMenus(s);
  program_.Lncalc.show();
}

void Quarlo::OpenHelpTopic(const std::string& topic) {
  // The viewer takes the topic from the clipboard text when it loads.
  OpenHelpViewer(program_.frmHelpMain, program_.state().lastFileSpec, topic);
}

void Quarlo::mnuFileExitYes_Click() {
  ProgramState& s = program_.state();
  if (s.unsavedInput) {
    int answer = tk::MsgBox("You have not saved your current input." + tk::NL + "Do you want to do so now?",
                            tk::kYesNoCancel, "CAUTION");
    if (answer == tk::kYes) {
      program_.fileCommands.FileSaveAsCommand();  // and the program stays, whatever the dialog ends in
      return;
    }
    if (answer == tk::kCancel) return;
  }
  s.unsavedInput = false;
  if (s.entryWindowOpen) program_.Amort.unload();
  if (s.calculatorOpen) program_.Lncalc.unload();
  // The help file is the one file open between commands; it goes with the viewer.
  UnloadHelpViewer(program_.frmHelpMain);
  unload();
}

void Quarlo::onUnload(bool& /*cancel*/) {
  SetDisplayMode("quitting");
  // Hand the text screen back: all hidden, light grey on black, cleared.
  // Drawn, not sent: the program ends before it waits again, and leaving
  // the terminal brings back the shell's own screen (or clears it).
  tk::TextScreen& screen = tk::BeginTextScreen();
  screen.colour(7, 0);
  screen.clear();
  tk::DrawScreen();
}

}  // namespace quarlo
