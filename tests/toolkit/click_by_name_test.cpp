// A session's clicks by name: which control of that name, where the click
// lands, and the failure when nothing of it can be clicked.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "toolkit/testing/headless_session.h"
#include "toolkit/toolkit.h"

namespace {

using tk::Session;

// A window with a button, an option array, a list and a hidden button; the
// cell of each press inside a control is logged as "name row,col".
class Panel : public tk::Window {
 public:
  Panel(std::string name, tk::Place at) : tk::Window(std::move(name)), at_(at) {}
  tk::CommandButton* cmdGo{};
  tk::OptionButton* optPick[3]{};
  tk::ListBox* lstNames{};
  tk::CommandButton* cmdHidden{};
  std::vector<std::string> log;

 protected:
  void build() override {
    // clang-format off
    declare({.caption = name(), .at = at_, .size = {14, 40}});
    cmdGo = &put<tk::CommandButton>({.name = "cmdGo", .at = {0, 1}, .size = {3, 12}, .tab = 1, .caption = "&Go"});
    optPick[0] = &put<tk::OptionButton>({.name = "optPick", .index = 0, .at = {4, 1}, .size = {1, 10}, .tab = 2, .caption = "One", .value = 1});
    optPick[1] = &put<tk::OptionButton>({.name = "optPick", .index = 1, .at = {5, 1}, .size = {1, 10}, .tab = 3, .caption = "Two"});
    optPick[2] = &put<tk::OptionButton>({.name = "optPick", .index = 2, .at = {6, 1}, .size = {1, 10}, .tab = 4, .caption = "Three"});
    lstNames = &put<tk::ListBox>({.name = "lstNames", .at = {8, 1}, .size = {3, 20}, .tab = 5});
    cmdHidden = &put<tk::CommandButton>({.name = "cmdHidden", .at = {0, 20}, .size = {3, 12}, .tab = 6, .caption = "Hidden", .visible = false});
    // clang-format on
    for (const auto& c : controls()) {
      tk::Control* control = c.get();
      control->onMouseUp = [this, control](int, int, int row, int col) {
        log.push_back(name() + "." + control->name() + " " + std::to_string(row) + "," + std::to_string(col));
      };
    }
    cmdGo->onClick = [this] { log.push_back(name() + ".cmdGo clicked"); };
    for (const char* item : {"Alpha", "Beta", "Gamma", "Delta", "Epsilon"}) lstNames->addItem(item);
    lstNames->onDblClick = [this] { log.push_back("opened " + lstNames->text()); };
  }

