// What the program costs the terminal: time to the first complete frame,
// peak memory, and the bytes written per menu open and per typed character.
// The real binaries run under a pseudo-terminal of 80 x 25; every byte they
// write is counted as it arrives.
//
// "Quiet" means no output for --quiet milliseconds (default 100). The first
// complete frame is the last byte written before the first quiet spell that
// follows the frame's marker words (for quarlo the welcome title and the end
// of its OK button, "K ]", as the O comes in the access-key colour; for the
// typing demo its title and prompt): the program draws and
// flushes each screen in one go, so once the words are out and the output
// stops, the frame is whole. The quiet spell itself is not counted. A key's
// cost is every byte from the key to the next quiet spell.
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#ifndef QUARLO_PATH
#define QUARLO_PATH "quarlo"
#endif
#ifndef TYPING_DEMO_PATH
#define TYPING_DEMO_PATH "typing_demo"
#endif

namespace {

using Clock = std::chrono::steady_clock;

struct Options {
  std::string quarlo = QUARLO_PATH;
  std::string typingDemo = TYPING_DEMO_PATH;
  // Another build of quarlo (the one before a change) measured in the same
  // rounds; empty: none.
  std::string before;
  // The peers measured beside it; empty: not run.
  std::string dialog = "dialog";
  std::string whiptail = "whiptail";
  int runs = 5;
  int cycles = 20;
  int chars = 40;
  int quietMs = 100;
};

double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

// The program under measurement and its folder, so that a failed run
// leaves neither behind.
pid_t g_child = -1;
std::string g_workDir;

void RemoveWorkDir(const std::string& dir) {
  // Only the preferences the program might have left; the folder is ours.
  const std::string prefs = dir + "/QRLPREFS.INI";
  unlink(prefs.c_str());
  rmdir(dir.c_str());
}

[[noreturn]] void Die(const std::string& what) {
  std::fprintf(stderr, "screen_bench: %s\n", what.c_str());
  if (g_child > 0) {
    kill(g_child, SIGKILL);
    waitpid(g_child, nullptr, 0);
  }
  if (!g_workDir.empty()) RemoveWorkDir(g_workDir);
  std::exit(2);
}

// One program on its own pseudo-terminal.
class PtyProgram {
 public:
  PtyProgram(const std::vector<std::string>& argv, const std::string& workDir) {
    winsize size{};
    size.ws_row = 25;
    size.ws_col = 80;
    started_ = Clock::now();
    pid_ = forkpty(&fd_, nullptr, nullptr, &size);
    if (pid_ < 0) Die(std::string("forkpty: ") + std::strerror(errno));
    if (pid_ == 0) {
      // The terminal the e2e tests pin too.
      setenv("TERM", "xterm-256color", 1);
      setenv("LANG", "C.UTF-8", 1);
      setenv("LC_ALL", "C.UTF-8", 1);
      setenv("ESCDELAY", "25", 1);
      setenv("HOME", workDir.c_str(), 1);
      if (chdir(workDir.c_str()) != 0) _exit(126);
      std::vector<char*> args;
      for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
      args.push_back(nullptr);
      execvp(args[0], args.data());
      _exit(127);
    }
    g_child = pid_;
    fcntl(fd_, F_SETFL, fcntl(fd_, F_GETFL) | O_NONBLOCK);
  }

  ~PtyProgram() {
    if (pid_ > 0 && !reaped_) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
    g_child = -1;
    if (fd_ >= 0) close(fd_);
  }

  Clock::time_point started() const { return started_; }

  void send(const std::string& bytes) {
    if (write(fd_, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size())) Die("could not write the keys");
  }

  struct Burst {
    std::size_t bytes = 0;
    Clock::time_point lastByte{};
    bool sawOutput = false;
    bool ended = false;  // the program closed its terminal
  };

