// The controls a window is made of. Every control has a name (and an index
// when it belongs to an indexed array), a place inside its container (the
// window's inner area, a frame's inner area or a picture box), colours,
// enabled and visible flags, a tag and a tab order, and event handlers that
// the window's code sets.
//
// As on the platform the program was designed for, setting a value from
// code raises the same events as the user's action: changing a text box's
// text raises Change, selecting an option button or changing a check box
// raises Click, setting a list index raises Click, setting a scroll value
// raises Change.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "toolkit/painter.h"

namespace tk {

class Window;

enum class ControlKind {
  Label,
  TextBox,
  CommandButton,
  CheckBox,
  OptionButton,
  Frame,
  PictureBox,
  ListBox,
  VScrollBar,
  DriveList,
  DirList,
  FileList,
};

enum class Align { Left, Right, Centre };

// A caption with "&" access-key marks: "&&" shows a single "&".
struct AccessText {
  std::string text;        // as shown
  int accessPos = -1;      // index in text of the access character, -1 none
  char accessKey() const;  // upper-case letter or digit, 0 when none
};
AccessText ParseAccess(const std::string& caption);

class Control {
 public:
  Control(ControlKind kind, Window& window, Control* container, std::string name, int index);
  virtual ~Control() = default;
  Control(const Control&) = delete;
  Control& operator=(const Control&) = delete;

  ControlKind kind() const { return kind_; }
  const std::string& name() const { return name_; }
  int index() const { return index_; }
  Window& window() const { return window_; }
  Control* container() const { return container_; }

  // Place in the container's inner area, in cells.
  int row = 0, col = 0, height = 1, width = 1;
  bool enabled = true;
  bool visible = true;
  int fg = -1;  // -1: the container's colour
  int bg = -1;
  std::string tag;
  int tabIndex = 0;
  bool tabStop = true;

  const std::string& caption() const { return caption_; }
  virtual void setCaption(const std::string& caption) { caption_ = caption; }

  void move(int r, int c, int h, int w) {
    row = r;
    col = c;
    height = h;
    width = w;
  }
  void setFocus();
  bool hasFocus() const;

  // Visible and enabled together with every container up to the window.
  bool effectivelyVisible() const;
  bool effectivelyEnabled() const;
  int foreColour() const;
  int backColour() const;
  // Where the control stands on the screen.
  Rect screenRect() const;
  // The part of the control left visible by every container up to the window.
  Rect visibleRect() const;
  // The inner area children are placed in (a frame's inside its border).
  virtual Rect innerRect() const { return screenRect(); }
  virtual bool isContainer() const { return false; }

  // Can take the keyboard focus (and is visible and enabled).
  virtual bool canFocus() const { return false; }
  bool focusable() const { return canFocus() && effectivelyVisible() && effectivelyEnabled(); }

  // Event handlers; key handlers may change the code (0 swallows the key).
  std::function<void()> onClick;
  std::function<void()> onDblClick;
  std::function<void()> onChange;
  std::function<void()> onGotFocus;
  std::function<void()> onLostFocus;
  std::function<void(int& keyCode, int shift)> onKeyDown;
  std::function<void(int& ascii)> onKeyPress;
  std::function<void(int& keyCode, int shift)> onKeyUp;
  std::function<void(int button, int shift, int row, int col)> onMouseUp;

  // Toolkit internals: drawing and the built-in reactions to the user.
  virtual void draw(Painter& p) const = 0;
  // A navigation key the control uses itself (arrows in a text box ...).
  virtual bool defaultKeyDown(int /*keyCode*/, int /*shift*/) { return false; }
  // A typed character the control uses itself.
  virtual bool defaultKeyPress(int /*ascii*/) { return false; }
  virtual void mousePress(int /*row*/, int /*col*/) {}
  // The user's click (mouse released over it, Space, access key).
  virtual void userClick() { fireClick(); }
  // The caret position on the screen when focused, or none.
  virtual bool caretAt(int& /*row*/, int& /*col*/) const { return false; }

  void fireClick() {
    if (onClick) onClick();
  }
  void fireChange() {
    if (onChange) onChange();
  }

 protected:
  void drawCaption(Painter& p, int row, int col, int width, const std::string& caption, int fg, int bg,
                   Align align) const;

  std::string caption_;

 private:
  ControlKind kind_;
  Window& window_;
  Control* container_;
  std::string name_;
  int index_;
};

class Label : public Control {
 public:
  Label(Window& w, Control* c, std::string name, int index)
      : Control(ControlKind::Label, w, c, std::move(name), index) {}
  Align alignment = Align::Left;
  void draw(Painter& p) const override;
};

// Holds printed text at a print position, under the controls it contains.
class PrintSurface {
 public:
  void resize(int height, int width);
  void cls();
  void print(const std::string& text, int fg, int bg);  // at the print position, no line end
  void printLine(const std::string& text, int fg, int bg);
  void drawOnto(Painter& p) const;
  int currentRow = 0, currentCol = 0;

