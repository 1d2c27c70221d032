// A terminal of 24 rows shows all but the screen's last row: what would
// stand on that row moves up where there is room, and the main window
// closes its frame one row higher. At 25 rows nothing moves.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "toolkit/testing/headless_session.h"
#include "toolkit/toolkit.h"

namespace {

constexpr std::uint8_t kShadeFg = tk::kDarkGrey, kShadeBg = tk::kBlack;

bool Shaded(const tk::Session& s, int row, int col) {
  const tk::Cell c = s.cell(row, col);
  return c.fg == kShadeFg && c.bg == kShadeBg;
}

// The desktop behind everything: the main window with a menu whose last
// item opens a sub-menu reaching far down.
class Desk : public tk::Window {
 public:
  Desk() : tk::Window("Desk") {}

 protected:
  void build() override {
    // clang-format off
    declare({.caption = "DESK", .at = {0, 0}, .size = {25, 80}, .bg = tk::kBlue, .fg = tk::kYellow,
             .controlBox = false, .alwaysAtBack = true});
    // clang-format on
    menuBar = std::make_unique<tk::MenuItem>("", "");
    tk::MenuItem& file = menuBar->add("mnuFile", " &File ");
    for (int i = 0; i < 13; ++i) file.add("mnuItem" + std::to_string(i), "Item " + std::to_string(i));
    tk::MenuItem& more = file.add("mnuMore", "&More");
    for (int i = 0; i < 8; ++i) more.add("mnuSub" + std::to_string(i), "Sub " + std::to_string(i));
  }
};

class Panel : public tk::Window {
 public:
  Panel(int row, int height) : tk::Window("Panel"), row_(row), height_(height) {}

 protected:
  void build() override { declare({.caption = "PANEL", .at = {row_, 10}, .size = {height_, 30}}); }

 private:
  int row_, height_;
};

struct ShortScreen : ::testing::Test {
  tk::Session s;
  Desk desk;
  void SetUp() override {
    desk.load();
    s.app.windows().setMainWindow(&desk);
    s.app.menuBar().attach(desk.menuBar.get());
    desk.show();
  }
  // The first row at or below `from` whose column `col` holds `ch`.
  int RowOf(std::uint8_t ch, int col, int from = 0) const {
    for (int r = from; r < tk::ScreenBuffer::kRows; ++r)
      if (s.cell(r, col).ch == ch) return r;
    return -1;
  }
};

TEST_F(ShortScreen, MainWindowClosesItsFrameOnTheLastRowShown) {
  for (int rows : {25, 24, 25}) {
    SCOPED_TRACE(rows);
    s.resize(rows).run();
    EXPECT_EQ(s.cell(rows - 1, 0).ch, tk::box::kDBL);
    EXPECT_EQ(s.cell(rows - 1, 79).ch, tk::box::kDBR);
    EXPECT_EQ(s.cell(rows - 2, 0).ch, tk::box::kDV);
    EXPECT_EQ(s.cell(1, 0).ch, tk::box::kDTL);
  }
}

TEST_F(ShortScreen, WindowsReachingTheLastRowStandHigherWithTheirShadow) {
  struct Case {
    int row, height;
    int topAt25, topAt24;  // screen row of the frame's top
  } cases[] = {
      {3, 10, 4, 4},    // well clear of the bottom: stays
      {14, 9, 15, 14},  // its shadow on row 24: one row up
      {12, 11, 13, 12},
      {0, 23, 1, 1},  // as tall as the entry window: no room above, the shadow's last row is cut
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "window at " << c.row << ", " << c.height << " high");
    Panel panel(c.row, c.height);
    panel.show();
    for (int rows : {25, 24, 25}) {
      SCOPED_TRACE(rows);
      s.resize(rows).run();
      const int top = rows == 25 ? c.topAt25 : c.topAt24;
      EXPECT_EQ(panel.outerRect().row, top);
      EXPECT_EQ(s.cell(top, 10).ch, tk::box::kDTL);
      const int bottom = top + c.height - 1;
      ASSERT_LT(bottom, rows);
      EXPECT_EQ(s.cell(bottom, 10).ch, tk::box::kDBL);
      // The shadow: right of the frame, and under it where a row is left.
      EXPECT_TRUE(Shaded(s, top + 1, 40));
      if (bottom + 1 < rows) {
        EXPECT_TRUE(Shaded(s, bottom + 1, 12));
      }
    }
    panel.unload();
  }
}

TEST_F(ShortScreen, MessageBoxesKeepTheirPlaceUnlessTheirShadowWouldBeLost) {
  // A box of n lines is n + 6 rows high and centred below the menu bar as
  // on a 25-row screen; on 24 rows only a box whose frame or shadow would
  // reach the missing row moves up.
  for (int lines : {1, 8, 14, 15, 16, 17}) {
    SCOPED_TRACE(::testing::Message() << lines << " lines");
    std::string text;
    for (int i = 0; i < lines; ++i) text += "line " + std::to_string(i) + "\r\n";
    const int height = lines + 6;
    const int centred = 1 + (24 - height) / 2;
    for (int rows : {25, 24}) {
      SCOPED_TRACE(rows);
      int top = -1, bottom = -1;
      s.resize(rows);
      s.then([&] { tk::MsgBox(text, tk::kOkOnly, "TALL"); })
          .then([&] {
            const tk::Rect box = s.app.activeWindow()->outerRect();
            top = RowOf(tk::box::kDTL, box.col, 1);
            bottom = RowOf(tk::box::kDBL, box.col, top);
            EXPECT_EQ(top, box.row);
            if (bottom + 1 < rows) {
              EXPECT_TRUE(Shaded(s, bottom + 1, box.col + 2));
            }
          })
          .key("Enter")
          .run();
      const bool fits = centred + height + 1 <= rows;  // frame and shadow
      EXPECT_EQ(top, fits ? centred : std::max(1, rows - height - 1));
      EXPECT_EQ(bottom, top + height - 1);
      EXPECT_LT(bottom, rows);
      EXPECT_GE(top, 1);  // never over the menu bar
    }
  }
}

TEST_F(ShortScreen, ADropDownAndItsSubMenuStayOnTheRowsShown) {
  // Alt+F opens File (14 items: rows 1 to 16); M opens its sub-menu beside
  // the last item, 10 rows high, which has to stand higher to fit.
  for (int rows : {25, 24}) {
    SCOPED_TRACE(rows);
    int subTop = -1, subBottom = -1;
    bool shadowShown = false;
    s.resize(rows)
        .keys({"Alt+F", "m"})
        .then([&] {
          // The sub-menu's frame stands left of its first caption.
          int row = 1, col = -1;
          for (; row < rows && col < 0; ++row) {
            const std::size_t at = s.backend.screen().rowText(row).find("Sub 0");
            if (at != std::string::npos) col = static_cast<int>(at) - 2;
          }
          ASSERT_GE(col, 0) << s.screenText();
          subTop = RowOf(tk::box::kTL, col, 1);
          subBottom = RowOf(tk::box::kBL, col, subTop + 1);
          shadowShown = subBottom + 1 < rows && Shaded(s, subBottom + 1, col + 2);
        })
        .keys({"Esc", "Esc", "Esc"})
        .run();
    EXPECT_EQ(subBottom - subTop + 1, 10);
    EXPECT_EQ(subBottom, rows - 2) << "the sub-menu should end just above its shadow on the last row shown";
    EXPECT_TRUE(shadowShown);
  }
}

}  // namespace
