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
  PtyProgram(const std::string& path, const std::string& workDir) {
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
      execl(path.c_str(), path.c_str(), static_cast<char*>(nullptr));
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
    if (write(fd_, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size()))
      Die("could not write the keys");
  }

  struct Burst {
    std::size_t bytes = 0;
    Clock::time_point lastByte{};
    bool sawOutput = false;
    bool ended = false;  // the program closed its terminal
  };

  // Reads until the output has been quiet for quietMs after every marker
  // has appeared (in this burst's bytes), or until timeoutMs passes.
  Burst readUntilQuiet(int quietMs, const std::vector<std::string>& markers = {},
                       int timeoutMs = 10000) {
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
        if (!b.sawOutput && markers.empty()) return b;  // nothing came at all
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

  // Waits for the program to end; its peak resident memory in KiB.
  long waitForExit(int timeoutMs) {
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
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) Die("the program ended abnormally");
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
  std::printf("  %-40s median %9.1f  min %9.1f  max %9.1f  %s\n", what, s.median(), s.min(), s.max(), unit);
}

std::string MakeWorkDir() {
  char name[] = "/tmp/screen-bench-XXXXXX";
  if (mkdtemp(name) == nullptr) Die(std::string("mkdtemp: ") + std::strerror(errno));
  g_workDir = name;
  return name;
}

void BenchQuarlo(const Options& o) {
  Stats frameMs, frameBytes, rss, okBytes, openBytes, closeBytes, openMs, firstOpenBytes;
  for (int run = 0; run < o.runs; ++run) {
    const std::string dir = MakeWorkDir();
    {
      PtyProgram p(o.quarlo, dir);
      auto frame = p.readUntilQuiet(o.quietMs, {"WELCOME TO THE VORLAMI", "K ]"});
      if (frame.ended) Die("quarlo ended before its first frame");
      frameMs.add(Ms(frame.lastByte - p.started()));
      frameBytes.add(static_cast<double>(frame.bytes));
      // OK on the welcome message, then the menu: Alt+F opens the File
      // menu, Esc closes it again (the bar stays lit, as after any Esc).
      p.send("\r");
      okBytes.add(static_cast<double>(p.readUntilQuiet(o.quietMs).bytes));
      for (int i = 0; i < o.cycles; ++i) {
        const auto sent = Clock::now();
        p.send("\x1b" "f");
        auto opened = p.readUntilQuiet(o.quietMs);
        if (!opened.sawOutput) Die("Alt+F drew nothing");
        (i == 0 ? firstOpenBytes : openBytes).add(static_cast<double>(opened.bytes));
        if (i > 0) openMs.add(Ms(opened.lastByte - sent));
        p.send("\x1b");
        auto closed = p.readUntilQuiet(o.quietMs);
        if (!closed.sawOutput) Die("Esc drew nothing");
        if (i > 0) closeBytes.add(static_cast<double>(closed.bytes));
      }
      // File, Exit, Yes.
      p.send("\x1b" "f");
      p.readUntilQuiet(o.quietMs);
      p.send("x");
      p.readUntilQuiet(o.quietMs);
      p.send("y");
      rss.add(static_cast<double>(p.waitForExit(5000)));
    }
    RemoveWorkDir(dir);
    g_workDir.clear();
  }
  std::printf("quarlo (%d starts, %d menu cycles each; quiet = %d ms)\n", o.runs, o.cycles, o.quietMs);
  PrintRow("start to first complete frame", frameMs, "ms");
  PrintRow("bytes of the first frame", frameBytes, "bytes");
  PrintRow("peak memory (max RSS)", rss, "KiB");
  PrintRow("Enter, welcome message closes", okBytes, "bytes");
  PrintRow("Alt+F, first time (bar not yet lit)", firstOpenBytes, "bytes");
  PrintRow("Alt+F, File menu opens", openBytes, "bytes");
  PrintRow("Esc, File menu closes", closeBytes, "bytes");
  PrintRow("Alt+F to the menu's last byte", openMs, "ms");
  std::printf("  %-40s mean %9.1f bytes\n", "per menu open (Alt+F, then Esc)", openBytes.mean() + closeBytes.mean());
}

void BenchTyping(const Options& o) {
  Stats frameMs, rss, charBytes, firstCharBytes, charMs;
  for (int run = 0; run < o.runs; ++run) {
    const std::string dir = MakeWorkDir();
    {
      PtyProgram p(o.typingDemo, dir);
      auto frame = p.readUntilQuiet(o.quietMs, {"BENCH", "Type here:"});
      if (frame.ended) Die("typing_demo ended before its first frame");
      frameMs.add(Ms(frame.lastByte - p.started()));
      static const char kText[] = "abcdefghijklmnopqrstuvwxyz0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";
      for (int i = 0; i < o.chars; ++i) {
        const auto sent = Clock::now();
        p.send(std::string(1, kText[i % (sizeof kText - 1)]));
        auto typed = p.readUntilQuiet(o.quietMs);
        if (!typed.sawOutput) Die("a typed character drew nothing");
        (i == 0 ? firstCharBytes : charBytes).add(static_cast<double>(typed.bytes));
        if (i > 0) charMs.add(Ms(typed.lastByte - sent));
      }
      p.send("\x1b");  // Cancel ends the demo
      rss.add(static_cast<double>(p.waitForExit(5000)));
    }
    RemoveWorkDir(dir);
    g_workDir.clear();
  }
  std::printf("typing_demo (%d starts, %d characters each)\n", o.runs, o.chars);
  PrintRow("start to first complete frame", frameMs, "ms");
  PrintRow("peak memory (max RSS)", rss, "KiB");
  PrintRow("first typed character", firstCharBytes, "bytes");
  PrintRow("each further typed character", charBytes, "bytes");
  PrintRow("key to the character's last byte", charMs, "ms");
}

Options Parse(int argc, char** argv) {
  Options o;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    auto value = [&]() -> std::string {
      if (i + 1 >= argc) Die("missing value after " + a);
      return argv[++i];
    };
    if (a == "--quarlo") o.quarlo = value();
    else if (a == "--typing-demo") o.typingDemo = value();
    else if (a == "--runs") o.runs = std::max(1, std::atoi(value().c_str()));
    else if (a == "--cycles") o.cycles = std::max(2, std::atoi(value().c_str()));
    else if (a == "--chars") o.chars = std::max(2, std::atoi(value().c_str()));
    else if (a == "--quiet") o.quietMs = std::max(10, std::atoi(value().c_str()));
    else if (a == "--help") {
      std::printf("usage: screen_bench [--quarlo PATH] [--typing-demo PATH] [--runs N] [--cycles N]\n"
                  "                    [--chars N] [--quiet MS]\n");
      std::exit(0);
    } else {
      Die("unknown option " + a);
    }
  }
  return o;
}

}  // namespace

int main(int argc, char** argv) {
  const Options o = Parse(argc, argv);
  signal(SIGPIPE, SIG_IGN);
  BenchQuarlo(o);
  std::printf("\n");
  BenchTyping(o);
  return 0;
}
