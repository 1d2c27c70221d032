#include "shell/main_window.h"

#include "files/preferences.h"
#include "shell/form_helpers.h"
#include "shell/program_state.h"
#include "toolkit/toolkit.h"

namespace quarlo {
namespace {

Quarlo* g_instance = nullptr;

const std::string kRule(48, static_cast<char>(196));  // a line of PC code 196

std::string WelcomeText() {
  const std::string& NL = tk::NL;
  return "    Use a mouse to click on Menu choices, or" + NL +
         "  press the Alt key to access the Main menu bar" + NL + kRule + NL +
         "For Help or information press ALT-H at Main Menu" + NL + kRule + NL +
         "For `reversed' LCD screens restart program using" + NL +
         "`LCD' switch (ie: QUARLO LCD) to improve display" + NL + kRule + NL;
}

// The logo frame: box characters of the PC set around the large letters.
std::string Repeat(int ch, int n) { return std::string(n, static_cast<char>(ch)); }

}  // namespace

// Large letters of full blocks (code 219) and blanks; "#" marks a block.
const char* const kLogoRows[7] = {
    "  #   # #### ####   ",
    "   # #  #  # ###    ",
    "    #   #### #  #   ",
    "                    ",
    " #    ##  #   # ### ",
    " #   #### ## ##  #  ",
    " ### #  # # # # ### ",
};

Quarlo::Quarlo() : tk::Window("Quarlo") { g_instance = this; }

Quarlo::~Quarlo() {
  if (g_instance == this) g_instance = nullptr;
}

Quarlo* Quarlo::instance() { return g_instance; }

void Quarlo::build() {
  caption = "VORLAMI";
  row = 0;
  col = 0;
  height = 25;
  width = 80;
  bg = tk::kBlue;
  fg = tk::kYellow;
  frameStyle = tk::FrameStyle::Double;
  controlBox = false;  // the program ends through File, Exit only
  alwaysAtBack = true;

  menuBar = std::make_unique<tk::MenuItem>("", "");
  tk::MenuItem& file = menuBar->add("mnuFile", " &File ");
  file.add("mnuFileOpen", "&Open...");
  file.add("mnuFileSave", "&Save");
  file.add("mnuFileSaveAs", "Save &As...");
  file.add("mnuFilePrint", "&Print...").onClick = [this] { mnuFilePrint_Click(); };
  file.add("mnuFileSep1", "-");
  file.add("mnuFileDisplay", "&Display").onClick = [this] { mnuFileDisplay_Click(); };
  file.add("mnuFilePref", "P&references..");
  file.add("mnuFileSep2", "-");
  tk::MenuItem& exit = file.add("mnuFileExit", "E&xit");
  exit.add("mnuFileExitYes", "&Yes").onClick = [this] { mnuFileExitYes_Click(); };
  exit.add("mnuFileExitNo", "&No");  // closing the menu is all it does
  menuBar->add("mnuAmort", " Amorti&zation ").onClick = [this] { mnuAmort_Click(); };
  menuBar->add("mnuCalc", " &Loan Calculator ").onClick = [this] { mnuCalc_Click(); };
  tk::MenuItem& help = menuBar->add("mnuHelp", " &Help ");
  help.add("mnuHelpCont", "&Contents").onClick = [this] { OpenHelpTopic("Contents"); };
  help.add("mnuHelpInfo", "Program &Overview").onClick = [this] { OpenHelpTopic("General Information"); };
  help.add("mnuSep", "-");
  help.add("mnuHelpAmort", "&Amortization Info").onClick = [this] { OpenHelpTopic("Amortization Schedule"); };
  help.add("mnuHelpCalc", "&Loan Calc Info").onClick = [this] { OpenHelpTopic("Loan Calculator"); };
  help.add("mnuHelpPrefs", "Program &Preferences").onClick = [this] { OpenHelpTopic("Program Preferences"); };
}

void Quarlo::onLoad() {
  ProgramState& s = State();
  tk::App& app = tk::App::current();
  // 1. No windows open.
  s.entryWindowOpen = false;
  s.calculatorOpen = false;
  // 2. A display without colours counts as a monochrome adapter.
  s.monoDisplay = !app.backend().hasColour();
  // 3.
  SetDisplayMode("loading");
  // 4. The colours for reversed LCD screens.
  if (LcdScheme()) {
    app.setAppearance(tk::kAccessKeyColour, 15);
    app.setAppearance(tk::kActiveBorderBack, 1);
    app.setAppearance(tk::kActiveBorderFore, 7);
    app.setAppearance(tk::kWindowShadow, 0);
    app.setAppearance(tk::kDesktopBack, 8);
    app.setAppearance(tk::kMenuBack, 6);
    app.setAppearance(tk::kMenuFore, 0);
    bg = tk::kDarkGrey;
    menu("mnuFileDisplay")->enabled = false;
  }
  // 5. Shown at once, so the logo is drawn before the welcome message.
  show();
  refresh();
  // 6.
  s.unsavedInput = false;
  s.currentFileSpec.clear();
  // 7.
  tk::MsgBox(WelcomeText(), tk::kOkOnly, "WELCOME TO THE VORLAMI");
  // 8.
  const std::string prefs(kPreferencesFileName);
  s.defaults = FileExists(prefs) ? ReadPreferences(prefs) : ProgramDefaults{};
  // 9.
  s.dueDays.pairIndex = 1;
  // 10.
  UpdateWindowMenus();
}

void Quarlo::SetDisplayMode(const std::string& mode) {
  ProgramState& s = State();
  tk::App& app = tk::App::current();
  if (mode == "quitting") s.monoDisplay = true;
  else if (mode != "loading") s.monoDisplay = !s.monoDisplay;
  app.hideAll();
  if (s.monoDisplay) {
    app.setAppearance(tk::kDesktopBack, 0);
    app.setAppearance(tk::kDesktopFore, 7);
    app.setAppearance(tk::kDesktopPattern, 32);
    app.setAppearance(tk::kThreeD, 0);
    if (auto* m = menu("mnuFileDisplay")) m->caption = "Color &Display";
  } else {
    app.setAppearance(tk::kDesktopBack, 1);
    app.setAppearance(tk::kDesktopFore, 7);
    app.setAppearance(tk::kDesktopPattern, 32);
    app.setAppearance(tk::kThreeD, 1);
    if (auto* m = menu("mnuFileDisplay")) m->caption = "Mono &Display";
  }
  cls();
  if (mode != "quitting") app.showAll();
}

void Quarlo::onPaint() {
  // The logo frame, printed in the window's colours from row 4, column 28.
  cls();
  surface.currentRow = 4;
  surface.currentCol = 28;
  const std::string bar = Repeat(186, 1);
  print(Repeat(201, 1) + Repeat(205, 20) + Repeat(187, 1));
  for (const char* rowText : kLogoRows) {
    std::string inner(rowText);
    for (char& c : inner) c = c == '#' ? static_cast<char>(219) : ' ';
    print(bar + inner + bar);
  }
  print(bar + Repeat(196, 20) + bar);
  print(bar + "    Version 2.0     " + bar);
  print(bar + Repeat(196, 20) + bar);
  print(Repeat(200, 1) + Repeat(205, 20) + Repeat(188, 1));
}

void Quarlo::mnuFileDisplay_Click() {
  tk::App& app = tk::App::current();
  app.hideAll();
  SetDisplayMode("");
  app.showAll();
}

void Quarlo::mnuFilePrint_Click() {
  if (!State().entryWindowOpen) {
    tk::Beep();
    tk::MsgBox("Only the Amortization Schedule can be printed." + tk::NL +
                   "Please open it from the menu bar and select File | Print again.",
               tk::kOkOnly, "UNABLE TO PROCEED");
    return;
  }
  // The entry window's print request arrives with the entry window.
}

void Quarlo::mnuAmort_Click() {
  // Opening the entry window arrives with the entry window itself.
}

void Quarlo::mnuCalc_Click() {
  // Opening the calculator arrives with the calculator window itself.
}

void Quarlo::OpenHelpTopic(const std::string& topic) {
  tk::App::current().clipboardText = topic;
  // The help viewer takes the topic from the clipboard when it loads.
}

void Quarlo::mnuFileExitYes_Click() {
  ProgramState& s = State();
  if (s.unsavedInput) {
    int answer = tk::MsgBox("You have not saved your current input." + tk::NL + "Do you want to do so now?",
                            tk::kYesNoCancel, "CAUTION");
    if (answer == tk::kYes) {
      // Save As runs here once loan files can be saved; the program stays.
      return;
    }
    if (answer == tk::kCancel) return;
  }
  s.unsavedInput = false;
  // The entry window, the calculator and the help viewer are unloaded here
  // once they exist; no files are open between commands.
  unload();
}

void Quarlo::onUnload(bool& /*cancel*/) {
  SetDisplayMode("quitting");
  // Hand the text screen back: all hidden, light grey on black, cleared.
  tk::App& app = tk::App::current();
  tk::TextScreen& screen = app.beginTextScreen();
  screen.colour(7, 0);
  screen.clear();
  app.render();
}

}  // namespace quarlo
