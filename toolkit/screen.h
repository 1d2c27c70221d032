// What window code asks of the running program's screen, without holding
// the App: the appearance settings, the clipboard, the printer destination,
// hiding all windows, the active control and the direct text screen. Each
// acts on the one App of the run.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "toolkit/text_screen.h"

namespace tk {

class Control;
class MenuItem;

// False on a display without colours (taken as a monochrome adapter).
bool HasColour();

int Appearance(int setting);  // AppearanceSetting index
void SetAppearance(int setting, int value);

std::string ClipboardText();
void SetClipboardText(const std::string& text);

// "LPT1", "LPT2", "LPT3" or a file name.
std::string PrinterDestination();
void SetPrinterDestination(const std::string& destination);

// Frees the screen for direct output and gives it back; calls nest.
void HideAll();
void ShowAll();

Control* ActiveControl();

// The direct text screen (in use between BeginTextScreen and EndTextScreen).
TextScreen& TextScreenDevice();
TextScreen& BeginTextScreen();
void EndTextScreen();
// Draws the screen and sends it to the terminal now, before work that
// keeps the program busy (otherwise the screen goes out when the program
// waits for the user).
void RefreshScreen();
// Draws the screen without sending it: it goes out when the program next
// waits for the user, and never when the program ends first.
void DrawScreen();

// What Ctrl+C runs (the program's exit with its questions).
void SetQuitHandler(std::function<void()> handler);
// What F1 runs (the program's help on what is in front), from anywhere
// the keyboard reaches: over the menu bar (which it closes), in a window,
// and while a modal window or box waits; not on the direct text screen.
void SetHelpHandler(std::function<void()> handler);
// What runs whenever a window is loaded or unloaded (the program's menu
// following the open windows); nothing stops it but another handler.
void SetWindowsChangedHandler(std::function<void()> handler);

// A window on the screen, for the program's help on it.
struct ShownWindow {
  std::string name;
  std::string caption;
  std::string helpTopic;  // as the window declares it ("" none)
  bool modal = false;     // waiting for an answer; the ones behind it wait too
};
// The visible windows from the one in front (the modal window waiting, else
// the active one) to the one furthest back.
std::vector<ShownWindow> ShownWindows();
// What the program keeps when ended from outside; returns a line for
// standard error.
void SetEndHandler(std::function<std::string(int signal)> handler);

int ScreenWidth();
int ScreenHeight();

}  // namespace tk
