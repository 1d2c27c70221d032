// Direct output to the whole text screen while every window is hidden: the
// schedule report writes its pages here. While it is in use the desktop is
// not drawn; a message box asked for meanwhile shows over the text.
#pragma once

#include <string>

#include "toolkit/screen_buffer.h"

namespace tk {

class Backend;

class TextScreen {
 public:
  // Starts direct output on a cleared screen, in the current colours.
  void begin();
  void end() { active_ = false; }
  bool active() const { return active_; }

  void clear();                   // in the current colours
  void locate(int row, int col);  // 1-based, as the screen report counts
  void colour(int fg, int bg) {
    fg_ = fg;
    bg_ = bg;
  }
  void write(const std::string& text);  // from the cursor; "\r\n" starts a new line
  void newLine();
  // Waits for a key; returns its character (27 for Esc), or 256 + key code
  // for a key that types nothing (arrows, function keys).
  int waitKey();
  int row() const { return row_; }
  int col() const { return col_; }
  const ScreenBuffer& buffer() const { return buffer_; }

 private:
  ScreenBuffer buffer_;
  int row_ = 1, col_ = 1;
  int fg_ = 7, bg_ = 0;
  bool active_ = false;
};

}  // namespace tk