  // Reads until the output has been quiet for quietMs after every marker
  // has appeared (in this burst's bytes), or until timeoutMs passes. A key
  // that must draw something waits for its first byte however long a busy
  // machine takes (drawn = true); otherwise a quiet spell with nothing in it
  // ends the burst empty.
  Burst readUntilQuiet(int quietMs, const std::vector<std::string>& markers = {}, int timeoutMs = 10000,
                       bool drawn = false) {
    Burst b;
    std::string seen;
    const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    auto markersSeen = [&] {
      return std::all_of(markers.begin(), markers.end(),
                         [&](const std::string& m) { return seen.find(m) != std::string::npos; });
    };
    for (;;) {
      const auto now = Clock::now();
      if (now >= deadline) Die("timed out waiting for the program's output to settle");
      int wait = quietMs;
      if (b.sawOutput) {
        const double sinceLast = Ms(now - b.lastByte);
        if (sinceLast >= quietMs && markersSeen()) return b;
        wait = std::max(1, quietMs - static_cast<int>(sinceLast));
      }
      pollfd p{fd_, POLLIN, 0};
      const int n = poll(&p, 1, wait);
      if (n < 0 && errno != EINTR) Die(std::string("poll: ") + std::strerror(errno));
      if (n <= 0) {
        if (!b.sawOutput && markers.empty() && !drawn) return b;  // nothing came at all
        continue;
      }
      char buffer[65536];
      const ssize_t got = read(fd_, buffer, sizeof buffer);
      if (got > 0) {
        b.bytes += static_cast<std::size_t>(got);
        b.lastByte = Clock::now();
        b.sawOutput = true;
        if (!markers.empty() && !markersSeen()) seen.append(buffer, static_cast<std::size_t>(got));
      } else if (got == 0 || (errno != EAGAIN && errno != EINTR)) {
        b.ended = true;  // EIO once the program is gone
        return b;
      }
    }
  }

  // Waits for the program to end; its peak resident memory in KiB. The
  // peers end with a status of their own (dialog 255 after Esc).
  long waitForExit(int timeoutMs, bool anyStatus = false) {
    const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    int status = 0;
    rusage usage{};
    for (;;) {
      // Keep draining so that the program never blocks on a full terminal.
      char buffer[4096];
      while (read(fd_, buffer, sizeof buffer) > 0) {
      }
      const pid_t r = wait4(pid_, &status, WNOHANG, &usage);
      if (r == pid_) break;
      if (Clock::now() >= deadline) {
        Die("the program did not end when asked to");
      }
      usleep(2000);
    }
    reaped_ = true;
    g_child = -1;
    if (!WIFEXITED(status) || (!anyStatus && WEXITSTATUS(status) != 0)) Die("the program ended abnormally");
    return usage.ru_maxrss;
  }

