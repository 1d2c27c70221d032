// A headless screen and a fresh directory of loan files for the dialogs.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "dialogs/common_dialog.h"
#include "tests/support/scratch_dir.h"
#include "toolkit/testing/headless_session.h"
#include "toolkit/toolkit.h"

class DialogTest : public ScratchDir {
 protected:
  DialogTest() : ScratchDir("quarlo-dlg-", Current::Enter) {}
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(ScratchDir::SetUp());
    s.app.printerDestination = "LPT1";
  }
  void Touch(const std::string& name, const std::string& bytes = "x") {
    std::filesystem::create_directories((dir / name).parent_path());
    Put(name, bytes);
  }
  // The rows of the file list, as shown.
  std::vector<std::string> ListedFiles() {
    std::vector<std::string> out;
    for (int r = 0; r < 11; ++r) {
      std::string t = s.text(8 + r, 16, 16);
      while (!t.empty() && t.back() == ' ') t.pop_back();
      if (!t.empty()) out.push_back(t);
    }
    return out;
  }

  // The dialog's calls, on this test's dialog.
  std::string FileOpen(std::string& name, std::string& path, const std::string& pattern, const std::string& title,
                       int text, int back, bool& cancelled) {
    return quarlo::FileOpen(dialog, name, path, pattern, title, text, back, cancelled);
  }
  std::string FileSave(std::string& name, std::string& path, const std::string& pattern, const std::string& title,
                       int text, int back, bool& cancelled) {
    return quarlo::FileSave(dialog, name, path, pattern, title, text, back, cancelled);
  }
  void FilePrint(std::int16_t& copies, int text, int back, bool& cancelled) {
    quarlo::FilePrint(dialog, copies, text, back, cancelled);
  }
  quarlo::CommonDialog& frmCmnDlg() { return dialog; }

  // One call of a file dialog: the caller's texts before and after, and the
  // choice it hands back as directory "|" name.
  struct DialogCall {
    std::string name, path;
    bool cancelled = false;
    std::string spec{};
  };
  DialogCall Open(std::string name, std::string path, const std::string& pattern = "*.qrl") {
    DialogCall c{std::move(name), std::move(path)};
    c.spec = FileOpen(c.name, c.path, pattern, "Open File", 0, 7, c.cancelled);
    return c;
  }
  DialogCall Save(std::string name, std::string path, const std::string& pattern = "*.qrl") {
    DialogCall c{std::move(name), std::move(path)};
    c.spec = FileSave(c.name, c.path, pattern, "Save As", 0, 7, c.cancelled);
    return c;
  }

  // One call of the print dialog: the copies before and after.
  struct PrintCall {
    std::int16_t copies = 0;
    bool cancelled = false;
  };
  PrintCall Print(std::int16_t copies = 0) {
    PrintCall c{copies};
    FilePrint(c.copies, 0, 7, c.cancelled);
    return c;
  }

  tk::Session s;
  quarlo::CommonDialog dialog;
};
