// Choosing the printer destination and the number of copies.
#include <filesystem>

#include "dialog_fixture.h"
#include "dialogs/common_dialog.h"

namespace {

using quarlo::CopiesFromText;

TEST(Copies, TypedCountsAreKeptBetweenOneAndNinetyNine) {
  struct Case {
    const char* typed;
    int copies;
  } cases[] = {{"150", 99}, {"0", 1},   {"-3", 1},    {"abc", 1}, {"2.5", 2}, {"3.5", 4},
               {" 7", 7},   {"99", 99}, {"99.4", 99}, {"1", 1},   {"", 1}};
  for (const Case& c : cases) EXPECT_EQ(CopiesFromText(c.typed), c.copies) << c.typed;
}

TEST_F(DialogTest, PortsAndCopiesAreTakenOnOk) {
  std::string copiesBox, caption;
  s.then([&] {
     copiesBox = s.text(6 + 8, 10 + 54, 5);
     caption = s.row(5);
   })
      .keys({"Down", "Alt+C"})
      .type("2.5")
      .key("Enter");
  PrintCall c = Print();
  EXPECT_FALSE(c.cancelled);
  EXPECT_EQ(c.copies, 2);
  EXPECT_EQ(copiesBox, "1    ");
  EXPECT_NE(caption.find(" Print "), std::string::npos);
  EXPECT_EQ(s.app.printerDestination, "LPT2");
  s.key("Esc");
  Print(3);
  EXPECT_EQ(s.app.printerDestination, "LPT2");  // Cancel changes nothing
}

TEST_F(DialogTest, FileTargetReplacesOrAppends) {
  Touch("OUT.TXT", "old");
  // File:, its name, Replace (the design choice): the old file is marked
  // to be replaced by the next printout, and stays whole until it is.
  s.click("optPrintTarget", 3).key("Tab").type("OUT.TXT").key("Enter");
  PrintCall c = Print();
  EXPECT_FALSE(c.cancelled);
  EXPECT_EQ(s.app.printerDestination, "OUT.TXT");
  EXPECT_EQ(tk::FileToReplace(), "OUT.TXT");
  EXPECT_TRUE(std::filesystem::exists(dir / "OUT.TXT"));

  // Append: nothing is to be replaced.
  s.click("optPrintTarget", 3).key("Tab").type("OUT.TXT").key("Alt+P").key("Enter");
  Print();
  EXPECT_EQ(tk::FileToReplace(), "");
  EXPECT_TRUE(std::filesystem::exists(dir / "OUT.TXT"));

  // Nor after a port is chosen, nor for a name that is not a plain file.
  s.click("optPrintTarget", 3).key("Tab").type("OUT.TXT").key("Enter");
  Print();
  s.key("Enter");
  Print();
  EXPECT_EQ(s.app.printerDestination, "LPT1");
  EXPECT_EQ(tk::FileToReplace(), "");
  s.click("optPrintTarget", 3).key("Tab").type("NEW.TXT").key("Enter");
  Print();
  EXPECT_EQ(tk::FileToReplace(), "");
}

TEST_F(DialogTest, AnEmptyFileNameBeepsAndStays) {
  s.click("optPrintTarget", 3).key("Enter").key("Esc");
  PrintCall c = Print();
  EXPECT_TRUE(c.cancelled);
  EXPECT_EQ(s.beeps(), 1);
  EXPECT_EQ(s.app.printerDestination, "LPT1");
}

TEST_F(DialogTest, APortAfterATypedNameDisablesTheNameBox) {
  bool boxEnabled = true;
  s.click("optPrintTarget", 3)
      .key("Tab")
      .type("OUT.TXT")
      .click("optPrintTarget", 2)
      .then([&] { boxEnabled = frmCmnDlg().txtPrintFile->enabled; })
      .key("Enter");
  Print();
  EXPECT_FALSE(boxEnabled);
  EXPECT_EQ(frmCmnDlg().isLoaded(), false);
  EXPECT_EQ(s.app.printerDestination, "LPT3");
}

}  // namespace
