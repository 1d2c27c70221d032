// A fresh directory for one help test, made the current directory while
// the test runs, and a viewer that writes down what the engine asks of it.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "help/help_engine.h"

class HelpScratch : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (std::filesystem::temp_directory_path() / "quarlo-help-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
    old_ = std::filesystem::current_path();
    std::filesystem::current_path(dir_);
  }
  void TearDown() override {
    std::filesystem::current_path(old_);
    std::error_code ignored;
    std::filesystem::remove_all(dir_, ignored);
  }

  std::string PathOf(const std::string& name) const { return (dir_ / name).string(); }

  void Put(const std::string& name, const std::string& bytes) const {
    std::filesystem::create_directories((dir_ / name).parent_path());
    std::ofstream out(PathOf(name), std::ios::binary);
    out << bytes;
  }

  std::filesystem::path dir_;
  std::filesystem::path old_;
};

// Lines joined with CR LF, as the help file is written.
inline std::string HelpText(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\r\n";
  return text;
}

class RecordingViewer final : public quarlo::HelpViewer {
 public:
  void ShowHelpMessage(const std::string& text) override { events.push_back("message: " + text); }
  void CloseViewer() override { events.push_back("close"); }
  void EnableTopicButtons() override { events.push_back("enable"); }
  void PresentTopic(const std::string& askedName, const std::string& indexName) override {
    events.push_back("present: " + askedName + " | " + indexName);
  }

  // What happened since the last call.
  std::vector<std::string> Take() {
    std::vector<std::string> taken;
    taken.swap(events);
    return taken;
  }

  std::vector<std::string> events;
};
