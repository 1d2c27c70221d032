// A window: caption, place and size on the screen, colours, frame, tag, its
// controls and its event handlers. A program window derives from Window and
// in build() (run at every load, so a window that is unloaded and loaded
// again starts from its design state) declares itself and its controls, one
// line for each row of its control table, then sets their handlers:
//
//   declare({.caption = "PRINT", .at = {4, 23}, .size = {14, 31}, .bg = kLightGrey, .fg = kBlack});
//   cmdOK = &put<CommandButton>({.name = "cmdOK", .at = {9, 1}, .size = {3, 12}, .tab = 3,
//                                .caption = "&Okay", .isDefault = true});
//
// Places are in the program's screen coordinates: row 0 is the first row
// below the menu bar, so a window at row r stands on screen row r + 1.
// A control's place counts from the top-left cell inside its holder.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "toolkit/appearance.h"
#include "toolkit/control_ref.h"
#include "toolkit/controls.h"
#include "toolkit/menu.h"

namespace tk {

enum class FrameStyle { None, Single, Double };

// Where something stands (row, column) and how big it is (height, width),
// in cells.
struct Place {
  int row = 0, col = 0;
};
struct Extent {
  int height = 1, width = 1;
};

// A window as its description gives it.
struct WindowSpec {
  std::string caption{};
  Place at{};
  Extent size{};
  int bg = kLightGrey, fg = kBlack;
  FrameStyle frame = FrameStyle::Double;
  std::string tag{};
  bool controlBox = true;     // a close box in the frame
  bool alwaysAtBack = false;  // the main window stays behind the others
  // The help topic F1 opens over the window; none: a box or notice, which
  // stands for the window behind it.
  std::string helpTopic{};
};

// One control as a row of its window's control table gives it: name and
// index, holder, place and size, tab order, caption, colours, then the
// state it starts in.
struct ControlSpec {
  std::string name{};
  int index = -1;         // place in an indexed array (optFreq 1 .. 6)
  Control* in = nullptr;  // the frame or picture box holding it; null: the window
  Place at{};
  Extent size{};
  int tab = 0;            // tab order
  std::string caption{};  // "&" marks the access key
  int bg = -1, fg = -1;   // -1: the holder's colours
  // At start.
  std::string text{};  // a text box's text
  int value = 0;       // a check box's value; 1 selects an option button
  bool visible = true;
  bool enabled = true;
  Align align = Align::Left;  // labels
  bool border = false;        // text boxes and picture boxes
  bool tabStop = true;
  bool isDefault = false;  // the window's Enter button
  bool isCancel = false;   // the window's Esc button
};

class Window {
 public:
  explicit Window(std::string name);
  virtual ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  const std::string& name() const { return name_; }

  std::string caption;
  int row = 0, col = 0, height = 10, width = 40;
  int fg = 0, bg = 7;
  FrameStyle frameStyle = FrameStyle::Double;
  std::string tag;
  bool controlBox = true;                  // a close box in the frame
  bool alwaysAtBack = false;               // the main window stays behind the others
  std::string helpTopic;                   // F1's topic over the window ("" none)
  CommandButton* defaultButton = nullptr;  // Enter
  CommandButton* cancelButton = nullptr;   // Esc
  std::unique_ptr<MenuItem> menuBar;       // the main window's menu
  // Keys the window sees before its focused control, whichever it is (a
  // function key the whole window answers): setting the code to 0 swallows
  // the key. The menu bar, F1 and F6 come first.
  std::function<void(int& keyCode, int shift)> onKeyDown;

  // Life cycle.
  void load();  // builds the controls and raises Load
  bool isLoaded() const { return loaded_; }
  void show();       // loads if needed, shows modeless, brings to front
  void showModal();  // returns when hidden or unloaded
  void hide();
  bool unload();  // false when the Unload handler cancelled
  bool isVisible() const { return loaded_ && visible_; }
  void move(int r, int c, int h, int w);
  void refresh();   // repaints now (the terminal sees it at the next wait or flush)
  void setFocus();  // activates the window

  // Printed text on the window's inner area.
  void cls() { surface.cls(); }
  void print(const std::string& text);  // at the print position, then a new line
  PrintSurface surface;

  // Declaring the window and its controls (in build()).
  void declare(const WindowSpec& spec);
  template <class T>
  T& put(const ControlSpec& spec) {
    auto control = std::make_unique<T>(*this, spec.in, spec.name, spec.index);
    T& ref = *control;
    controls_.push_back(std::move(control));
    applySpec(ref, spec);
    return ref;
  }

  // Controls.
  Control* find(const std::string& name, int index = -1) const;
  const std::vector<std::unique_ptr<Control>>& controls() const { return controls_; }
  std::vector<Control*> children(const Control* container) const;
  // Focusable controls in tab order (the selected option only, per group).
  std::vector<Control*> tabOrder() const;
  Control* activeControl() const { return focus_; }

  // Screen rectangles (screen rows, after the menu bar). A window whose
  // frame or shadow would reach past the last row the user sees stands as
  // much higher as the menu bar allows; the main window is cut short.
  Rect outerRect() const;
  Rect innerRect() const;

  // Toolkit internals.
  void draw(ScreenBuffer& screen, const AppearanceValues& look, bool active) const;
  void setFocusedControl(Control* c) { focus_ = c; }
  bool modal() const { return modal_; }
  void raisePaint();

 protected:
  virtual void build() {}
  virtual void onLoad() {}
  virtual void onUnload(bool& /*cancel*/) {}
  virtual void onPaint() {}
  virtual void onResize() {}

 private:
  friend class App;
  friend class WindowStack;
  friend class ControlRefBase;
  void applySpec(Control& c, const ControlSpec& spec);
  // Every control has a tab number of its own: throws std::logic_error,
  // naming the two, when one is given twice.
  void checkTabOrder() const;
  // The controls go: every Ref to them is emptied first.
  void releaseControls();
  std::vector<ControlRefBase*> refs_;
  std::string name_;
  std::vector<std::unique_ptr<Control>> controls_;
  Control* focus_ = nullptr;
  Control* confirmed_ = nullptr;  // focus_ once its Got Focus has run
  bool loaded_ = false;
  bool visible_ = false;
  bool modal_ = false;
  bool unloading_ = false;
};

}  // namespace tk
