// A fresh directory for one test, removed with everything in it afterwards.
// Tests of the program and its dialogs also run inside it, as the program
// keeps its files in the current directory; they also get a per-user
// configuration folder of their own inside it (XDG_CONFIG_HOME, made only
// when the program makes it), so the tester's own preferences never count.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

class ScratchDir : public ::testing::Test {
 protected:
  enum class Current { Stay, Enter };

  // The directory is made under the system's temporary directory with the
  // name prefix + six random characters.
  explicit ScratchDir(std::string prefix = "quarlo-files-", Current current = Current::Stay)
      : prefix_(std::move(prefix)), current_(current) {}

  void SetUp() override {
    std::string pattern = (std::filesystem::temp_directory_path() / (prefix_ + "XXXXXX")).string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    dir = pattern;
    if (current_ == Current::Enter) {
      old_ = std::filesystem::current_path();
      std::filesystem::current_path(dir);
      if (const char* was = std::getenv("XDG_CONFIG_HOME")) oldConfig_ = was;
      ::setenv("XDG_CONFIG_HOME", (dir / "config").c_str(), 1);
    }
  }
  void TearDown() override {
    if (!old_.empty()) {
      std::filesystem::current_path(old_);
      if (oldConfig_)
        ::setenv("XDG_CONFIG_HOME", oldConfig_->c_str(), 1);
      else
        ::unsetenv("XDG_CONFIG_HOME");
    }
    std::error_code ignored;
    if (!dir.empty()) std::filesystem::remove_all(dir, ignored);
  }

  std::string PathOf(const std::string& name) const { return (dir / name).string(); }
  // The user's own preferences file while the test runs in the directory.
  std::string UserPreferencesPath() const { return (dir / "config" / "quarlo" / "QRLPREFS.INI").string(); }

  void Put(const std::string& name, const std::string& bytes) const {
    std::ofstream out(dir / name, std::ios::binary);
    out << bytes;
  }

  std::string Get(const std::string& name) const {
    std::ifstream in(dir / name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }

  // What the directory holds, to see that no temporary file stayed behind.
  std::vector<std::string> NamesHeld() const {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
      names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
  }

  std::filesystem::path dir;

 private:
  std::string prefix_;
  Current current_;
  std::filesystem::path old_;
  std::optional<std::string> oldConfig_;
};
