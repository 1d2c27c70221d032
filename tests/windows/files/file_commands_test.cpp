// The File commands Open, Save and Save As.
#include <string>

#include "tests/windows/entry/entry_fixture.h"
#include "windows/entry/loan_file_io.h"
#include "windows/files/file_commands.h"

namespace {

const char* kLoan =
    "Name\r\n500.00\r\n9.00\r\n24\r\n 1 \r\n 1 \r\n03/06/1996\r\n0.00\r\n 0 \r\n 1 \r\n0\r\n02/06/1996\r\n 0 \r\n";

class FileCommandTest : public EntryTest {
 protected:
  quarlo::FileCommands& Commands() { return commands; }
  quarlo::FileCommands commands{program, w};
};

TEST_F(FileCommandTest, SaveAndSaveAsNeedTheEntryWindow) {
  for (auto command : {&quarlo::FileCommands::FileSaveCommand, &quarlo::FileCommands::FileSaveAsCommand}) {
    s.answer(tk::kOk);
    (commands.*command)();
    s.run();
  }
  ASSERT_EQ(s.boxes().size(), 2u);
  for (const auto& box : s.boxes()) {
    EXPECT_EQ(box.request.title, "UNABLE TO PROCEED");
    EXPECT_EQ(box.request.text, "The Amortization Schedule window must be active to use this feature.");
  }
}

TEST_F(FileCommandTest, OpenFillsTheWindowAndKeepsTheFileForSave) {
  Put("LOAN1.QRL", kLoan);
  std::string caption;
  s.then([&] { caption = s.screenText(); }).type("LOAN1.QRL").key("Enter");
  Commands().FileOpenCommand();
  s.run();
  EXPECT_NE(caption.find("Open File"), std::string::npos);
  EXPECT_TRUE(w.isVisible());
  EXPECT_EQ(w.txtAmount->text(), "500.00");
  EXPECT_EQ(State().currentFileSpec, dir.string() + "|LOAN1.QRL");
  EXPECT_EQ(State().lastFileSpec, PathOf("LOAN1.QRL"));
  EXPECT_FALSE(State().unsavedInput);

  // Save asks before replacing it; No leads to Save As.
  w.txtAmount->setText("600");
  std::string saveCaption;
  s.answer(tk::kNo).then([&] { saveCaption = s.screenText(); }).key("Esc");
  Commands().FileSaveCommand();
  s.run();
  ASSERT_EQ(s.boxes().size(), 1u);
  EXPECT_EQ(s.boxes()[0].request.title, "FILE EXISTS");
  EXPECT_NE(saveCaption.find("Save As"), std::string::npos);
  EXPECT_EQ(Get("LOAN1.QRL"), kLoan);

  // Yes replaces it, without the please-wait window.
  s.answer(tk::kYes);
  Commands().FileSaveCommand();
  s.run();
  EXPECT_EQ(Get("LOAN1.QRL").substr(0, 16), "Name\r\n600\r\n9.00\r");
  EXPECT_FALSE(State().unsavedInput);
}

TEST_F(FileCommandTest, OpenWithUnsavedInputOffersToSaveFirst) {
  Put("LOAN1.QRL", kLoan);
  Open();
  w.txtAmount->setText("999");
  // Yes: the save dialog, and nothing is opened afterwards.
  std::string screen;
  s.answer(tk::kYes).then([&] { screen = s.screenText(); }).key("Esc");
  Commands().FileOpenCommand();
  s.run();
  ASSERT_EQ(s.boxes().size(), 1u);
  EXPECT_EQ(s.boxes()[0].request.title, "CAUTION");
  EXPECT_EQ(s.boxes()[0].request.buttons, tk::kYesNo);
  EXPECT_NE(screen.find("Save As"), std::string::npos);
  EXPECT_EQ(w.txtAmount->text(), "999");
  // No: the input is given up and the file opens.
  s.answer(tk::kNo).type("LOAN1.QRL").key("Enter");
  Commands().FileOpenCommand();
  s.run();
  EXPECT_EQ(w.txtAmount->text(), "500.00");
}

// No to saving first gives the input up only for a loan that is then read
// in: while the window still holds it, the input stays unsaved, so that
// closing the window or the program asks about it again.
TEST_F(FileCommandTest, InputGivenUpForAnOpenStaysUnsavedUntilALoanIsRead) {
  Put("LOAN1.QRL", kLoan);
  Put("SHORT.QRL", std::string(kLoan).substr(0, 20));
  struct Case {
    const char* what;
    const char* typed;  // into the open dialog; nullptr cancels it
    const char* amount;
    bool unsaved;
  } cases[] = {
      {"the dialog cancelled", nullptr, "999", true},
      {"a file cut short", "SHORT.QRL", "999", true},
      {"a loan read in", "LOAN1.QRL", "500.00", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Open();
    w.txtAmount->setText("999");
    ASSERT_TRUE(State().unsavedInput);
    s.answer(tk::kNo);
    if (c.typed)
      s.type(c.typed).key("Enter").answer(tk::kOk);
    else
      s.key("Esc");
    Commands().FileOpenCommand();
    s.run();
    EXPECT_EQ(w.txtAmount->text(), c.amount);
    EXPECT_EQ(State().unsavedInput, c.unsaved);
    State().unsavedInput = false;
    w.unload();
  }
}

TEST(FullPathOf, AddsOneSlashBetweenDirectoryAndName) {
  EXPECT_EQ(quarlo::FullPathOf("/home/loans|LOAN1.QRL"), "/home/loans/LOAN1.QRL");
  EXPECT_EQ(quarlo::FullPathOf("/|LOAN1.QRL"), "/LOAN1.QRL");
  EXPECT_EQ(quarlo::FullPathOf("/media/disk/|A.QRL"), "/media/disk/A.QRL");
}

}  // namespace
