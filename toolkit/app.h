// The screen: the loaded windows in front-to-back order, the active window
// and control, the menu bar, the appearance settings, the clipboard and the
// event loop. One App exists while the program (or a test) runs; windows
// and the free functions of the toolkit find it through App::current().
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "toolkit/appearance.h"
#include "toolkit/backend.h"
#include "toolkit/controls.h"
#include "toolkit/painter.h"

namespace tk {

class Window;
class Control;
class MenuItem;

// Direct output to the text screen while all windows are hidden: the
// schedule report writes its pages here.
class TextScreen {
 public:
  void clear();  // in the current colours
  void locate(int row, int col);  // 1-based, like the screen report counts
  void colour(int fg, int bg) { fg_ = fg; bg_ = bg; }
  void write(const std::string& text);  // from the cursor; "\r\n" starts a new line
  void newLine();
  // Waits for a key; returns its character (27 for Esc), or 256 + key code
  // for a key that types nothing (arrows, function keys).
  int waitKey();
  int row() const { return row_; }
  int col() const { return col_; }
  const ScreenBuffer& buffer() const { return buffer_; }

 private:
  friend class App;
  ScreenBuffer buffer_;
  int row_ = 1, col_ = 1;
  int fg_ = 7, bg_ = 0;
};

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
  static constexpr int kDesktopTop = 1;

  Control* activeControl() const;
  Window* activeWindow() const;

  int appearance(int index) const { return appearance_.at(index); }
  void setAppearance(int index, int value);

  std::string clipboardText;
  // Where printed output goes: "LPT1", "LPT2", "LPT3" or a file name.
  std::string printerDestination = "LPT1";

  void beep() { backend_.beep(); }

  // Hiding all windows frees the text screen; showing all brings back the
  // windows hidden that way. Calls nest.
  void hideAll();
  void showAll();
  // A window hidden while all are hidden stays hidden at show-all.
  void forgetHiddenByHideAll(Window& w);
  // Direct text output; only meaningful while all windows are hidden.
  TextScreen& beginTextScreen();
  void endTextScreen();
  bool inTextScreen() const { return textMode_; }

  // Runs the program until the main window is unloaded.
  void run(Window& main);
  // Handles input until the condition holds (the modal loops use this).
  void runUntil(const std::function<bool()>& done);
  // Headless tests: handles one scripted input.
  void dispatch(const InputEvent& e);

  // Draws everything into the screen buffer and shows it.
  void render();
  const ScreenBuffer& screen() const { return screen_; }

  // Toolkit internals.
  void windowLoaded(Window& w);
  void windowUnloaded(Window& w);
  void windowShown(Window& w);
  void windowHidden(Window& w);
  void setFocus(Control* c);
  void activate(Window& w);
  void pushModal(Window& w) { modal_.push_back(&w); }
  void popModal(Window& w);
  Window* mainWindow() const { return main_; }
  const std::vector<Window*>& windows() const { return windows_; }  // back to front
  bool menuOpen() const { return menuActive_; }
  // Closes any open menu (a modal window coming up takes the keyboard).
  void closeMenu();
  // Controls of an unloaded window, freed once no handler can be running.
  void retire(std::vector<std::unique_ptr<Control>> controls);

 private:
  void handleKey(const InputEvent& e);
  void handleMouse(const InputEvent& e);
  void controlKey(Control& c, const InputEvent& e);
  bool accessKey(Window& w, char key);
  void moveFocusInOrder(Window& w, bool forward);
  Window* windowAt(int row, int col) const;
  Control* controlAt(Window& w, int row, int col) const;
  // Menus.
  bool menuAvailable() const;
  bool menuKey(const InputEvent& e);
  bool menuMouse(const InputEvent& e);
  void openMenu(int title, bool dropDown);
  void chooseMenuItem(MenuItem& item);
  std::vector<MenuItem*> menuTitles() const;
  std::vector<MenuItem*> levelItems(std::size_t level) const;
  void drawMenus(ScreenBuffer& screen) const;
  Rect dropDownRect(std::size_t level) const;
  int titleColumn(int title) const;
  void drawDesktop(ScreenBuffer& screen) const;

  Backend& backend_;
  ScreenBuffer screen_;
  Window* active_ = nullptr;
  Control* pending_ = nullptr;  // gaining the focus once a focus-lost handler ends
  int dispatching_ = 0;  // dispatches in progress, outermost first
  std::vector<std::unique_ptr<Control>> graveyard_;
  std::array<int, kAppearanceCount> appearance_;
  std::vector<Window*> windows_;  // loaded windows, back to front
  std::vector<Window*> modal_;
  Window* main_ = nullptr;
  int hideDepth_ = 0;
  std::vector<Window*> hiddenByHideAll_;
  bool textMode_ = false;
  TextScreen text_;

  // Menu state: the highlighted title and the open chain of drop-downs.
  bool menuActive_ = false;
  int menuTitle_ = 0;
  std::vector<int> menuPath_;  // highlighted item per open level

  // Mouse press state.
  Control* pressed_ = nullptr;
  Window* pressedWindow_ = nullptr;
  bool pressedClose_ = false;
  Control* lastClicked_ = nullptr;
  std::uint64_t lastClickMs_ = 0;
  int lastClickRow_ = -1, lastClickCol_ = -1;
  bool doubleClickPending_ = false;
};

}  // namespace tk
