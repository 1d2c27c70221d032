// Typed paths, failed directories, Replace and names beyond plain ASCII.
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <vector>

#include "dialog_fixture.h"
#include "dialogs/common_dialog.h"

namespace {

// A directory highlighted in the directory list that cannot be opened: the
// error is shown once; then a listed file typed in the name box is accepted.
TEST_F(DialogTest, AfterAFailedDirectoryOpenTheUserCanStillAcceptAListedFile) {
  std::filesystem::create_directory(dir / "gone");
  Touch("KEEP.QRL");
  s.keys({"Tab", "Tab", "Tab", "Down"})  // highlight "gone" in the directory list
      .then([&] { std::filesystem::remove(dir / "gone"); })
      .key("Enter")  // OK: opening it fails, "Path not found"
      .key("Enter")  // answers the message box
      .type("KEEP.QRL")
      .key("Enter")  // a listed file: accept
      ;
  DialogCall c = Open("", dir.string());
  std::vector<std::string> texts;
  for (auto& b : s.boxes()) texts.push_back(b.request.text);
  EXPECT_EQ(texts, std::vector<std::string>{"Path not found"});
  EXPECT_FALSE(c.cancelled);
  EXPECT_EQ(c.name, "KEEP.QRL");
}

// "Replace" deletes the file named; a directory of that name is not a file.
TEST_F(DialogTest, ReplaceNeverRemovesADirectory) {
  std::filesystem::create_directory(dir / "REPORTS");
  s.click("optPrintTarget", 3).key("Tab").type("REPORTS").key("Enter");  // File:
  std::int16_t copies = 0;
  bool cancelled = true;
  FilePrint(copies, 0, 7, cancelled);
  EXPECT_FALSE(cancelled);
  EXPECT_TRUE(std::filesystem::is_directory(dir / "REPORTS")) << "the directory REPORTS was deleted";
}

// File names on disk are UTF-8; the program's text is the PC character set.
TEST_F(DialogTest, ANonAsciiFileNameIsShownAsItIsNamed) {
  Touch("caf\xC3\xA9.qrl");  // café.qrl
  std::string shown;
  s.then([&] { shown = s.text(8, 16, 16); }).key("Esc");
  Open("", dir.string());
  EXPECT_EQ(shown.substr(0, shown.find(" ")), "café.qrl") << "listed as \"" << shown << "\"";
  // Typed in the PC character set (130 is é), it names the file on disk.
  s.type("caf\x82.qrl").key("Enter");
  DialogCall c = Open("", dir.string());
  EXPECT_FALSE(c.cancelled);
  EXPECT_EQ(c.name, "caf\x82.qrl");
  EXPECT_TRUE(tk::IsRegularFilePath(tk::JoinPath(c.path, c.name)));
}

TEST_F(DialogTest, TheRootDirectoryIsUsableAndNotDoubled) {
  Touch("ROOT.QRL");
  std::string label;
  s.then([&] { label = s.text(7, 17, 5); }).type(dir.string() + "/ROOT.QRL").key("Enter");
  DialogCall c = Open("", "/");
  EXPECT_EQ(label, "/    ");
  EXPECT_FALSE(c.cancelled);
  EXPECT_EQ(c.path, dir.string());
  std::string name = "x", path = "/";
  bool cancelled = false;
  s.type("NEW").key("Enter");
  const std::string spec = FileSave(name, path, "*.qrl", "", 0, 7, cancelled);
  EXPECT_EQ(path, "/");
  EXPECT_EQ(name, "NEW.qrl");
  EXPECT_EQ(spec, "/|NEW.qrl");
}

// A typed path to a directory opens it, as a typed directory name does.
TEST_F(DialogTest, ATypedPathToADirectoryOpensIt) {
  std::filesystem::create_directories(dir / "DATA" / "2024");
  Touch("DATA/2024/IN.QRL");
  s.type("DATA/2024").key("Enter").type("IN.QRL").key("Enter");
  DialogCall c = Open("", dir.string());
  std::vector<std::string> texts;
  for (auto& b : s.boxes()) texts.push_back(b.request.text);
  EXPECT_TRUE(texts.empty()) << "first box: " << (texts.empty() ? "" : texts[0]);
  EXPECT_EQ(c.path, (dir / "DATA" / "2024").string());
  EXPECT_EQ(c.name, "IN.QRL");
}

// The same directory, unreadable (run as a user other than root).
TEST_F(DialogTest, AfterAnUnreadableDirectoryTheUserCanStillAcceptAListedFile) {
  if (::geteuid() == 0) GTEST_SKIP() << "root reads every directory";
  std::filesystem::create_directory(dir / "secret");
  ::chmod((dir / "secret").c_str(), 0);
  Touch("KEEP.QRL");
  s.keys({"Tab", "Tab", "Tab", "Down", "Enter", "Enter"}).type("KEEP.QRL").keys({"Enter", "Enter", "Esc"});
  DialogCall c = Open("", dir.string());
  std::vector<std::string> texts;
  for (auto& b : s.boxes()) texts.push_back(b.request.text);
  ::chmod((dir / "secret").c_str(), 0700);
  EXPECT_EQ(texts, std::vector<std::string>{"Path/File access error"});
  EXPECT_EQ(c.name, "KEEP.QRL");
}

// A name the list does not show (a hidden file), typed exactly, opens.
TEST_F(DialogTest, AHiddenFileTypedByNameOpensAndBlanksAroundANameAreDropped) {
  Touch(".draft.qrl");
  s.type("  .draft.qrl  ").key("Enter");
  DialogCall c = Open("", dir.string());
  EXPECT_FALSE(c.cancelled);
  EXPECT_EQ(c.name, ".draft.qrl");
  std::string name, path = dir.string();
  bool cancelled = true;
  s.type(" LOAN ").key("Enter");
  FileSave(name, path, "*.qrl", "Save As", 0, 7, cancelled);
  EXPECT_EQ(name, "LOAN.qrl");
}

// A clicked file whose name then gets a blank before it is still that file:
// the caller joins the name to the directory as it is handed back.
TEST_F(DialogTest, ABlankTypedBeforeAClickedNameIsDropped) {
  Touch("LOAN1.QRL");
  for (bool save : {false, true}) {
    SCOPED_TRACE(save ? "FileSave" : "FileOpen");
    s.clickItem("filOpenList", "LOAN1.QRL").key("Alt+N").key("Home").type(" ").key("Enter");
    DialogCall c = save ? Save("", dir.string()) : Open("", dir.string());
    EXPECT_FALSE(c.cancelled);
    EXPECT_EQ(c.name, "LOAN1.QRL");
    EXPECT_EQ(c.spec, dir.string() + "|LOAN1.QRL");
  }
}

// An empty name in the save dialog is no name: the dialog stays.
TEST_F(DialogTest, AnEmptyNameIsNotSaved) {
  std::string name, path = dir.string(), box;
  bool cancelled = false;
  s.key("Delete").key("Enter").then([&] { box = s.text(5, 28, 5); }).key("Esc");
  FileSave(name, path, "*.qrl", "Save As", 0, 7, cancelled);
  EXPECT_TRUE(cancelled);
  EXPECT_TRUE(s.boxes().empty());
  EXPECT_EQ(box, "*.QRL");
}

}  // namespace
