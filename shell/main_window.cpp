#include "shell/main_window.h"

#include "files/preferences.h"
#include "files/preferences_location.h"
#include "shell/program.h"
#include "toolkit/toolkit.h"
#include "windows/help/open_help_viewer.h"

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
  // The running screen outlives the program: nothing it calls may reach
  // the program's windows once they are gone.
  if (tk::App::exists()) {
    tk::SetQuitHandler(nullptr);
    tk::SetHelpHandler(nullptr);
    tk::SetEndHandler(nullptr);
    tk::SetWindowsChangedHandler(nullptr);
  }
}

void Quarlo::build() {
  // The program ends through File, Exit only, so the frame has no close box.
  // clang-format off
  declare({.caption = "VORLAMI", .at = {0, 0}, .size = {25, 80}, .bg = tk::kBlue, .fg = tk::kYellow,
           .controlBox = false, .alwaysAtBack = true, .helpTopic = "Contents"});
  // clang-format on

  // The items that follow the open windows say so as they are declared;
  // UpdateWindowMenus applies them whenever a window opens or closes.
  const ProgramState& s = program_.state();
  const auto entryWindowOpen = [&s] { return s.entryWindowOpen(); };
  const auto entryWindowClosed = [&s] { return !s.entryWindowOpen(); };
  const auto calculatorClosed = [&s] { return !s.calculatorOpen(); };

  menuBar = std::make_unique<tk::MenuItem>("", "");
  FileCommands& commands = program_.fileCommands;
  tk::MenuItem& file = menuBar->add("mnuFile", " &File ");
  file.add("mnuFileOpen", "&Open...").onClick = [&commands] { commands.FileOpenCommand(); };
  tk::MenuItem& save = file.add("mnuFileSave", "&Save");
  save.onClick = [&commands] { commands.FileSaveCommand(); };
  save.enabledWhile = entryWindowOpen;
  tk::MenuItem& saveAs = file.add("mnuFileSaveAs", "Save &As...");
  saveAs.onClick = [&commands] { commands.FileSaveAsCommand(); };
  saveAs.enabledWhile = entryWindowOpen;
  tk::MenuItem& print = file.add("mnuFilePrint", "&Print...");
  print.onClick = [this] { mnuFilePrint_Click(); };
  print.enabledWhile = entryWindowOpen;
  file.add("mnuFileSep1", "-");
  mnuFileDisplay = &file.add("mnuFileDisplay", "&Display");
  mnuFileDisplay->onClick = [this] { mnuFileDisplay_Click(); };
  file.add("mnuFilePref", "P&references..").onClick = [this] { mnuFilePref_Click(); };
  file.add("mnuFileSep2", "-");
  tk::MenuItem& exit = file.add("mnuFileExit", "E&xit");
  exit.add("mnuFileExitYes", "&Yes").onClick = [this] { mnuFileExitYes_Click(); };
  exit.add("mnuFileExitNo", "&No");  // closing the menu is all it does
  tk::MenuItem& amort = menuBar->add("mnuAmort", " Amorti&zation ");
  amort.onClick = [this] { mnuAmort_Click(); };
  amort.enabledWhile = entryWindowClosed;
  tk::MenuItem& calc = menuBar->add("mnuCalc", " &Loan Calculator ");
  calc.onClick = [this] { mnuCalc_Click(); };
  calc.enabledWhile = calculatorClosed;
  tk::MenuItem& help = menuBar->add("mnuHelp", " &Help ");
  // The titles after Help open a window of the loan on the entry window.
  tk::MenuItem& til = menuBar->add("mnuTIL", " Truth in Lendin&g ");
  til.onClick = [this] { mnuTIL_Click(); };
  til.enabledWhile = entryWindowOpen;
  tk::MenuItem& plan = menuBar->add("mnuPlan", " Pay&ment Plan ");
  plan.onClick = [this] { mnuPlan_Click(); };
  plan.enabledWhile = entryWindowOpen;
  help.add("mnuHelpCont", "&Contents").onClick = [this] { OpenHelpTopic("Contents"); };
  help.add("mnuHelpInfo", "Program &Overview").onClick = [this] { OpenHelpTopic("General Information"); };
  help.add("mnuSep", "-");
  help.add("mnuHelpAmort", "&Amortization Info").onClick = [this] { OpenHelpTopic("Amortization Schedule"); };
  help.add("mnuHelpCalc", "&Loan Calc Info").onClick = [this] { OpenHelpTopic("Loan Calculator"); };
  help.add("mnuHelpPrefs", "Program &Preferences").onClick = [this] { OpenHelpTopic("Program Preferences"); };
}

void Quarlo::onLoad() {
  ProgramState& s = program_.state();
  // A display without colours counts as a monochrome adapter.
  monoDisplay = !tk::HasColour();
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
    mnuFileDisplay->enabled = false;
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
  // From here on the menu follows the windows as they open and close.
  UpdateWindowMenus();
  tk::SetWindowsChangedHandler([this] { UpdateWindowMenus(); });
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
  if (mode == "quitting")
    monoDisplay = true;
  else if (mode != "loading")
    monoDisplay = !monoDisplay;
  // Hidden and shown again, so the whole screen is drawn anew.
  tk::HideAll();
  tk::SetAppearance(tk::kDesktopBack, monoDisplay ? tk::kBlack : tk::kBlue);
  tk::SetAppearance(tk::kDesktopFore, tk::kLightGrey);
  tk::SetAppearance(tk::kDesktopPattern, ' ');
  tk::SetAppearance(tk::kThreeD, monoDisplay ? 0 : 1);
  // The caption names the scheme the toggle switches to.
  if (mnuFileDisplay) mnuFileDisplay->caption = monoDisplay ? "Color &Display" : "Mono &Display";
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
  if (!program_.state().entryWindowOpen()) {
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

void Quarlo::mnuAmort_Click() { program_.Amort.show(); }

void Quarlo::mnuCalc_Click() { program_.Lncalc.show(); }

void Quarlo::mnuTIL_Click() { program_.frmTIL.Open(); }

void Quarlo::mnuPlan_Click() { program_.Payplan.ShowPlan(); }

void Quarlo::UpdateWindowMenus() {
  if (menuBar) menuBar->follow();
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
  if (s.entryWindowOpen()) program_.Amort.unload();
  if (s.calculatorOpen()) program_.Lncalc.unload();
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
