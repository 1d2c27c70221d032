// The shared helpers and the busy notices.
#include <sys/stat.h>

#include <functional>
#include <string>

#include "shell_fixture.h"
#include "windows/shared/busy_notices.h"
#include "windows/shared/form_helpers.h"

namespace {

TEST_F(ShellTest, FileExistsOnlyForFilesThatOpen) {
  Put("LOAN1.QRL", "x\r\n");
  ::mkdir("DATA", 0755);
  EXPECT_TRUE(quarlo::FileExists("LOAN1.QRL"));
  EXPECT_FALSE(quarlo::FileExists("loan1.qrl"));  // names are case-sensitive here
  EXPECT_FALSE(quarlo::FileExists("MISSING.QRL"));
  EXPECT_FALSE(quarlo::FileExists("DATA"));
  EXPECT_FALSE(quarlo::FileExists(""));
  EXPECT_FALSE(quarlo::FileExists("LOAN1.QRL/x"));
}

class TwoFields : public tk::Window {
 public:
  TwoFields() : tk::Window("TwoFields") {}
  tk::TextBox* txt{};
  tk::CommandButton* cmd{};

 protected:
  void build() override {
    // clang-format off
    txt = &put<tk::TextBox>({.name = "txt", .at = {0, 0}, .size = {1, 20}, .tab = 0});
    cmd = &put<tk::CommandButton>({.name = "cmd", .at = {2, 0}, .size = {1, 10}, .tab = 1});
    // clang-format on
    txt->onGotFocus = [] { quarlo::SelectActiveText(); };
  }
};

TEST_F(ShellTest, SelectActiveTextSelectsAFocusedTextBoxOnly) {
  TwoFields w;
  w.show();
  w.txt->setText("10000.00");
  w.cmd->setFocus();
  w.txt->setSelStart(2);
  quarlo::SelectActiveText();  // a button has the focus: nothing changes
  EXPECT_EQ(w.txt->selStart(), 2);
  EXPECT_EQ(w.txt->selLength(), 0);
  w.txt->setFocus();
  EXPECT_EQ(w.txt->selStart(), 0);
  EXPECT_EQ(w.txt->selLength(), 8);
}

TEST_F(ShellTest, PleaseWaitShowsItsMessageOnTheSixthLineCentred) {
  Start();
  // Twice, events apart, as two file operations of one run would.
  for (const std::string msg : {"Loading data from file ...", "Saving current data ..."}) {
    SCOPED_TRACE(msg);
    program.context.ShowPleaseWait(msg);
    s.key("x").run();
    // Window row 4 is screen row 5; the label starts at its row 2, line 6 is row 5 of it.
    const int row = 5 + 2 + 5;
    int col = 6 + 2 + (63 - static_cast<int>(msg.size())) / 2;
    EXPECT_EQ(s.text(row, col, static_cast<int>(msg.size())), msg);
    EXPECT_EQ(s.cell(row, col).fg, tk::kWhite);
    EXPECT_EQ(s.cell(row, col).bg, tk::kRed);
    EXPECT_EQ(s.text(5, 6 + 28, 11), "PLEASE WAIT");
    EXPECT_EQ(s.cell(5, 6).bg, tk::kLightGrey);
    PLSWAIT().unload();
    PLSWAIT().unload();  // unloading a notice that is gone is harmless
    s.key("x").run();
  }
  EXPECT_TRUE(main.isVisible());
}

TEST_F(ShellTest, BusyNoticesReachTheTerminalBeforeTheWorkTheyAnnounce) {
  Start();
  // Start-up sends nothing early: the logo and the welcome go out as one
  // picture when the program first waits.
  EXPECT_EQ(s.backend.flushes, 0);
  struct Case {
    const char* what;
    std::function<void()> show;
    std::string shown;
    std::function<void()> unload;
  } cases[] = {
      {"please wait", [this] { program.context.ShowPleaseWait("Saving current data ..."); }, "Saving current data ...",
       [this] { PLSWAIT().unload(); }},
      {"printing", [this] { program.context.ShowPrintingNotice(); }, "Please Wait...", [this] { Frmprntg().unload(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const int before = s.backend.flushes;
    c.show();  // and the work would follow here, with no wait for the user
    EXPECT_EQ(s.backend.flushes, before + 1);
    EXPECT_NE(s.backend.flushedScreen.dumpUtf8().find(c.shown), std::string::npos)
        << s.backend.flushedScreen.dumpUtf8();
    c.unload();
    s.key("x").run();
  }
}

TEST_F(ShellTest, PrintingNoticeSaysPleaseWait) {
  Start();
  auto& w = Frmprntg();
  w.show();
  s.run();
  EXPECT_NE(s.row(6).find(" P R I N T I N G "), std::string::npos);
  EXPECT_EQ(s.text(6 + 1 + 3, 23 + 1 + 8, 14), "Please Wait...");
  EXPECT_EQ(s.cell(10, 32).fg, tk::kYellow);
  EXPECT_EQ(s.cell(10, 32).bg, tk::kBlue);
  w.unload();
}

}  // namespace