 private:
  pid_t pid_ = -1;
  int fd_ = -1;
  bool reaped_ = false;
  Clock::time_point started_;
};

struct Stats {
  std::vector<double> values;
  void add(double v) { values.push_back(v); }
  double median() const {
    std::vector<double> v = values;
    std::sort(v.begin(), v.end());
    const std::size_t n = v.size();
    return n == 0 ? 0 : (n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2);
  }
  double min() const { return values.empty() ? 0 : *std::min_element(values.begin(), values.end()); }
  double max() const { return values.empty() ? 0 : *std::max_element(values.begin(), values.end()); }
  double mean() const {
    double s = 0;
    for (double v : values) s += v;
    return values.empty() ? 0 : s / static_cast<double>(values.size());
  }
};

void PrintRow(const char* what, const Stats& s, const char* unit) {
  if (s.values.empty()) return;
  std::printf("  %-40s median %9.1f  min %9.1f  max %9.1f  %s\n", what, s.median(), s.min(), s.max(), unit);
}

std::string MakeWorkDir() {
  char name[] = "/tmp/screen-bench-XXXXXX";
  if (mkdtemp(name) == nullptr) Die(std::string("mkdtemp: ") + std::strerror(errno));
  g_workDir = name;
  return name;
}

// The welcome message as quarlo shows it, for dialog's message box.
const char* const kWelcome =
    "    Use a mouse to click on Menu choices, or\n"
    "  press the Alt key to access the Main menu bar\n"
    "For Help or information press ALT-H at Main Menu\n"
    "For `reversed' LCD screens restart program using\n"
    "`LCD' switch (ie: QUARLO LCD) to improve display";

// One start of a program: its first frame, what it cost, what it ended with.
struct Start {
  Stats frameMs, frameBytes, rss;
};

// What typing costs in one program's text box.
struct Typing {
  Start start;
  Stats firstCharBytes, charBytes, charMs;
};

struct Menus {
  Start start;
  Stats okBytes, firstOpenBytes, openBytes, closeBytes, openMs, exitBytes;
};

void FirstFrame(PtyProgram& p, const Options& o, const std::vector<std::string>& markers, Start& into,
                const char* who) {
  auto frame = p.readUntilQuiet(o.quietMs, markers);
  if (frame.ended) Die(std::string(who) + " ended before its first frame");
  into.frameMs.add(Ms(frame.lastByte - p.started()));
  into.frameBytes.add(static_cast<double>(frame.bytes));
}

void RunQuarlo(const Options& o, const std::string& program, Menus& m) {
  const std::string dir = MakeWorkDir();
  {
    PtyProgram p({program}, dir);
    FirstFrame(p, o, {"WELCOME TO THE VORLAMI", "K ]"}, m.start, "quarlo");
    // OK on the welcome message, then the menu: Alt+F opens the File
    // menu, Esc closes it again (the bar stays lit, as after any Esc).
    p.send("\r");
    m.okBytes.add(static_cast<double>(p.readUntilQuiet(o.quietMs, {}, 10000, true).bytes));
    for (int i = 0; i < o.cycles; ++i) {
      const auto sent = Clock::now();
      p.send(
          "\x1b"
          "f");
      auto opened = p.readUntilQuiet(o.quietMs, {}, 10000, true);
      if (!opened.sawOutput) Die("Alt+F drew nothing");
      (i == 0 ? m.firstOpenBytes : m.openBytes).add(static_cast<double>(opened.bytes));
      if (i > 0) m.openMs.add(Ms(opened.lastByte - sent));
      p.send("\x1b");
      auto closed = p.readUntilQuiet(o.quietMs, {}, 10000, true);
      if (!closed.sawOutput) Die("Esc drew nothing");
      if (i > 0) m.closeBytes.add(static_cast<double>(closed.bytes));
    }
    // File, Exit, Yes.
    p.send(
        "\x1b"
        "f");
    p.readUntilQuiet(o.quietMs);
    p.send("x");
    p.readUntilQuiet(o.quietMs);
    p.send("y");
    // What the end sends, up to the terminal given back.
    m.exitBytes.add(static_cast<double>(p.readUntilQuiet(o.quietMs, {}, 10000, true).bytes));
    m.start.rss.add(static_cast<double>(p.waitForExit(5000)));
  }
  RemoveWorkDir(dir);
  g_workDir.clear();
}

// A message box that Enter closes (dialog --msgbox): start and memory.
void RunMessageBox(const Options& o, const std::vector<std::string>& argv, const std::vector<std::string>& markers,
                   Start& into) {
  const std::string dir = MakeWorkDir();
  {
    PtyProgram p(argv, dir);
    FirstFrame(p, o, markers, into, argv[0].c_str());
    p.send("\r");
    into.rss.add(static_cast<double>(p.waitForExit(5000, true)));
  }
  RemoveWorkDir(dir);
  g_workDir.clear();
}

// An input box that Esc closes: letters and digits typed one at a time,
// each measured to the next quiet spell.
void RunTyping(const Options& o, const std::vector<std::string>& argv, const std::vector<std::string>& markers,
               Typing& t) {
  const std::string dir = MakeWorkDir();
  {
    PtyProgram p(argv, dir);
    FirstFrame(p, o, markers, t.start, argv[0].c_str());
    static const char kText[] = "abcdefghijklmnopqrstuvwxyz0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";
    for (int i = 0; i < o.chars; ++i) {
      const auto sent = Clock::now();
      p.send(std::string(1, kText[i % (sizeof kText - 1)]));
      auto typed = p.readUntilQuiet(o.quietMs, {}, 10000, true);
      if (!typed.sawOutput) Die("a typed character drew nothing in " + argv[0]);
      (i == 0 ? t.firstCharBytes : t.charBytes).add(static_cast<double>(typed.bytes));
      if (i > 0) t.charMs.add(Ms(typed.lastByte - sent));
    }
    p.send("\x1b");
    t.start.rss.add(static_cast<double>(p.waitForExit(5000, true)));
  }
  RemoveWorkDir(dir);
  g_workDir.clear();
}

void PrintStart(const Start& s) {
  PrintRow("start to first complete frame", s.frameMs, "ms");
  PrintRow("bytes of the first frame", s.frameBytes, "bytes");
  PrintRow("peak memory (max RSS)", s.rss, "KiB");
}

void PrintMenus(const Menus& m) {
  PrintStart(m.start);
  PrintRow("Enter, welcome message closes", m.okBytes, "bytes");
  PrintRow("Alt+F, first time (bar not yet lit)", m.firstOpenBytes, "bytes");
  PrintRow("Alt+F, File menu opens", m.openBytes, "bytes");
  PrintRow("Esc, File menu closes", m.closeBytes, "bytes");
  PrintRow("Alt+F to the menu's last byte", m.openMs, "ms");
  std::printf("  %-40s mean %9.1f bytes\n", "per menu open (Alt+F, then Esc)",
              m.openBytes.mean() + m.closeBytes.mean());
  PrintRow("Yes of File, Exit, to the end", m.exitBytes, "bytes");
}

void PrintTyping(const char* who, const Typing& t, int runs, int chars) {
  std::printf("%s (%d starts, %d characters each)\n", who, runs, chars);
  PrintStart(t.start);
  PrintRow("first typed character", t.firstCharBytes, "bytes");
  PrintRow("each further typed character", t.charBytes, "bytes");
  PrintRow("key to the character's last byte", t.charMs, "ms");
}

void PrintRatio(const char* what, double ours, double theirs) {
  if (theirs > 0) std::printf("  %-40s %6.2f  (%.1f against %.1f)\n", what, ours / theirs, ours, theirs);
}

// A peer is run only where it is installed.
bool Installed(const std::string& program) {
  if (program.empty()) return false;
  if (program.find('/') != std::string::npos) return access(program.c_str(), X_OK) == 0;
  const char* path = std::getenv("PATH");
  std::string dirs = path ? path : "/usr/bin:/bin";
  std::size_t from = 0;
  while (from <= dirs.size()) {
    std::size_t to = dirs.find(':', from);
    if (to == std::string::npos) to = dirs.size();
    const std::string candidate = dirs.substr(from, to - from) + "/" + program;
    if (access(candidate.c_str(), X_OK) == 0) return true;
    from = to + 1;
  }
  return false;
}

// The programs are started in a folder of their own.
std::string Absolute(const std::string& path) {
  char* resolved = realpath(path.c_str(), nullptr);
  if (resolved == nullptr) Die("no program " + path);
  std::string absolute = resolved;
  std::free(resolved);
  return absolute;
}

Options Parse(int argc, char** argv) {
  Options o;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    auto value = [&]() -> std::string {
      if (i + 1 >= argc) Die("missing value after " + a);
      return argv[++i];
    };
    if (a == "--quarlo")
      o.quarlo = Absolute(value());
    else if (a == "--before")
      o.before = Absolute(value());
    else if (a == "--typing-demo")
      o.typingDemo = value();
    else if (a == "--dialog")
      o.dialog = value();
    else if (a == "--whiptail")
      o.whiptail = value();
    else if (a == "--no-peers")
      o.dialog = o.whiptail = "";
    else if (a == "--runs")
      o.runs = std::max(1, std::atoi(value().c_str()));
    else if (a == "--cycles")
      o.cycles = std::max(2, std::atoi(value().c_str()));
    else if (a == "--chars")
      o.chars = std::max(2, std::atoi(value().c_str()));
    else if (a == "--quiet")
      o.quietMs = std::max(10, std::atoi(value().c_str()));
    else if (a == "--help") {
      std::printf(
          "usage: screen_bench [--quarlo PATH] [--before PATH] [--typing-demo PATH] [--dialog PATH]\n"
          "                    [--whiptail PATH] [--no-peers] [--runs N] [--cycles N] [--chars N] [--quiet MS]\n");
      std::exit(0);
    } else {
      Die("unknown option " + a);
    }
  }
  return o;
}

}  // namespace

