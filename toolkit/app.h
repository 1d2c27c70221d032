// The running program's screen: the event loop, which owns the window stack
// with its focus, the menu bar, the direct text screen, the appearance
// settings, the clipboard and the printer destination. One App exists while
// the program (or a test) runs. Window code reaches it through the free
// functions of toolkit/screen.h; the toolkit's own classes find it through
// App::current().
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "toolkit/appearance.h"
#include "toolkit/backend.h"
#include "toolkit/menu_bar.h"
#include "toolkit/text_screen.h"
#include "toolkit/window_stack.h"

namespace tk {

class Control;
class Window;

class App {
 public:
  explicit App(Backend& backend);
  ~App();
  App(const App&) = delete;
  App& operator=(const App&) = delete;

  static App& current();
  static bool exists();

  Backend& backend() { return backend_; }
  int width() const { return ScreenBuffer::kCols; }
  int height() const { return ScreenBuffer::kRows; }
  // Rows below the menu bar, where windows stand and centre themselves.
  int desktopHeight() const { return ScreenBuffer::kRows - kDesktopTop; }
  // The rows the user sees: 25, or 24 on a terminal of 24 rows.
  int visibleRows() const { return backend_.visibleRows(); }
  static constexpr int kDesktopTop = 1;

  WindowStack& windows() { return stack_; }
  MenuBar& menuBar() { return menu_; }
  TextScreen& textScreen() { return text_; }
  Control* activeControl() const { return stack_.activeControl(); }
  Window* activeWindow() const { return stack_.activeWindow(); }
  bool menuOpen() const { return menu_.isOpen(); }

  int appearance(int index) const { return appearance_.at(index); }
  void setAppearance(int index, int value) { appearance_.at(index) = value; }

  std::string clipboardText;
  // Where printed output goes: "LPT1", "LPT2", "LPT3" or a file name.
  std::string printerDestination = "LPT1";

  void beep() { backend_.beep(); }

  // Hiding all windows (and any open menu) frees the text screen; showing
  // all brings back the windows hidden that way. Calls nest.
  void hideAll();
  void showAll() { stack_.showAll(); }
  // Direct text output; only meaningful while all windows are hidden.
  TextScreen& beginTextScreen() {
    text_.begin();
    return text_;
  }
  void endTextScreen() { text_.end(); }
  bool inTextScreen() const { return text_.active(); }

  // What Ctrl+C does: the program's way out, with its questions. Without
  // one the main window is unloaded. While a modal window waits for an
  // answer the request is refused with the bell.
  void setQuitHandler(std::function<void()> handler) { quitHandler_ = std::move(handler); }

  // What F1 does: the program's help on the window in front. Without one
  // F1 is an ordinary key.
  void setHelpHandler(std::function<void()> handler) { helpHandler_ = std::move(handler); }
  // What runs whenever the window stack changes (a window loaded or
  // unloaded): the program's menu following the open windows.
  void setWindowsChangedHandler(std::function<void()> handler) { windowsChanged_ = std::move(handler); }
  // The visible windows, front to back: the modal windows from the last
  // shown, then the others as they stand.
  std::vector<const Window*> windowsFrontToBack() const;

  // What the program keeps when it is ended from outside (SIGTERM, SIGHUP,
  // the terminal gone): called once, with nothing to show any more; returns
  // a line for standard error (or nothing) once the terminal is given back.
  void setEndHandler(std::function<std::string(int signal)> handler) { endHandler_ = std::move(handler); }
  [[noreturn]] void endFromOutside(int signal);

  // Runs the program until the main window is unloaded.
  void run(Window& main);
  // Handles input until the condition holds (the modal loops use this).
  void runUntil(const std::function<bool()>& done);
  // Handles one input (headless tests script them).
  void dispatch(const InputEvent& e);

  // Draws everything into the screen buffer and shows it.
  void render();
  const ScreenBuffer& screen() const { return screen_; }

  // Toolkit internals: a window's life cycle, as Window reports it.
  void windowLoaded(Window& w);
  void windowUnloaded(Window& w);
  // Controls of an unloaded window, freed once no handler can be running.
  void retire(std::vector<std::unique_ptr<Control>> controls);

 private:
  // The mouse button's press and the last click, for releases and double
  // clicks.
  struct Pointer {
    Control* pressed = nullptr;
    Window* pressedWindow = nullptr;
    bool pressedClose = false;
    Control* lastClicked = nullptr;
    std::uint64_t lastClickMs = 0;
    int lastClickRow = -1, lastClickCol = -1;
    bool doubleClickPending = false;
    void forget(const Window& w);
  };

  bool menuAvailable() const;
  void requestQuit();
  void handleKey(const InputEvent& e);
  void handleMouse(const InputEvent& e);
  void controlKey(Control& c, const InputEvent& e);
  bool accessKey(Window& w, char key);
  Control* controlAt(Window& w, int row, int col) const;
  void drawDesktop(ScreenBuffer& screen) const;

  Backend& backend_;
  ScreenBuffer screen_;
  AppearanceValues appearance_;
  WindowStack stack_;
  MenuBar menu_;
  TextScreen text_;
  Pointer pointer_;
  int dispatching_ = 0;  // dispatches in progress, outermost first
  std::vector<std::unique_ptr<Control>> graveyard_;
  std::function<void()> quitHandler_;
  std::function<void()> helpHandler_;
  std::function<void()> windowsChanged_;
  std::function<std::string(int)> endHandler_;
};

}  // namespace tk
