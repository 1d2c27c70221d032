// A headless run of the program in a fresh current directory.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "shell/main_window.h"
#include "shell/shared/program_state.h"
#include "toolkit/headless_session.h"
#include "toolkit/toolkit.h"

class ShellTest : public ::testing::Test {
 protected:
  void SetUp() override {
    quarlo::ResetProgramState();
    old_ = std::filesystem::current_path();
    std::string pattern = (std::filesystem::temp_directory_path() / "quarlo-shell-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
    std::filesystem::current_path(dir_);
  }
  void TearDown() override {
    std::filesystem::current_path(old_);
    std::error_code ignored;
    std::filesystem::remove_all(dir_, ignored);
  }

  // Starts the program with the welcome message answered.
  void Start(const std::string& commandLine = "") {
    quarlo::State().commandLine = commandLine;
    s.answer(tk::kOk);
    main.load();
    s.run();
  }

  void Put(const std::string& name, const std::string& bytes) {
    std::ofstream(dir_ / name, std::ios::binary) << bytes;
  }

  tk::MenuItem& Item(const char* name) { return *main.menu(name); }

  tk::Session s;
  quarlo::Quarlo main;
  std::filesystem::path dir_, old_;
};
