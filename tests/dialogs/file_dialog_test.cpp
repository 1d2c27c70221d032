// Choosing a file to open or save, on real directories.
#include <sys/stat.h>

#include <filesystem>
#include <vector>

#include "dialog_fixture.h"
#include "dialogs/common_dialog.h"
#include "toolkit/file_lists.h"

namespace {

using Names = std::vector<std::string>;

// Steps queued on s run while the Open further down has the dialog on the screen, so whatever is
// to be checked must be copied out inside then, before Esc takes the dialog away. The other tests
// here are built the same way: script first, call second, checks last.
TEST_F(DialogTest, ListsMatchingFilesWithoutRegardToCaseAndShowsThePatternInCapitals) {
  Touch("loan.qrl");
  Touch("LOAN2.QRL");
  Touch("notes.txt");
  // Matches *.qrl but is missing from the expected list: names that begin with a full stop are not
  // shown under this pattern.
  Touch(".hidden.qrl");
  Names listed;
  std::string nameBox, caption;
  s.then([&] {
     listed = ListedFiles();
     nameBox = s.text(5, 28, 21);
     caption = s.row(2);
   }).key("Esc");
  DialogCall c = Open("", dir.string(), "*.qrl");
  EXPECT_TRUE(c.cancelled);
  // The order counts too. Byte order would put LOAN2.QRL first, capitals sorting before small
  // letters; with case disregarded the names first differ at '.' against '2', and '.' is lower.
  EXPECT_EQ(listed, (Names{"loan.qrl", "LOAN2.QRL"}));
  EXPECT_EQ(nameBox, "*.QRL                ");
  EXPECT_NE(caption.find(" Open File "), std::string::npos);
  // The path label, 33 columns wide, shows as much of the path as fits
  // (the temporary folder may have a long name).
  const std::string shown = dir.string().substr(0, 33);
  // Reads only as many columns as the expected text has, so a path shorter than 33 is not compared
  // with the blanks after it.
  EXPECT_EQ(s.text(7, 17, static_cast<int>(shown.size())), shown);
}

// Enter on a pattern filters instead of choosing, which is why the script still needs Esc to end
// the call. The typed text takes the place of the pattern the box opened with.
TEST_F(DialogTest, TypingAPatternKeepsTheDialogOpenWithTheNewList) {
  Touch("a.qrl");
  Touch("b.txt");
  Names listed;
  std::string nameBox;
  s.type("*.txt")
      .key("Enter")
      .then([&] {
        listed = ListedFiles();
        nameBox = s.text(5, 28, 5);
      })
      .key("Esc");
  DialogCall c = Open("", dir.string());
  EXPECT_EQ(listed, Names{"b.txt"});
  EXPECT_EQ(nameBox, "*.TXT");
  EXPECT_TRUE(c.cancelled);
  EXPECT_EQ(c.name, "");  // the caller's texts are left alone
  EXPECT_EQ(c.path, dir.string());
}

TEST_F(DialogTest, AListedNameAcceptsInBothAndIsHandedBackAsTheFileSpec) {
  Touch("LOAN1.QRL");
  s.type("LOAN1.QRL").key("Enter");
  DialogCall o = Open("", dir.string());
  EXPECT_FALSE(o.cancelled);
  EXPECT_EQ(o.name, "LOAN1.QRL");
  EXPECT_EQ(o.path, dir.string());
  EXPECT_EQ(o.spec, dir.string() + "|LOAN1.QRL");
  // The first call has used up its own steps; the second gets a fresh script on the same session
  // and dialog object.
  s.type("LOAN1.QRL").key("Enter");
  DialogCall v = Save("", dir.string());
  EXPECT_FALSE(v.cancelled);
  EXPECT_EQ(v.name, "LOAN1.QRL");
}

TEST_F(DialogTest, TypingAnExistingNameInAnotherCaseChoosesThatFile) {
  Touch("Loan1.qrl");
  s.type("LOAN1.QRL").key("Enter");
  DialogCall o = Open("", dir.string());
  EXPECT_FALSE(o.cancelled);
  // The name comes back as the directory spells it, not as typed: where file names are
  // case-sensitive, LOAN1.QRL would open nothing.
  EXPECT_EQ(o.name, "Loan1.qrl");
}

TEST_F(DialogTest, AnUnknownNameIsNotFoundInOpenButIsANewFileInSave) {
  // The answer is for the message box the unknown name raises. The dialog is still open after it,
  // so Esc has to follow.
  s.answer(tk::kOk).type("MISSING.QRL").key("Enter").key("Esc");
  DialogCall o = Open("", dir.string());
  EXPECT_TRUE(o.cancelled);
  ASSERT_EQ(s.boxes().size(), 1u);
  EXPECT_EQ(s.boxes()[0].request.text, "File not found");
  EXPECT_EQ(s.boxes()[0].request.title, "Open File");
  s.type("NEW.QRL").key("Enter");
  DialogCall v = Save("", dir.string());
  EXPECT_FALSE(v.cancelled);
  EXPECT_EQ(v.name, "NEW.QRL");
}

// A name that is there but no file to open says so, as the command line
// does, rather than "File not found".
TEST_F(DialogTest, APipeOrADeviceTypedInOpenIsNotARegularFile) {
  // An ordinary open of a pipe for reading waits until something writes to it, and /dev/zero never
  // comes to an end, so both must be turned down by their kind and not by trying to read them.
  ASSERT_EQ(::mkfifo((dir / "PIPE.QRL").c_str(), 0600), 0);
  std::filesystem::create_symlink("/dev/zero", dir / "ZERO.QRL");
  // The link's target is never created. Following the link finds nothing, hence the plain "File
  // not found" in the table.
  std::filesystem::create_symlink(dir / "GONE.QRL", dir / "DANGLING.QRL");
  struct Case {
    const char* typed;
    std::string text;
  } cases[] = {
      {"PIPE.QRL", "Unable to open file " + (dir / "PIPE.QRL").string() + "\r\n(not a regular file)"},
      {"ZERO.QRL", "Unable to open file " + (dir / "ZERO.QRL").string() + "\r\n(not a regular file)"},
      {"DANGLING.QRL", "File not found"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    s.answer(tk::kOk).type(c.typed).key("Enter").key("Esc");
    // The session keeps the boxes of earlier rounds, so each round checks for one more than before
    // and looks at the last.
    const std::size_t before = s.boxes().size();
    DialogCall o = Open("", dir.string());
    EXPECT_TRUE(o.cancelled);
    ASSERT_EQ(s.boxes().size(), before + 1);
    EXPECT_EQ(s.boxes().back().request.text, c.text);
    EXPECT_EQ(s.boxes().back().request.title, "Open File");
  }
}

TEST_F(DialogTest, SaveAddsThePatternsExtensionToANameWithoutAFullStop) {
  struct Case {
    const char* typed;
    const char* saved;
  } cases[] = {{"LOAN", "LOAN.qrl"}, {"LOAN.DAT", "LOAN.DAT"}, {"LOAN.", "LOAN."}, {"loan", "loan.qrl"}};
  // The extension is taken as the caller's pattern spells it, "*.qrl", not in the capitals the
  // name box shows. "LOAN." already has a full stop and so gains nothing.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    s.type(c.typed).key("Enter");
    DialogCall v = Save("", dir.string());
    EXPECT_EQ(v.name, c.saved);
    EXPECT_EQ(v.spec, dir.string() + "|" + c.saved);
  }
}

TEST_F(DialogTest, SaveStartsInADirectoryGivenWithATrailingSlashAndDropsIt) {
  std::filesystem::create_directory(dir / "DATA");
  Touch("DATA/OLD.QRL");
  std::string path = (dir / "DATA").string() + "/", name = "*.QRL";
  bool cancelled = false;
  Names listed;
  s.then([&] { listed = ListedFiles(); }).key("Esc");
  // The path is rewritten without its slash even though the dialog is cancelled.
  FileSave(name, path, "*.qrl", "Save As", 0, 7, cancelled);
  EXPECT_TRUE(cancelled);
  EXPECT_EQ(path, (dir / "DATA").string());
  EXPECT_EQ(listed, Names{"OLD.QRL"});
}

TEST_F(DialogTest, CancelButtonAndDoubleClick) {
  Touch("ONE.QRL");
  Touch("TWO.QRL");
  s.click("cmdOpenCancel");
  DialogCall c = Open("ONE.QRL", dir.string());
  EXPECT_TRUE(c.cancelled);
  EXPECT_EQ(c.name, "ONE.QRL");
  // The double click both selects and accepts; no Enter follows it.
  s.doubleClickItem("filOpenList", "TWO.QRL");
  DialogCall d = Open("", dir.string());
  EXPECT_FALSE(d.cancelled);
  EXPECT_EQ(d.name, "TWO.QRL");
}

// The list is 16 columns wide: longer names are cut in the middle so that
// two of them never read alike, and the one highlighted, with the keys or
// the mouse, is in the name box whole.
TEST_F(DialogTest, LongNamesAreCutSoTheyDifferAndTheNameBoxHoldsTheWholeName) {
  Touch("LOAN1.qrl");
  Touch("recovered-20261221-061530.qrl");
  Touch("recovered-20261222-061530.qrl");
  Names listed;
  std::string byKey, byClick;
  // Tab reaches the list and the second Down lands on its second row. The list starts at screen
  // row 8, so the click on row 10 takes the third name.
  s.then([&] { listed = ListedFiles(); })
      .keys({"Tab", "Down", "Down"})
      .then([&] { byKey = frmCmnDlg().txtOpenFile->text(); })
      .click(10, 17)
      .then([&] { byClick = frmCmnDlg().txtOpenFile->text(); })
      .key("Enter");
  DialogCall c = Open("", dir.string());
  // Cut at 16 columns, both long names would read "recovered-202612". Instead 3 characters, "~",
  // the 7 around the difference, "~" and the 4 of the extension make 16.
  EXPECT_EQ(listed, (Names{"LOAN1.qrl", "rec~1221-06~.qrl", "rec~1222-06~.qrl"}));
  EXPECT_EQ(byKey, "recovered-20261221-061530.qrl");
  EXPECT_EQ(byClick, "recovered-20261222-061530.qrl");
  EXPECT_FALSE(c.cancelled);
  EXPECT_EQ(c.name, "recovered-20261222-061530.qrl");
}

TEST_F(DialogTest, AnEmptyPatternListsEveryFile) {
  Touch("a.qrl");
  Touch("README");
  Names listed;
  s.then([&] { listed = ListedFiles(); }).key("Esc");
  Open("", dir.string(), "");
  EXPECT_EQ(listed, (Names{"a.qrl", "README"}));
}

TEST_F(DialogTest, TypedDirectoriesMoveTheListsAndStayOpen) {
  std::filesystem::create_directory(dir / "sub");
  Touch("sub/IN.QRL");
  s.type("sub").key("Enter").type("IN.QRL").key("Enter");
  DialogCall o = Open("", dir.string());
  EXPECT_FALSE(o.cancelled);
  EXPECT_EQ(o.name, "IN.QRL");
  EXPECT_EQ(o.path, (dir / "sub").string());
  // A directory typed in front of a name goes into the path, and the rest is treated as a name
  // typed alone, extension included.
  s.type("sub/NEW").key("Enter");
  DialogCall v = Save("", dir.string());
  EXPECT_EQ(v.name, "NEW.qrl");
  EXPECT_EQ(v.path, (dir / "sub").string());
}

TEST_F(DialogTest, ADirectoryThatCannotBeReadIsReportedAndTheListsStay) {
  Touch("plain");  // a file where a directory is expected
  // "plain" exists but cannot be entered, so the complaint is about the path and not about the
  // file x.qrl.
  s.answer(tk::kOk).type("plain/x.qrl").key("Enter").key("Esc");
  DialogCall o = Open("", dir.string());
  EXPECT_TRUE(o.cancelled);
  ASSERT_EQ(s.boxes().size(), 1u);
  EXPECT_EQ(s.boxes()[0].request.title, "Open File");
  EXPECT_EQ(s.boxes()[0].request.text, "Path not found");

  // A directory removed while it is highlighted in the directory list.
  std::filesystem::create_directory(dir / "gone");
  // Gives the file list something to keep: an emptied list would show up as a difference.
  Touch("KEEP.QRL");
  Names listed;
  std::string focused;
  // Three Tabs reach the directory list and Down highlights "gone". Removing it only then leaves
  // the dialog with an entry that is no longer on the disk when Enter tries to move there.
  s.answer(tk::kOk)
      .keys({"Tab", "Tab", "Tab", "Down"})
      .then([&] { std::filesystem::remove(dir / "gone"); })
      .key("Enter")
      .then([&] {
        listed = ListedFiles();
        focused = s.app.activeControl()->name();
      })
      .key("Esc");
  Open("", dir.string());
  // Two, because the box from the first half of the test is still counted.
  ASSERT_EQ(s.boxes().size(), 2u);
  EXPECT_EQ(s.boxes().back().request.title, "Open File");
  EXPECT_EQ(s.boxes().back().request.text, "Path not found");
  EXPECT_EQ(listed, Names{"KEEP.QRL"});
  // The keys left the focus in the directory list, so the dialog itself has moved it back to the
  // name box after the failure.
  EXPECT_EQ(focused, "txtOpenFile");
}

// A link is listed as what it points at; a dangling link and a named pipe
// are neither file nor directory and are left out of both lists.
TEST_F(DialogTest, LinksListAsWhatTheyPointAtAndOddEntriesAreLeftOut) {
  Touch("REAL.QRL");
  std::filesystem::create_directory(dir / "sub");
  std::filesystem::create_symlink("REAL.QRL", dir / "LINK.QRL");
  std::filesystem::create_symlink("nowhere.qrl", dir / "DANGLING.QRL");
  std::filesystem::create_directory_symlink("sub", dir / "SUBLINK");
  ASSERT_EQ(::mkfifo((dir / "PIPE.QRL").c_str(), 0600), 0);
  Names files, dirs;
  s.then([&] {
     files = ListedFiles();
     for (int r = 10; r < 19; ++r) {
       std::string t = s.text(r, 34, 16);
       // On a blank row nothing is found and the erase empties the whole string, so the row drops
       // out below.
       t.erase(0, t.find_first_not_of(' '));
       while (!t.empty() && t.back() == ' ') t.pop_back();
       // Other entries in these rows depend on where the scratch directory lies, so they are
       // passed over. Anything with QRL in it is kept, so that a file, pipe or dangling link
       // listed as a directory fails the comparison.
       if (t == "sub" || t == "SUBLINK" || t.find("QRL") != std::string::npos) dirs.push_back(t);
     }
   }).key("Esc");
  Open("", dir.string());
  EXPECT_EQ(files, (Names{"LINK.QRL", "REAL.QRL"}));
  EXPECT_EQ(dirs, (Names{"sub", "SUBLINK"}));

  // The two checks treat links differently: IsDirectoryPath follows SUBLINK to its directory,
  // while IsRegularFilePath judges LINK.QRL itself and says no although its target is a regular
  // file.
  EXPECT_TRUE(tk::IsDirectoryPath((dir / "SUBLINK").string()));
  EXPECT_FALSE(tk::IsDirectoryPath((dir / "REAL.QRL").string()));
  EXPECT_TRUE(tk::IsRegularFilePath((dir / "REAL.QRL").string()));
  EXPECT_FALSE(tk::IsRegularFilePath((dir / "LINK.QRL").string()));  // a link is not replaced
  EXPECT_FALSE(tk::IsRegularFilePath((dir / "PIPE.QRL").string()));
  EXPECT_FALSE(tk::IsRegularFilePath((dir / "sub").string()));
}

}  // namespace
