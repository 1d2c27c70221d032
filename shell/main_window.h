// The main window: the full-screen desktop with the menu bar, the logo and
// the version line; start-up, the Display toggle and the exit sequence.
#pragma once

#include <string>

#include "toolkit/window.h"

namespace quarlo {

class Program;

class Quarlo : public tk::Window {
 public:
  explicit Quarlo(Program& program);
  ~Quarlo() override;

  bool monoDisplay = false;  // the mono desktop scheme is in force

  // "loading" applies the scheme of monoDisplay, "quitting" the mono scheme
  // for the exit, anything else switches between the two.
  void SetDisplayMode(const std::string& mode);

  // Menu commands, as the menu runs them.
  void mnuFileDisplay_Click();
  void mnuFilePrint_Click();
  void mnuFilePref_Click();
  void mnuFileExitYes_Click();
  void mnuAmort_Click();
  void mnuCalc_Click();
  void mnuTIL_Click();
  void mnuPlan_Click();
  void OpenHelpTopic(const std::string& topic);

  // Enables the menu's items that follow the open windows as each says
  // (Save, Save As, Print, Truth in Lending and Payment Plan while the
  // entry window is open,
  // Amortization and Loan Calculator while their windows are closed). Run at start-up
  // and whenever a window is loaded or unloaded.
  void UpdateWindowMenus();

 protected:
  void build() override;
  void onLoad() override;
  void onPaint() override;
  void onUnload(bool& cancel) override;

 private:
  Program& program_;
  tk::MenuItem* mnuFileDisplay = nullptr;  // its caption names the other scheme
};

// The seven rows of the large-letter logo inside the frame (20 columns each).
extern const char* const kLogoRows[7];

}  // namespace quarlo