 private:
  int height_ = 0, width_ = 0;
  std::vector<Cell> cells_;
  std::vector<bool> set_;
  Rect used_;  // the cells printed on since the last clear
};

class Frame : public Control {
 public:
  Frame(Window& w, Control* c, std::string name, int index)
      : Control(ControlKind::Frame, w, c, std::move(name), index) {}
  Rect innerRect() const override;
  bool isContainer() const override { return true; }
  void draw(Painter& p) const override;
};

class PictureBox : public Control {
 public:
  PictureBox(Window& w, Control* c, std::string name, int index)
      : Control(ControlKind::PictureBox, w, c, std::move(name), index) {
    tabStop = false;
  }
  bool border = false;
  bool takesFocus = false;  // a text area that holds the keyboard focus
  PrintSurface surface;
  void cls() { surface.cls(); }
  void print(const std::string& text);
  bool canFocus() const override { return takesFocus; }
  Rect innerRect() const override;
  bool isContainer() const override { return true; }
  void draw(Painter& p) const override;
};

class TextBox : public Control {
 public:
  TextBox(Window& w, Control* c, std::string name, int index)
      : Control(ControlKind::TextBox, w, c, std::move(name), index) {}

  const std::string& text() const { return text_; }
  void setText(const std::string& text);  // raises Change when it differs
  int selStart() const { return selStart_; }
  int selLength() const { return selLength_; }
  std::string selText() const { return text_.substr(selStart_, selLength_); }
  void setSelStart(int start);  // empties the selection
  void setSelLength(int length);
  void select(int start, int length);
  bool border = false;  // a box around the text; the text stands on the middle row

  bool canFocus() const override { return true; }
  void draw(Painter& p) const override;
  bool defaultKeyDown(int keyCode, int shift) override;
  bool defaultKeyPress(int ascii) override;
  void mousePress(int row, int col) override;
  bool caretAt(int& row, int& col) const override;

 private:
  int textRow() const;
  int textWidth() const;
  void replaceSelection(const std::string& s);
  void moveCaret(int pos, bool extend);
  void keepCaretVisible();

  std::string text_;
  int selStart_ = 0, selLength_ = 0;
  int anchor_ = 0;  // the fixed end of a selection made with Shift
  int caret_ = 0;
  int scroll_ = 0;  // the first character shown while focused
};

class CommandButton : public Control {
 public:
  CommandButton(Window& w, Control* c, std::string name, int index)
      : Control(ControlKind::CommandButton, w, c, std::move(name), index) {}
  bool canFocus() const override { return true; }
  void draw(Painter& p) const override;
  bool defaultKeyPress(int ascii) override;
};

class CheckBox : public Control {
 public:
  CheckBox(Window& w, Control* c, std::string name, int index)
      : Control(ControlKind::CheckBox, w, c, std::move(name), index) {}
  int value() const { return value_; }
  void setValue(int v);  // raises Click when it changes
  bool canFocus() const override { return true; }
  void draw(Painter& p) const override;
  bool defaultKeyPress(int ascii) override;
  void userClick() override;

 private:
  int value_ = 0;
};

class OptionButton : public Control {
 public:
  OptionButton(Window& w, Control* c, std::string name, int index)
      : Control(ControlKind::OptionButton, w, c, std::move(name), index) {}
  bool value() const { return value_; }
  // Selecting clears the other options of the same container and raises
  // Click; clearing raises nothing.
  void setValue(bool v);
  // The options sharing this one's container, in tab order.
  std::vector<OptionButton*> group() const;
  bool canFocus() const override { return true; }
  void draw(Painter& p) const override;
  bool defaultKeyDown(int keyCode, int shift) override;
  bool defaultKeyPress(int ascii) override;
  void userClick() override;

 private:
  bool value_ = false;
};

class VScrollBar : public Control {
 public:
  VScrollBar(Window& w, Control* c, std::string name, int index)
      : Control(ControlKind::VScrollBar, w, c, std::move(name), index) {}
  int min = 0, max = 32767, smallChange = 1, largeChange = 1;
  int value() const { return value_; }
  void setValue(int v);  // clamped; raises Change when it changes
  bool canFocus() const override { return true; }
  void draw(Painter& p) const override;
  bool defaultKeyDown(int keyCode, int shift) override;
  void mousePress(int row, int col) override;

 private:
  int value_ = 0;
};

class ListBox : public Control {
 public:
  ListBox(Window& w, Control* c, std::string name, int index, ControlKind kind = ControlKind::ListBox)
      : Control(kind, w, c, std::move(name), index) {}
  bool sorted = false;
  void addItem(const std::string& item);
  void removeItem(int i);
  void clear();
  int listCount() const { return static_cast<int>(items_.size()); }
  const std::string& list(int i) const { return items_.at(i); }
  int listIndex() const { return listIndex_; }
  void setListIndex(int i);  // -1 clears; raises Click when it changes
  std::string text() const { return listIndex_ >= 0 ? items_[listIndex_] : std::string(); }
  int topIndex() const { return top_; }

  bool canFocus() const override { return true; }
  void draw(Painter& p) const override;
  bool defaultKeyDown(int keyCode, int shift) override;
  void mousePress(int row, int col) override;
  void userClick() override {}  // the selection made on the press is the click

 protected:
  void keepSelectionVisible();
  // The text row i shows in `width` columns: the item cut at the right.
  virtual std::string shownItem(int i, int width) const;
  std::vector<std::string> items_;
  int listIndex_ = -1;
  mutable int top_ = 0;  // the first row shown; kept in range when drawn
};

}  // namespace tk
