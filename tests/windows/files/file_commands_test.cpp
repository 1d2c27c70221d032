// The File commands Open, Save and Save As.
#include <filesystem>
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

// A good loan on the screen, then an Open that fails: whatever the failure,
// Save still names the good loan's file, and writes the figures there.
TEST_F(FileCommandTest, AFailedOpenKeepsSaveOnTheFileOnTheScreen) {
  Put("GOOD.QRL", kLoan);
  Put("SHORT.QRL", std::string(kLoan).substr(0, 20));
  Put("LONG.QRL", std::string(5000, 'x') + "\r\n");
  Put("NAN.QRL", "Name\r\n1\r\n2\r\n3\r\nmonthly\r\n");
  s.type("GOOD.QRL").key("Enter");
  commands.FileOpenCommand();
  s.run();
  ASSERT_EQ(w.txtAmount->text(), "500.00");
  for (const char* damaged : {"SHORT.QRL", "LONG.QRL", "NAN.QRL"}) {
    SCOPED_TRACE(damaged);
    s.type(damaged).key("Enter").answer(tk::kOk);
    commands.FileOpenCommand();
    s.run();
    EXPECT_EQ(w.txtAmount->text(), "500.00");
    EXPECT_EQ(State().currentFileSpec, dir.string() + "|GOOD.QRL");
    EXPECT_EQ(State().lastFileSpec, PathOf("GOOD.QRL"));
  }
  w.txtAmount->setText("700");
  const std::size_t before = s.boxes().size();
  s.answer(tk::kYes);
  commands.FileSaveCommand();
  s.run();
  ASSERT_EQ(s.boxes().size(), before + 1);
  EXPECT_EQ(s.boxes().back().request.text, PathOf("GOOD.QRL") + tk::NL + "already exists.  Overwrite?");
  EXPECT_EQ(Get("GOOD.QRL").substr(0, 11), "Name\r\n700\r\n");
  EXPECT_EQ(Get("SHORT.QRL"), std::string(kLoan).substr(0, 20));
}

// Two programs, one loan file: the other saved it after this one read it.
// Before replacing it the save asks, naming the file; No keeps the file and
// the input as they are, Yes replaces it; a file this program wrote last is
// replaced without the question.
TEST_F(FileCommandTest, ASaveOverAFileChangedSinceItWasReadAsksFirst) {
  Put("SHARED.QRL", kLoan);
  s.type("SHARED.QRL").key("Enter");
  commands.FileOpenCommand();
  s.run();
  const std::string theirs = std::string(kLoan).replace(6, 6, "123.00");
  // The other program's save, made as this one makes its own: a new file
  // renamed over the old.
  Put("theirs.tmp", theirs);
  std::filesystem::rename(PathOf("theirs.tmp"), PathOf("SHARED.QRL"));
  w.txtAmount->setText("800.00");
  const std::string question = PathOf("SHARED.QRL") + tk::NL + "has been changed since it was opened or saved here." +
                               tk::NL + "Replace it with the loan on the screen?";

  for (auto command : {&quarlo::FileCommands::FileSaveCommand, &quarlo::FileCommands::FileSaveAsCommand}) {
    const std::size_t before = s.boxes().size();
    if (command == &quarlo::FileCommands::FileSaveAsCommand) s.key("Enter");  // the dialog offers SHARED.QRL
    s.answer(tk::kYes).answer(tk::kNo);
    (commands.*command)();
    s.run();
    ASSERT_EQ(TitlesFrom(before), (std::vector<std::string>{"FILE EXISTS", "FILE CHANGED"}));
    EXPECT_EQ(s.boxes().back().request.text, question);
    EXPECT_EQ(s.boxes().back().request.buttons, tk::kYesNo);
    EXPECT_EQ(s.boxes().back().request.defaultButton, 2);
    EXPECT_EQ(Get("SHARED.QRL"), theirs);
    EXPECT_TRUE(State().unsavedInput);
    EXPECT_EQ(w.txtAmount->text(), "800.00");
  }

  s.answer(tk::kYes).answer(tk::kYes);
  commands.FileSaveCommand();
  s.run();
  EXPECT_EQ(Get("SHARED.QRL").substr(0, 14), "Name\r\n800.00\r\n");
  EXPECT_FALSE(State().unsavedInput);

  // Written by this program last: only the usual question.
  w.txtAmount->setText("900.00");
  const std::size_t before = s.boxes().size();
  s.answer(tk::kYes);
  commands.FileSaveCommand();
  s.run();
  EXPECT_EQ(TitlesFrom(before), std::vector<std::string>{"FILE EXISTS"});
  EXPECT_EQ(Get("SHARED.QRL").substr(0, 14), "Name\r\n900.00\r\n");
}

TEST(FullPathOf, AddsOneSlashBetweenDirectoryAndName) {
  EXPECT_EQ(quarlo::FullPathOf("/home/loans|LOAN1.QRL"), "/home/loans/LOAN1.QRL");
  EXPECT_EQ(quarlo::FullPathOf("/|LOAN1.QRL"), "/LOAN1.QRL");
  EXPECT_EQ(quarlo::FullPathOf("/media/disk/|A.QRL"), "/media/disk/A.QRL");
}

}  // namespace
