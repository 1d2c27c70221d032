// The first screen of every window, whole, as the user reaches it from the
// menu bar: kept as golden texts in tests/shell/golden/screens/ (the format
// is in tests/support/screen_picture.h), so a change of layout shows as a
// diff to read.
//
// Refresh after a deliberate change of a screen: run
//   QUARLO_UPDATE_GOLDEN=1 ./shell_tests --gtest_filter='FirstScreens/*'
// in the build folder (tests/shell), and read the diff before committing. A
// failed comparison leaves the screen as <name>.actual beside shell_tests.
//
// The program runs on Tuesday 6 February 1996 in a fresh directory
// /tmp/qs-XXXXXX (under /tmp whatever TMPDIR says, so the directory tree the
// file dialogs show is always the same), which holds a few loan files, a
// file of another kind, a subdirectory and the help text of the source
// tree. The directory's six random letters show as XXXXXX.
#include <cctype>
#include <filesystem>
#include <fstream>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include <stdlib.h>

#include "shell_fixture.h"
#include "tests/support/golden.h"
#include "tests/support/screen_picture.h"

namespace {

struct FirstScreen {
  const char* golden;  // the file under golden/screens/
  // The user's way to the screen after the start (welcome answered).
  std::function<void(tk::Session&)> reach;
  // How the user leaves a modal window again, once the screen is taken.
  std::vector<const char*> leave;
};

// A failing case names its golden file.
void PrintTo(const FirstScreen& screen, std::ostream* out) { *out << screen.golden; }

// A loan the entry window's Okay accepts: name, interest method, amount,
// rate, term, first due date (the one proposed), frequency, payment.
void TypeALoan(tk::Session& s) {
  s.keys({"Alt+Z", "Enter", "Enter"}).type("10000").key("Enter").type("12").key("Enter").type("12");
  s.keys({"Enter", "Enter", "Enter"}).type("0");
}

const FirstScreen kScreens[] = {
    {"main_window.txt", [](tk::Session&) {}, {}},
    {"entry_window.txt", [](tk::Session& s) { s.key("Alt+Z"); }, {}},
    {"loan_calculator.txt", [](tk::Session& s) { s.key("Alt+L"); }, {}},
    {"preferences.txt",
     [](tk::Session& s) {
       s.keys({"Alt+F", "r"});
     },
     {"Esc"}},
    {"help_contents.txt",
     [](tk::Session& s) {
       s.keys({"Alt+H", "c"});
     },
     {}},
    {"file_open.txt",
     [](tk::Session& s) {
       s.keys({"Alt+F", "o"});
     },
     {"Esc"}},
    {"file_save_as.txt",
     [](tk::Session& s) {
       s.keys({"Alt+Z", "Alt+F", "a"});
     },
     {"Esc"}},
    {"print_destination.txt",
     [](tk::Session& s) {
       TypeALoan(s);
       s.key("Alt+O");
     },
     {"Esc"}},
    {"payment_plan.txt",
     [](tk::Session& s) {
       s.keys({"Alt+Z", "F8"});
     },
     {"Esc"}},
    {"print_dialog.txt",
     [](tk::Session& s) {
       TypeALoan(s);
       s.keys({"Alt+O", "Enter"});  // Printer
     },
     {"Esc", "Esc"}},  // back to the destination, then to the entry
    {"truth_in_lending.txt",
     [](tk::Session& s) {
       TypeALoan(s);
       s.key("Alt+G");
     },
     {"Alt+C"}},
};

class FirstScreenTest : public ShellTest, public ::testing::WithParamInterface<FirstScreen> {
 protected:
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(ShellTest::SetUp());
    OnAFixedDay();
    char pattern[] = "/tmp/qs-XXXXXX";
    ASSERT_NE(::mkdtemp(pattern), nullptr);
    home_ = pattern;
    std::filesystem::current_path(home_);
    for (const char* name : {"LOAN1.QRL", "smith.qrl", "Zeta.QRL", "notes.txt"}) std::ofstream(home_ / name) << "x";
    std::filesystem::create_directory(home_ / "ARCHIVE");
    std::filesystem::copy_file(QUARLO_HELP_TEXT, home_ / "QUARLO.HLP");
  }
  void TearDown() override {
    std::filesystem::current_path(dir);
    std::error_code ignored;
    if (!home_.empty()) std::filesystem::remove_all(home_, ignored);
    ShellTest::TearDown();
  }

  // The screen as its golden text, the directory's random letters masked.
  std::string Picture() const {
    std::string picture = ScreenPicture(s.backend.screen(), s.backend.caret());
    const std::string leaf = home_.filename().string();
    for (std::size_t at; (at = picture.find(leaf)) != std::string::npos;) picture.replace(at, leaf.size(), "qs-XXXXXX");
    return picture;
  }

  std::filesystem::path home_;
};

TEST_P(FirstScreenTest, ShowsAsItsGoldenText) {
  Start();
  GetParam().reach(s);
  std::string picture;
  s.then([&] { picture = Picture(); });
  for (const char* key : GetParam().leave) s.key(key);
  s.run();
  EXPECT_TRUE(golden::MatchesGolden(std::filesystem::path(QUARLO_GOLDEN_DIR) / GetParam().golden, picture));
}

INSTANTIATE_TEST_SUITE_P(FirstScreens, FirstScreenTest, ::testing::ValuesIn(kScreens),
                         [](const ::testing::TestParamInfo<FirstScreen>& info) {
                           // main_window.txt: MainWindow
                           std::string name;
                           bool upper = true;
                           for (const char* c = info.param.golden; *c && *c != '.'; ++c) {
                             if (*c == '_') {
                               upper = true;
                               continue;
                             }
                             name += upper ? static_cast<char>(std::toupper(static_cast<unsigned char>(*c))) : *c;
                             upper = false;
                           }
                           return name;
                         });

}  // namespace