int main(int argc, char** argv) {
  Options o = Parse(argc, argv);
  signal(SIGPIPE, SIG_IGN);
  const bool dialog = Installed(o.dialog), whiptail = Installed(o.whiptail);
  if (!o.dialog.empty() && !dialog) std::printf("(%s is not installed: no comparison with it)\n", o.dialog.c_str());
  if (!o.whiptail.empty() && !whiptail)
    std::printf("(%s is not installed: no comparison with it)\n", o.whiptail.c_str());
  const std::vector<std::string> dialogMsgBox = {o.dialog, "--title", "WELCOME TO THE VORLAMI", "--msgbox", kWelcome,
                                                 "14",     "56"};
  const std::vector<std::string> dialogInput = {o.dialog, "--title", "BENCH", "--inputbox", "Type here:", "8", "62"};
  const std::vector<std::string> whiptailInput = {o.whiptail,   "--title", "BENCH", "--inputbox",
                                                  "Type here:", "8",       "62"};
  // Every program once per round, so that all of them meet the machine in
  // the same state.
  Menus quarlo, before;
  Start dialogBox;
  Typing demo, dialogTyping, whiptailTyping;
  for (int run = 0; run < o.runs; ++run) {
    RunQuarlo(o, o.quarlo, quarlo);
    if (!o.before.empty()) RunQuarlo(o, o.before, before);
    if (dialog) RunMessageBox(o, dialogMsgBox, {"WELCOME TO THE VORLAMI", "K  "}, dialogBox);
    RunTyping(o, {o.typingDemo}, {"BENCH", "Type here:"}, demo);
    if (dialog) RunTyping(o, dialogInput, {"BENCH", "Type here:"}, dialogTyping);
    if (whiptail) RunTyping(o, whiptailInput, {"BENCH", "Type here:"}, whiptailTyping);
  }

  std::printf("quarlo (%d starts, %d menu cycles each; quiet = %d ms)\n", o.runs, o.cycles, o.quietMs);
  PrintMenus(quarlo);
  if (!o.before.empty()) {
    std::printf("\nquarlo before, %s\n", o.before.c_str());
    PrintMenus(before);
  }
  if (dialog) {
    std::printf("\ndialog --msgbox, the welcome message (%d starts)\n", o.runs);
    PrintStart(dialogBox);
  }
  std::printf("\n");
  PrintTyping("typing_demo", demo, o.runs, o.chars);
  if (dialog) {
    std::printf("\n");
    PrintTyping("dialog --inputbox", dialogTyping, o.runs, o.chars);
  }
  if (whiptail) {
    std::printf("\n");
    PrintTyping("whiptail --inputbox", whiptailTyping, o.runs, o.chars);
  }
  if (!o.before.empty()) {
    std::printf("\nquarlo against the build before (medians)\n");
    PrintRatio("first frame, quarlo / before", quarlo.start.frameMs.median(), before.start.frameMs.median());
    PrintRatio("peak memory, quarlo / before", quarlo.start.rss.median(), before.start.rss.median());
  }
  if (dialog) {
    std::printf("\nquarlo against dialog (medians)\n");
    PrintRatio("first frame, quarlo / dialog --msgbox", quarlo.start.frameMs.median(), dialogBox.frameMs.median());
    PrintRatio("peak memory, quarlo / dialog --msgbox", quarlo.start.rss.median(), dialogBox.rss.median());
    if (!o.before.empty()) {
      PrintRatio("first frame, before / dialog --msgbox", before.start.frameMs.median(), dialogBox.frameMs.median());
      PrintRatio("peak memory, before / dialog --msgbox", before.start.rss.median(), dialogBox.rss.median());
    }
    PrintRatio("first frame, typing_demo / dialog --inputbox", demo.start.frameMs.median(),
               dialogTyping.start.frameMs.median());
    PrintRatio("peak memory, typing_demo / dialog --inputbox", demo.start.rss.median(),
               dialogTyping.start.rss.median());
    PrintRatio("bytes per typed character, against dialog", demo.charBytes.median(), dialogTyping.charBytes.median());
  }
  if (whiptail)
    PrintRatio("bytes per typed character, against whiptail", demo.charBytes.median(),
               whiptailTyping.charBytes.median());
  return 0;
}
