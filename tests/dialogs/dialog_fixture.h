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

  tk::Session s;
};

// One call of a file dialog: the caller's texts before and after, and the
// choice it hands back as directory "|" name.
struct DialogCall {
  std::string name, path;
  bool cancelled = false;
  std::string spec{};
};

inline DialogCall Open(std::string name, std::string path, const std::string& pattern = "*.qrl") {
  DialogCall c{std::move(name), std::move(path)};
  c.spec = quarlo::FileOpen(c.name, c.path, pattern, "Open File", 0, 7, c.cancelled);
  return c;
}

inline DialogCall Save(std::string name, std::string path, const std::string& pattern = "*.qrl") {
  DialogCall c{std::move(name), std::move(path)};
  c.spec = quarlo::FileSave(c.name, c.path, pattern, "Save As", 0, 7, c.cancelled);
  return c;
}
