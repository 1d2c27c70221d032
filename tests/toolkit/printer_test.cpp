// Print jobs to files, to ports pointed at files, commands and the spooler,
// and to ports and files that are not there or do not answer.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <poll.h>
#include <signal.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <thread>

#include "toolkit/printer.h"

namespace {

// Binary mode keeps CR, LF and form feed bytes as written. A file that cannot be opened reads as
// empty, so tests that need its absence ask exists() instead.
std::string Slurp(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Gives each test its own directory and puts back the two settings that outlast a test in this
// process: the target of port 2 and the PATH.
struct PrinterTest : ::testing::Test {
  std::filesystem::path dir;
  // Taken when the fixture is built, before a test changes the PATH; getenv may return null, which
  // a string cannot be made from.
  std::string oldPath = std::getenv("PATH") ? std::getenv("PATH") : "";
  void SetUp() override {
    // mkdtemp overwrites the X characters in place, so the pattern has to be a writable string and
    // afterwards holds the real name.
    std::string pattern = (std::filesystem::temp_directory_path() / "quarlo-print-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    dir = pattern;
  }
  void TearDown() override {
    // The setting belongs to the process, not to a job, and would otherwise lead the next test to
    // a file that is gone.
    tk::SetPortTarget(2, "");
    ::setenv("PATH", oldPath.c_str(), 1);
    std::filesystem::remove_all(dir);
  }

  // A spooler client of our own first on the PATH: it keeps its arguments
  // and the job, says what the real one says on standard output, and
  // refuses the job when told to.
  void PutFakeSpooler() {
    const auto bin = dir / "bin";
    std::filesystem::create_directory(bin);
    // The stream is a temporary that closes at the end of this statement, so the script is
    // complete before it is run. The script overwrites lp.args but appends to lp.job, and records
    // both even when it refuses.
    std::ofstream(bin / "lp")
        << "#!/bin/sh\n"
           "printf '%s\\n' \"$@\" >'"
        << (dir / "lp.args").string() << "'\ncat >>'" << (dir / "lp.job").string()
        << "'\necho 'request id is Fake-1 (1 file(s))'\n"
           "if [ -e '"
        << (dir / "refuse").string()
        << "' ]; then\n"
           "  printf '\\n  lp: Error - The printer or class does not exist.\\nmore\\n' >&2; exit 1\n"
           "fi\n";
    // A new file has no execute permission, and without it the script could not be started as lp.
    std::filesystem::permissions(bin / "lp", std::filesystem::perms::owner_all);
    ::setenv("PATH", (bin.string() + ":" + oldPath).c_str(), 1);
  }
};

TEST(PrinterPorts, NamesRoutesAndDefaults) {
  // Case and a closing colon do not matter, and just the numbers 1 to 3 name ports; other text is
  // taken as a file name.
  EXPECT_EQ(tk::PortOf("LPT1"), 1);
  EXPECT_EQ(tk::PortOf("lpt3:"), 3);
  EXPECT_EQ(tk::PortOf("LPT4"), std::nullopt);
  EXPECT_EQ(tk::PortOf("out.txt"), std::nullopt);
  // A port without a setting prints to its device where there is one, else
  // through the spooler to its default queue.
  tk::SetPortTarget(1, "");
  // The expected value depends on whether the machine running the test has a printer device.
  EXPECT_EQ(tk::PortTarget(1), std::filesystem::exists("/dev/lp0") ? "/dev/lp0" : "lp:");

  struct Case {
    std::string target;
    tk::PortRoute::Kind kind;
    std::string where;
  } cases[] = {
      {"lp:", tk::PortRoute::Spooler, ""},
      {"lp:Accounts", tk::PortRoute::Spooler, "Accounts"},
      {"lp: Front Desk ", tk::PortRoute::Spooler, "Front Desk"},
      {"|lp -d Accounts", tk::PortRoute::Command, "lp -d Accounts"},
      {"/dev/usb/lp0", tk::PortRoute::Path, "/dev/usb/lp0"},
      {"LPT1.OUT", tk::PortRoute::Path, "LPT1.OUT"},
  };
  for (const Case& c : cases) {
    // The prefix chooses the route: "lp:" the spooler, with blanks around the queue name trimmed,
    // '|' a command, and otherwise a path.
    const tk::PortRoute route = tk::RouteOf(c.target);
    EXPECT_EQ(route.kind, c.kind) << c.target;
    EXPECT_EQ(route.where, c.where) << c.target;
  }
  EXPECT_EQ(tk::SpoolerCommand("Accounts"),
            (std::vector<std::string>{"lp", "-o", "document-format=text/plain", "-o", "cpi=12", "-d", "Accounts"}));
  // Seven words less "-d" and the queue name leaves five.
  EXPECT_EQ(tk::SpoolerCommand("").size(), 5u);  // the default queue
}

// The spooler lists a job under the program's name and what is printed,
// in UTF-8, without the blanks around the name or control codes in it.
TEST(PrinterPorts, AJobIsTitledWithWhatItPrints) {
  struct Case {
    const char* name;  // PC characters
    const char* title;
    const char* given;  // to the spooler's client, UTF-8
  } cases[] = {
      {"Caf\x82 Dupont", "quarlo: Caf\x82 Dupont", "quarlo: Caf\xC3\xA9 Dupont"},
      {"  Loan Calculator ", "quarlo: Loan Calculator", "quarlo: Loan Calculator"},
      {"", "quarlo", "quarlo"},
      {"   ", "quarlo", "quarlo"},
      {"Two\r\nLines\x1b[31m", "quarlo: Two\r\nLines\x1b[31m", "quarlo: TwoLines[31m"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.title);
    EXPECT_EQ(tk::JobTitle(c.name), c.title);
    EXPECT_EQ(tk::SpoolerCommand("", tk::JobTitle(c.name)),
              (std::vector<std::string>{"lp", "-o", "document-format=text/plain", "-o", "cpi=12", "-t", c.given}));
  }
}

TEST_F(PrinterTest, AFileDestinationIsAppendedTo) {
  auto path = dir / "SCHED.TXT";
  std::ofstream(path, std::ios::binary) << "before\r\n";
  {
    tk::PrintJob job(path.string());
    // Job calls return an error or nothing, so EXPECT_FALSE means success throughout these tests.
    EXPECT_FALSE(job.line("line 1"));
    EXPECT_FALSE(job.newPage());
    EXPECT_FALSE(job.endDoc());
  }
  // The old text stays in front, each line ends in CR LF, and a new page is a form feed followed
  // by CR LF.
  EXPECT_EQ(Slurp(path), "before\r\nline 1\r\n\f\r\n");
}

TEST_F(PrinterTest, APortPointedAtAFileOrCommandGetsTheBytesAsTheyAre) {
  auto path = dir / "lpt2.out";
  tk::SetPortTarget(2, path.string());
  tk::PrintJob job("LPT2");
  EXPECT_FALSE(job.line("hello \x82"));
  EXPECT_FALSE(job.endDoc());
  EXPECT_EQ(Slurp(path), "hello \x82\r\n");

  // The command is handed the whole job when it ends, in the PC bytes.
  auto piped = dir / "piped.out";
  tk::SetPortTarget(2, "|cat > '" + piped.string() + "'");
  tk::PrintJob pipeJob("LPT2");
  EXPECT_FALSE(pipeJob.line("spooled \x11link\x10"));
  EXPECT_FALSE(pipeJob.newPage());
  // The shell would create this file on starting the command, so its absence shows that a new page
  // does not start it yet.
  EXPECT_FALSE(std::filesystem::exists(piped));
  EXPECT_FALSE(pipeJob.endDoc());
  EXPECT_EQ(Slurp(piped), "spooled \x11link\x10\r\n\f\r\n");
}

TEST_F(PrinterTest, ACommandThatFailsHasNotPrintedAndSaysWhy) {
  struct Case {
    const char* command;
    // The first line the command writes to standard error, or, if it writes none, the command
    // itself with its exit status or signal.
    std::string complaint;
  } cases[] = {
      {"cat >/dev/null; echo 'no paper' >&2; echo more >&2; exit 2", "no paper"},
      {"cat >/dev/null; exit 3", "cat >/dev/null; exit 3: exit status 3"},
      {"kill -9 $$", "kill -9 $$: killed by signal 9"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.command);
    tk::SetPortTarget(2, std::string("|") + c.command);
    tk::PrintJob job("LPT2");
    // The write succeeds although the command is going to fail, because the job is held until
    // endDoc.
    ASSERT_FALSE(job.write(std::string(200000, 'x')));  // more than a pipe holds
    const auto e = job.endDoc();
    ASSERT_TRUE(e);
    EXPECT_EQ(*e, tk::RuntimeError::DeviceFault);
    EXPECT_TRUE(tk::IsDeviceNotReady(*e));
    EXPECT_EQ(job.complaint(), c.complaint);
  }
  // A command may end without reading all of the job: its status alone tells.
  tk::SetPortTarget(2, "|exit 0");
  tk::PrintJob unread("LPT2");
  ASSERT_FALSE(unread.write(std::string(200000, 'x')));
  // Writing to a command that has already ended breaks the pipe; that must neither stop the
  // process nor count as an error when the status is 0.
  EXPECT_FALSE(unread.endDoc());
}

TEST_F(PrinterTest, TheSpoolerIsGivenUtf8TextAndItsRefusalIsReported) {
  PutFakeSpooler();
  tk::SetPortTarget(2, "lp:Accounts");
  tk::PrintJob job("LPT2");
  EXPECT_FALSE(job.line("Caf\x82 Dupont \xc4\xc4 \x11Link\x10"));
  EXPECT_FALSE(job.newPage());
  EXPECT_FALSE(job.endDoc());
  EXPECT_EQ(Slurp(dir / "lp.args"), "-o\ndocument-format=text/plain\n-o\ncpi=12\n-d\nAccounts\n");
  EXPECT_EQ(Slurp(dir / "lp.job"), "Caf\u00e9 Dupont \u2500\u2500 Link\n");
  // Titled, the job carries its title; the whole job handed over at once
  // goes the same way.
  std::filesystem::remove(dir / "lp.job");
  tk::PrintJob titled("LPT2", tk::JobTitle("Caf\x82 Dupont"));
  EXPECT_FALSE(titled.line("Caf\x82"));
  EXPECT_FALSE(titled.newPage());
  EXPECT_FALSE(titled.endDoc());
  const std::string titledArgs =
      "-o\ndocument-format=text/plain\n-o\ncpi=12\n-d\nAccounts\n-t\nquarlo: Caf\u00e9 Dupont\n";
  EXPECT_EQ(Slurp(dir / "lp.args"), titledArgs);
  EXPECT_EQ(Slurp(dir / "lp.job"), "Caf\u00e9\n");
  std::filesystem::remove(dir / "lp.job");
  std::string said = "left over";
  EXPECT_FALSE(tk::SpoolJob("Accounts", tk::JobTitle("Caf\x82 Dupont"), "Caf\x82\r\n\f\r\n", said));
  EXPECT_EQ(said, "");
  EXPECT_EQ(Slurp(dir / "lp.args"), titledArgs);
  EXPECT_EQ(Slurp(dir / "lp.job"), "Caf\u00e9\n");

  // Refused: the spooler's first words, in the PC character set, and the
  // whole job kept for another try.
  std::ofstream(dir / "refuse") << "";
  std::filesystem::remove(dir / "lp.job");
  tk::SetPortTarget(2, "lp:");
  tk::PrintJob refused("LPT2");
  EXPECT_FALSE(refused.line("first"));
  EXPECT_FALSE(refused.line("second"));
  auto e = refused.endDoc();
  ASSERT_TRUE(e);
  EXPECT_EQ(*e, tk::RuntimeError::DeviceFault);
  EXPECT_EQ(refused.complaint(), "lp: Error - The printer or class does not exist.");
  EXPECT_EQ(tk::SpoolJob("", "", "x", said), tk::RuntimeError::DeviceFault);
  EXPECT_EQ(said, "lp: Error - The printer or class does not exist.");
  std::filesystem::remove(dir / "lp.job");
  EXPECT_EQ(Slurp(dir / "lp.args"), "-o\ndocument-format=text/plain\n-o\ncpi=12\n");  // the default queue
  std::filesystem::remove(dir / "refuse");
  std::filesystem::remove(dir / "lp.job");
  EXPECT_FALSE(refused.endDoc());
  EXPECT_EQ(Slurp(dir / "lp.job"), "first\nsecond\n");
  // Abandoned, a job is never handed over.
  std::filesystem::remove(dir / "lp.job");
  {
    tk::PrintJob dropped("LPT2");
    EXPECT_FALSE(dropped.line("never"));
  }
  EXPECT_FALSE(std::filesystem::exists(dir / "lp.job"));
}

TEST_F(PrinterTest, NoSpoolerIsNotReadyAtOnceAndSaysSo) {
  ::setenv("PATH", dir.c_str(), 1);
  tk::SetPortTarget(2, "lp:");
  tk::PrintJob job("LPT2");
  const auto e = job.open();
  ASSERT_TRUE(e);
  EXPECT_EQ(*e, tk::RuntimeError::DeviceUnavailable);
  EXPECT_EQ(job.complaint(), "lp: command not found (no print spooler is installed)");
  std::string said;
  EXPECT_EQ(tk::SpoolJob("", "quarlo", "x", said), tk::RuntimeError::DeviceUnavailable);
  EXPECT_EQ(said, "lp: command not found (no print spooler is installed)");
}

TEST_F(PrinterTest, MissingPortsPipesWithoutAReaderAndDirectoriesFailAtOnce) {
  ASSERT_EQ(::mkfifo((dir / "pipe").c_str(), 0600), 0);
  std::filesystem::create_directory(dir / "folder");
  struct Case {
    const char* what;
    std::string destination;
    std::string portTarget;
    tk::RuntimeError error;
    std::string complaint;
  } cases[] = {
      {"a port whose device is not there", "LPT2", (dir / "no-such-dir" / "lp").string(),
       tk::RuntimeError::DeviceUnavailable, (dir / "no-such-dir" / "lp").string() + ": No such file or directory"},
      {"a port at a pipe that no program reads", "LPT2", (dir / "pipe").string(), tk::RuntimeError::DeviceUnavailable,
       (dir / "pipe").string() + ": no program reads from this pipe"},
      {"a file that is a pipe no program reads", (dir / "pipe").string(), "", tk::RuntimeError::DeviceUnavailable,
       (dir / "pipe").string() + ": no program reads from this pipe"},
      {"a file in a directory that is not there", (dir / "no-such-dir" / "f.txt").string(), "",
       tk::RuntimeError::PathNotFound, ""},
      {"a file that is a directory", (dir / "folder").string(), "", tk::RuntimeError::PathFileAccessError, ""},
      // Opened, and refusing what it is sent: the system's words say why.
      {"a port at a device with no room", "LPT2", "/dev/full", tk::RuntimeError::DeviceFault,
       "/dev/full: No space left on device"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    tk::SetPortTarget(2, c.portTarget);
    tk::PrintJob job(c.destination);
    const auto e = job.line("x");
    ASSERT_TRUE(e);
    EXPECT_EQ(*e, c.error);
    EXPECT_EQ(job.complaint(), c.complaint);
  }
}

TEST_F(PrinterTest, APipeThatAProgramReadsTakesTheJob) {
  ASSERT_EQ(::mkfifo((dir / "pipe").c_str(), 0600), 0);
  // Without O_NONBLOCK this open would wait for a writer, which is opened later in the same
  // thread.
  const int reader = ::open((dir / "pipe").c_str(), O_RDONLY | O_NONBLOCK);
  ASSERT_GE(reader, 0);
  tk::PrintJob job((dir / "pipe").string());
  EXPECT_FALSE(job.line("through the pipe"));
  EXPECT_FALSE(job.endDoc());
  char got[64] = {};
  // 16 characters plus CR LF make 18 bytes. The buffer starts zeroed, so the text read is
  // terminated for the comparison below.
  EXPECT_EQ(::read(reader, got, sizeof got), 18);
  EXPECT_EQ(std::string(got), "through the pipe\r\n");
  ::close(reader);
}

// A printer that stops taking data never keeps the program waiting: what
// it does not take is kept, and the hand-over says what it waits for and
// how far it came. Once the reader reads again, all of it arrives in order.
TEST_F(PrinterTest, APrinterThatStopsTakingDataKeepsTheRestAndNeverWaits) {
  const auto fifo = dir / "pipe";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  const int reader = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
  ASSERT_GE(reader, 0);
  ASSERT_GE(::fcntl(reader, F_SETPIPE_SZ, 4096), 0);
  tk::SetPortTarget(2, fifo.string());
  tk::PrintJob job("LPT2");
  std::string sent;
  for (int k = 0; k < 2000; ++k) {
    const std::string line = "line " + std::to_string(k);
    ASSERT_FALSE(job.line(line));  // never waits, never fails
    sent += line + "\r\n";
  }
  const tk::PrintJob::Step step = job.handOver();
  ASSERT_EQ(step.state, tk::PrintJob::Step::Waiting);
  EXPECT_EQ(step.events, POLLOUT);
  EXPECT_GE(step.fd, 0);
  EXPECT_GT(job.taken(), 0u);
  EXPECT_LT(job.taken(), job.total());
  EXPECT_EQ(job.total(), sent.size());
  job.noteStalled(30);
  EXPECT_EQ(job.complaint(), fifo.string() + ": took " + std::to_string(job.taken()).insert(1, ",") + " of " +
                                 std::to_string(sent.size()).insert(2, ",") + " bytes,\r\nthen nothing for 30 seconds");

  std::string got;
  std::thread drain([&] {
    char buffer[65536];
    pollfd wanted{reader, POLLIN, 0};
    for (;;) {
      (void)::poll(&wanted, 1, -1);
      const ssize_t n = ::read(reader, buffer, sizeof buffer);
      if (n == 0) return;
      if (n > 0) got.append(buffer, static_cast<std::size_t>(n));
    }
  });
  EXPECT_FALSE(job.endDoc());
  drain.join();
  ::close(reader);
  EXPECT_EQ(got, sent);
}

// The number the command wrote to the file, its job handed over meanwhile.
std::string NumberWritten(const std::filesystem::path& p, tk::PrintJob& job) {
  for (int k = 0; k < 500; ++k) {
    const std::string text = Slurp(p);
    if (!text.empty() && text.back() == '\n') return text;
    EXPECT_EQ(job.handOver().state, tk::PrintJob::Step::Waiting);
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return {};
}

bool Alive(pid_t pid) {
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string all((std::istreambuf_iterator<char>(stat)), {});
  return !all.empty() && all.substr(all.rfind(')') + 2, 1) != "Z";
}

// A command that never ends (a spooler waiting on a server that does not
// answer) is waited for a little at a time; given up, it is stopped with
// whatever it started, so that it never hands on half a job.
TEST_F(PrinterTest, ACommandThatNeverEndsIsStoppedWithAllItStarted) {
  struct Case {
    const char* what;
    std::string command;
    std::string complaint;
  } cases[] = {
      {"it takes the job and waits", "cat >/dev/null; sleep 60 & echo $! > '" + (dir / "child").string() + "'; wait",
       " was stopped before it ended"},
      {"it reads none of the job", "echo $$ > '" + (dir / "child").string() + "'; exec sleep 60",
       " was stopped after taking "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::filesystem::remove(dir / "child");
    tk::SetPortTarget(2, "|" + c.command);
    tk::PrintJob job("LPT2");
    ASSERT_FALSE(job.write(std::string(200000, 'x')));  // more than a pipe holds
    tk::PrintJob::Step step = job.handOver();
    ASSERT_EQ(step.state, tk::PrintJob::Step::Waiting);
    const std::string child = NumberWritten(dir / "child", job);
    ASSERT_FALSE(child.empty());
    const pid_t pid = std::stoi(child);
    step = job.handOver();
    EXPECT_EQ(step.state, tk::PrintJob::Step::Waiting);
    EXPECT_TRUE(Alive(pid));
    job.cancel();
    EXPECT_EQ(job.complaint().rfind(c.command + c.complaint, 0), 0u) << job.complaint();
    for (int k = 0; k < 200 && Alive(pid); ++k) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_FALSE(Alive(pid)) << "what the command started runs on";
  }
  // One that has taken it all and not ended says so, with its words so far.
  tk::SetPortTarget(2, "|cat >/dev/null; echo 'lp: waiting for the print server' >&2; exec sleep 60");
  tk::PrintJob job("LPT2");
  ASSERT_FALSE(job.write("a short job"));
  for (int k = 0; k < 500 && job.handOver().fd >= 0; ++k) std::this_thread::sleep_for(std::chrono::milliseconds(5));
  std::this_thread::sleep_for(std::chrono::milliseconds(100));  // its words written
  job.noteStalled(1);
  EXPECT_EQ(
      job.complaint(),
      "cat >/dev/null; echo 'lp: waiting for the print server' >&2; exec sleep 60: took the whole job but has not "
      "ended in 1 second\r\nlp: waiting for the print server");
}

}  // namespace
