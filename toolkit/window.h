// A window: caption, place and size on the screen, colours, frame, tag, its
// controls and its event handlers. A program window derives from Window,
// creates its controls in build() (run at every load, so a window that is
// unloaded and loaded again starts from its design state) and sets their
// handlers there.
//
// Places are in the program's screen coordinates: row 0 is the first row
// below the menu bar, so a window at row r stands on screen row r + 1.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "toolkit/controls.h"
#include "toolkit/menu.h"

namespace tk {

enum class FrameStyle { None, Single, Double };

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
  bool controlBox = true;     // a close box in the frame
  bool alwaysAtBack = false;  // the main window stays behind the others
  CommandButton* defaultButton = nullptr;  // Enter
  CommandButton* cancelButton = nullptr;   // Esc
  std::unique_ptr<MenuItem> menuBar;       // the main window's menu

  // Life cycle.
  void load();                 // builds the controls and raises Load
  bool isLoaded() const { return loaded_; }
  void show();                 // loads if needed, shows modeless, brings to front
  void showModal();            // returns when hidden or unloaded
  void hide();
  bool unload();               // false when the Unload handler cancelled
  bool isVisible() const { return loaded_ && visible_; }
  void move(int r, int c, int h, int w);
  void refresh();              // repaints now
  void setFocus();             // activates the window

  // Printed text on the window's inner area.
  void cls() { surface.cls(); }
  void print(const std::string& text);  // at the print position, then a new line
  PrintSurface surface;

  // Controls.
  template <class T>
  T& add(const std::string& name, int r, int c, int h, int w, Control* container = nullptr,
         int index = -1) {
    auto control = std::make_unique<T>(*this, container, name, index);
    control->move(r, c, h, w);
    control->tabIndex = static_cast<int>(controls_.size());
    T& ref = *control;
    controls_.push_back(std::move(control));
    return ref;
  }
  Control* find(const std::string& name, int index = -1) const;
  const std::vector<std::unique_ptr<Control>>& controls() const { return controls_; }
  std::vector<Control*> children(const Control* container) const;
  // Focusable controls in tab order (the selected option only, per group).
  std::vector<Control*> tabOrder() const;
  Control* activeControl() const { return focus_; }

  // Screen rectangles (screen rows, after the menu bar).
  Rect outerRect() const;
  Rect innerRect() const;

  // Toolkit internals.
  void draw(ScreenBuffer& screen, bool active) const;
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