 private:
  tk::Place at_;
};

struct ClickByNameTest : ::testing::Test {
  Session s;
  Panel back{"BACK", {2, 2}};
  Panel front{"FRONT", {4, 30}};
  std::vector<std::string> Log() const {
    std::vector<std::string> all = back.log;
    all.insert(all.end(), front.log.begin(), front.log.end());
    return all;
  }
};

TEST_F(ClickByNameTest, TheActiveWindowFirstThenTheOthersFrontToBack) {
  back.show();
  front.show();
  s.click("cmdGo").run();  // both have one: the active window's
  EXPECT_EQ(Log(), (std::vector<std::string>{"FRONT.cmdGo 1,5", "FRONT.cmdGo clicked"}));
  front.log.clear();
  // With the back window active the front one is searched second.
  back.setFocus();
  s.click("cmdGo").run();
  EXPECT_EQ(Log(), (std::vector<std::string>{"BACK.cmdGo 1,5", "BACK.cmdGo clicked"}));
}

TEST_F(ClickByNameTest, LandsInTheMiddleOfThePartThatShows) {
  back.show();
  front.show();
  front.cmdGo->visible = false;
  // The front window's frame covers rows 5 on from column 30: of the back
  // window's button moved to columns 26 to 37, rows 4 to 6, the middle row
  // shows only columns 26 to 29. The back window then comes to the front,
  // and of its list all shows.
  back.cmdGo->move(0, 23, 3, 12);
  s.click("cmdGo").click("lstNames").run();
  EXPECT_EQ(back.log, (std::vector<std::string>{"BACK.cmdGo 1,1", "BACK.cmdGo clicked", "BACK.lstNames 1,9"}));
  EXPECT_EQ(back.lstNames->text(), "Beta");
}

TEST_F(ClickByNameTest, AnArrayNeedsItsIndex) {
  back.show();
  s.click("optPick", 2).run();
  EXPECT_TRUE(back.optPick[2]->value());
  EXPECT_FALSE(back.optPick[0]->value());
  s.click("optPick");
  try {
    s.run();
    FAIL() << "clicked an array without its index";
  } catch (const tk::ControlNotShown& e) {
    EXPECT_NE(std::string(e.what()).find("\"optPick\": it is a control array: give the index"), std::string::npos)
        << e.what();
  }
}

TEST_F(ClickByNameTest, ListItemsByTheirText) {
  back.show();
  s.clickItem("lstNames", "Gamma").run();
  EXPECT_EQ(back.lstNames->text(), "Gamma");
  EXPECT_EQ(back.log.back(), "BACK.lstNames 2,9");
  s.doubleClickItem("lstNames", "Alpha").run();
  EXPECT_EQ(back.log.back(), "opened Alpha");
  // Three rows show: Delta and Epsilon are below, until the list scrolls.
  s.clickItem("lstNames", "Epsilon");
  EXPECT_THROW(s.run(), tk::ControlNotShown);
  back.lstNames->setListIndex(4);
  s.clickItem("lstNames", "Epsilon").run();
  EXPECT_EQ(back.log.back(), "BACK.lstNames 2,9");
}

// The control is looked for when the script reaches the click, so a click
// can follow the key that opens its window.
TEST_F(ClickByNameTest, FoundWhereItStandsWhenTheScriptGetsThere) {
  s.then([this] { front.show(); }).click("cmdGo").run();
  EXPECT_EQ(front.log, (std::vector<std::string>{"FRONT.cmdGo 1,5", "FRONT.cmdGo clicked"}));
}

TEST_F(ClickByNameTest, FailsNamingTheControlWithTheScreen) {
  back.show();
  front.show();
  struct Case {
    const char* what;
    std::function<void()> click;
    const char* says;
  } cases[] = {
      {"no such control", [this] { s.click("cmdNone"); }, "\"cmdNone\": no control of that name shows"},
      {"a hidden one", [this] { s.click("cmdHidden"); }, "\"cmdHidden\": no control of that name shows"},
      {"an index no control has", [this] { s.click("optPick", 7); },
       "\"optPick\" (index 7): no control of that name shows"},
      {"an item not in the list", [this] { s.clickItem("lstNames", "Zeta"); }, "the list holds no such item"},
      {"a button that is no list", [this] { s.clickItem("cmdGo", "Go"); }, "it is not a list"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    c.click();
    try {
      s.run();
      ADD_FAILURE() << "no failure";
    } catch (const tk::ControlNotShown& e) {
      const std::string message = e.what();
      EXPECT_NE(message.find(c.says), std::string::npos) << message;
      EXPECT_NE(message.find(" BACK "), std::string::npos) << "the screen is missing: " << message;
    }
  }
  // Wholly under the front window: the back window's button, where the
  // front one stands.
  back.cmdGo->move(2, 29, 3, 8);
  front.cmdGo->visible = false;
  s.click("cmdGo");
  try {
    s.run();
    ADD_FAILURE() << "clicked a covered button";
  } catch (const tk::ControlNotShown& e) {
    EXPECT_NE(std::string(e.what()).find("covered by windows or controls in front"), std::string::npos) << e.what();
  }
  EXPECT_TRUE(back.log.empty());
}

}  // namespace
