// Print of the topic on show: where it goes, what is sent, and a printer
// that fails.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/fake_spooler.h"
#include "tests/windows/help/viewer_fixture.h"
#include "windows/help/help_print.h"

namespace {

// The lines cover plain text, an empty line, a leading TAB and a link, so one printout shows how
// each kind is sent. "Empty" has no lines and is the link's target.
const std::vector<HelpTopicText> kTopics = {
    {"Contents", {"First line", "", "\tafter a TAB", "See " + Link("Empty")}},
    {"Empty", {}},
};

class HelpPrintTest : public ViewerTest {
 protected:
  // A port target set by one test would otherwise still stand for the next, so port 1 is cleared
  // before the fixture's own clean-up.
  void TearDown() override {
    tk::SetPortTarget(1, "");
    ViewerTest::TearDown();
  }
};

TEST_F(HelpPrintTest, PrintAddsTheTopicToTheEndOfAFileDestination) {
  PutHelp(kTopics);
  Put("printed.txt", "kept\r\n");
  Open("Contents");
  tk::SetPrinterDestination(PathOf("printed.txt"));
  s.key("p").run();
  // The TAB goes out as eight blanks and the link keeps its two triangles. The literal is split
  // after \x11 because the E of "Empty" would otherwise be read as another hex digit.
  const std::string topic =
      "First line\r\n\r\n        after a TAB\r\nSee \x11"
      "Empty\x10\r\n";
  EXPECT_EQ(Get("printed.txt"), "kept\r\n" + topic);
  // By the button: the bar's fifth one.
  s.click("cmdButtonBar", 4).run();
  EXPECT_EQ(Get("printed.txt"), "kept\r\n" + topic + topic);
  EXPECT_TRUE(s.boxes().empty());
  EXPECT_EQ(s.app.activeControl(), viewer.pctBackground);
  // A topic without lines prints one empty line, and no page is ejected.
  s.keys({"Tab", "Enter", "p"}).run();
  // Tab and Enter followed the link to "Empty" before p was pressed, so the last CR LF is that
  // topic's whole printout.
  EXPECT_EQ(Get("printed.txt"), "kept\r\n" + topic + topic + "\r\n");
}

TEST_F(HelpPrintTest, TheFirstPortIsTheDestinationUntilTheDialogChoosesAnother) {
  PutHelp(kTopics);
  Put("port.txt", "an earlier job\r\n");
  tk::SetPortTarget(1, PathOf("port.txt"));
  Open("Empty");
  ASSERT_EQ(tk::PrinterDestination(), "LPT1");
  s.key("P").run();
  EXPECT_EQ(Get("port.txt"), "\r\n");  // a port is written as a device, from its start
}

// Through the spooler the job is listed under the topic's name as the help
// file names it, whatever case it was asked for in.
TEST_F(HelpPrintTest, ASpooledTopicIsTitledWithItsName) {
  PutHelp(kTopics);
  const FakeSpooler spooler(dir);
  tk::SetPortTarget(1, "lp:");
  Open("contents");
  s.key("p").run();
  EXPECT_TRUE(s.boxes().empty());
  const auto jobs = spooler.Jobs();
  ASSERT_EQ(jobs.size(), 1u);
  EXPECT_EQ(jobs[0].args,
            (std::vector<std::string>{"-o", "document-format=text/plain", "-o", "cpi=12", "-t", "quarlo: Contents"}));
  EXPECT_EQ(jobs[0].text, "First line\n\n        after a TAB\nSee Empty\n");
}

TEST_F(HelpPrintTest, APrinterThatFailsIsReportedAndTheViewerGoesOn) {
  PutHelp(kTopics);
  std::filesystem::create_directory(PathOf("a directory"));
  // A portTarget that begins with | is a command fed with the job. What it writes to standard
  // error becomes the box's second line; if it is silent, as with exit 3, the command and its exit
  // status stand there.
  struct Case {
    const char* what;
    std::string destination;
    std::string portTarget;
    std::string description;
  } cases[] = {
      {"a file destination that is a directory", PathOf("a directory"), "", "Path/File access error"},
      {"a file in a directory that is not there", PathOf("nowhere/printed.txt"), "", "Path not found"},
      {"a port that cannot be opened", "LPT1", PathOf("nowhere/lpt1"),
       "Device unavailable\r\n" + PathOf("nowhere/lpt1") + ": No such file or directory"},
      {"a command that takes the job and fails", "LPT1", "|cat >/dev/null; exit 3",
       "Device fault\r\ncat >/dev/null; exit 3: exit status 3"},
      {"a spooler that refuses the job", "LPT1", "|cat >/dev/null; echo 'lp: Error - no such queue' >&2; exit 1",
       "Device fault\r\nlp: Error - no such queue"},
  };
  Open("Contents");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::size_t before = s.boxes().size();
    tk::SetPrinterDestination(c.destination);
    tk::SetPortTarget(1, c.portTarget);
    // The answer is scripted ahead of the key because the box waits for it inside run.
    s.answer(tk::kOk).key("p").run();
    ASSERT_EQ(s.boxes().size(), before + 1);
    EXPECT_EQ(s.boxes().back().request.title, "PRINTER ERROR");
    EXPECT_EQ(s.boxes().back().request.text, c.description);
    EXPECT_EQ(s.boxes().back().request.buttons, tk::kOkOnly);
    EXPECT_TRUE(viewer.isVisible());
    EXPECT_EQ(viewer.caption, "Help: Contents");
    EXPECT_EQ(s.app.activeControl(), viewer.pctBackground);
  }
}

// A printer that stops taking the topic: the viewer waits with the
// keyboard live, and Esc gives the print up, which is said, not an error.
TEST_F(HelpPrintTest, APrintThatWaitsIsGivenUpWithEsc) {
  std::vector<std::string> many;
  for (int k = 0; k < 400; ++k) many.push_back("a line of the long topic, number " + std::to_string(k));
  PutHelp({{"Contents", many}});
  ASSERT_EQ(::mkfifo(PathOf("PRINTER.FIFO").c_str(), 0600), 0);
  const int reader = ::open(PathOf("PRINTER.FIFO").c_str(), O_RDONLY | O_NONBLOCK);
  ASSERT_GE(reader, 0);
  ASSERT_GE(::fcntl(reader, F_SETPIPE_SZ, 4096), 0);
  tk::SetPortTarget(1, PathOf("PRINTER.FIFO"));
  Open("Contents");
  s.keysWhileWaiting({"Esc"});
  s.answer(tk::kOk).key("p").run();
  ::close(reader);
  ASSERT_EQ(s.boxes().size(), 1u);
  EXPECT_EQ(s.boxes()[0].request.title, "CANCELLED");
  EXPECT_EQ(s.boxes()[0].request.text.rfind("The printout was cancelled.\r\n" + PathOf("PRINTER.FIFO") + ": took ", 0),
            0u)
      << s.boxes()[0].request.text;
  EXPECT_TRUE(viewer.isVisible());
  EXPECT_EQ(s.app.activeControl(), viewer.pctBackground);
}

}  // namespace
