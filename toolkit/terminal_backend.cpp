#include "toolkit/terminal_backend.h"

#include <langinfo.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <strings.h>
#include <algorithm>
#include <cerrno>
#include <chrono>
#include <clocale>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "toolkit/key_decoder.h"
#include "toolkit/keys.h"
#include "toolkit/terminal_caps.h"
#include "toolkit/terminal_palette.h"
#include "toolkit/terminal_signals.h"
#include "toolkit/terminal_writer.h"

namespace tk {
namespace {

bool g_open = false;  // one terminal, one backend

// The screen's last row holds only the main window's bottom border, so a
// terminal of one row fewer is still enough.
constexpr int kFewestRows = ScreenBuffer::kRows - 1;

std::uint64_t NowMs() {
  using namespace std::chrono;
  return static_cast<std::uint64_t>(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

// Straight to the terminal, whole.
void WriteRaw(const std::string& bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    ssize_t n = ::write(STDOUT_FILENO, bytes.data() + done, bytes.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      return;
    }
    done += static_cast<std::size_t>(n);
  }
}

bool LocaleIsUtf8() {
  const char* codeset = nl_langinfo(CODESET);
  return codeset != nullptr && (strcasecmp(codeset, "UTF-8") == 0 || strcasecmp(codeset, "utf8") == 0);
}

// Lines of the notice, broken to fit a narrow terminal.
std::vector<std::string> Wrap(const std::string& text, int width) {
  std::vector<std::string> lines;
  std::string line;
  std::size_t i = 0;
  while (i < text.size()) {
    std::size_t j = text.find(' ', i);
    if (j == std::string::npos) j = text.size();
    std::string word = text.substr(i, j - i);
    i = j + 1;
    if (!line.empty() && static_cast<int>(line.size() + 1 + word.size()) > width) {
      lines.push_back(line);
      line.clear();
    }
    if (!line.empty()) line += ' ';
    line += word;
    while (static_cast<int>(line.size()) > width && width > 0) {
      lines.push_back(line.substr(0, width));
      line.erase(0, width);
    }
  }
  if (!line.empty()) lines.push_back(line);
  return lines;
}

class TerminalBackend final : public Backend {
 public:
  TerminalBackend(terminal::TerminalCaps caps, bool utf8, std::uint64_t escapeDelayMs)
      : caps_(std::move(caps)), decoder_(escapeDelayMs, utf8), writer_(caps_, palette_) {
    palette_.init(caps_, utf8);
    setProgramMode();
    measure();
    rowsChanged_ = false;  // the first layout is made for these rows anyway
    // Into full-screen use; the first picture follows in the same write.
    pending_ = caps_.enterBytes + terminal::kReportsOn;
  }

  ~TerminalBackend() override { shutdown(); }

  // Kept until the program waits for the user (or flushes before busy
  // work), so that a run of changes goes out as one picture.
  void present(const ScreenBuffer& screen, const Caret& caret) override {
    if (closed_) return;
    wanted_ = screen;
    wantedCaret_ = caret;
    havePicture_ = true;
    pictureDue_ = true;
  }

  void flush() override {
    if (closed_) return;
    if (tooSmall_) {
      if (noticeDue_) drawNotice();
    } else if (havePicture_ && pictureDue_) {
      writer_.picture(wanted_, wantedCaret_, placement(), pending_);
      pictureDue_ = false;
    }
    WriteRaw(pending_);
    pending_.clear();
  }

  InputEvent nextEvent() override { return *waitFor(nullptr); }

  std::optional<InputEvent> nextEventOr(const OtherWait& other) override { return waitFor(&other); }

  void beep() override {
    if (!closed_) WriteRaw(caps_.ringBell);
  }

  bool hasColour() const override { return palette_.hasColour(); }
  int visibleRows() const override { return shownRows_; }

  [[noreturn]] void endBySignal(int signal, const std::string& farewell) override {
    // The terminal first and once only, so the farewell stands whole on the
    // shell's screen with nothing sent after it.
    terminal::GiveBackTerminal();
    if (!farewell.empty()) {
      const std::string line = farewell + "\n";
      [[maybe_unused]] ssize_t n = ::write(STDERR_FILENO, line.data(), line.size());
    }
    terminal::EndBySignal(signal);
  }

  void shutdown() override {
    if (closed_) return;
    closed_ = true;
    // The reset bytes, the shell's tty modes, the signals as they were.
    terminal::RestoreTerminal();
    terminal::RemoveSignalHandlers();
    g_open = false;
  }

 private:
  // The user's next action; with `other`, nothing once that is ready or
  // its time is up.
  std::optional<InputEvent> waitFor(const OtherWait* other) {
    const std::uint64_t otherDeadline =
        other && other->timeoutMs >= 0 ? NowMs() + static_cast<std::uint64_t>(other->timeoutMs) : 0;
    for (;;) {
      if (closed_) return InputEvent::Key(key::Escape, 27);
      if (endSignal_ != 0) return ended();
      if (handleWakeups()) return InputEvent::Key('C', kCtrlC, CtrlMask);
      if (endSignal_ != 0) return ended();
      if (rowsChanged_) {
        rowsChanged_ = false;
        return InputEvent::Resized();
      }
      const std::uint64_t now = NowMs();
      if (auto e = decoder_.next(now)) {
        if (auto accepted = accept(*e)) return *accepted;
        continue;
      }
      // Nothing left to handle: the user is about to see the screen.
      flush();
      int timeout = -1;
      if (auto deadline = decoder_.deadline()) timeout = *deadline > now ? static_cast<int>(*deadline - now) : 0;
      if (otherDeadline != 0) {
        if (now >= otherDeadline) return std::nullopt;
        const int left = static_cast<int>(otherDeadline - now);
        timeout = timeout < 0 ? left : std::min(timeout, left);
      }
      pollfd fds[3] = {{STDIN_FILENO, POLLIN, 0},
                       {terminal::WakeFd(), POLLIN, 0},
                       {other ? other->fd : -1, other ? other->events : short{0}, 0}};
      const int n = ::poll(fds, other && other->fd >= 0 ? 3 : 2, timeout);
      if (n < 0) {
        if (errno == EINTR) continue;
        endSignal_ = SIGHUP;  // nothing to wait on: the terminal is gone
        continue;
      }
      if (fds[2].revents != 0) return std::nullopt;
      const short hungUp = fds[0].revents & (POLLHUP | POLLERR | POLLNVAL);
      if ((fds[0].revents & POLLIN) || hungUp) {
        char buffer[4096];
        const ssize_t got = ::read(STDIN_FILENO, buffer, sizeof buffer);
        if (got > 0) {
          // The user's own interrupt character (stty intr) is Ctrl+C to the program.
          if (interruptKey_ != _POSIX_VDISABLE && interruptKey_ != kCtrlC)
            std::replace(buffer, buffer + got, static_cast<char>(interruptKey_), static_cast<char>(kCtrlC));
          decoder_.feed(std::string_view(buffer, static_cast<std::size_t>(got)), NowMs());
        } else if (got == 0 ? hungUp != 0 : (errno != EINTR && errno != EAGAIN)) {
          endSignal_ = SIGHUP;  // the window was closed under us
        }
      }
    }
  }

  // The terminal's size and where the program's screen stands in it. A
  // terminal of 24 rows shows all but the screen's last row, which holds
  // nothing but the main window's bottom border.
  void measure() {
    int rows = caps_.defaultRows, cols = caps_.defaultColumns;
    winsize ws{};
    if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &ws) == 0 && ws.ws_row > 0 && ws.ws_col > 0) {
      rows = ws.ws_row;
      cols = ws.ws_col;
    }
    rows_ = rows;
    cols_ = cols;
    tooSmall_ = rows < kFewestRows || cols < ScreenBuffer::kCols;
    if (!tooSmall_) {
      const int shown = std::min(rows, ScreenBuffer::kRows);
      if (shown != shownRows_) rowsChanged_ = true;
      shownRows_ = shown;
    }
    top_ = tooSmall_ ? 0 : (rows - shownRows_) / 2;
    left_ = tooSmall_ ? 0 : (cols - ScreenBuffer::kCols) / 2;
    // Drawn again whole: what the terminal shows after a resize is its own.
    writer_.forget();
    pictureDue_ = true;
    noticeDue_ = true;
  }

  terminal::Placement placement() const { return terminal::Placement{top_, left_, shownRows_, rows_, cols_}; }

  // The tty as the program wants it: characters one by one, nothing
  // echoed, and Ctrl+S, Ctrl+Q, Ctrl+V and Ctrl+O passed on as keys. The
  // interrupt character is read as the key it is (Ctrl+C, which asks to
  // leave), not turned into SIGINT: a program started with SIGINT ignored
  // (in the background of a script, under nohup) would never see it. The
  // stop and quit characters stay signals. Reads never wait; poll() does
  // the waiting.
  void setProgramMode() {
    termios mode{};
    if (tcgetattr(STDIN_FILENO, &mode) == 0) {
      interruptKey_ = mode.c_cc[VINTR];
      mode.c_iflag &= ~static_cast<tcflag_t>(IXON | IXOFF | ICRNL | INLCR | IGNCR | ISTRIP);
      mode.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO | IEXTEN);
      mode.c_lflag |= ISIG;
      mode.c_cc[VINTR] = _POSIX_VDISABLE;
      mode.c_cc[VMIN] = 0;
      mode.c_cc[VTIME] = 0;
      tcsetattr(STDIN_FILENO, TCSADRAIN, &mode);
      terminal::SetProgramMode(mode);
    }
  }

  // The program now keeps what it can: from here on, further ending
  // signals wait for it (for a while, see kEndGraceSeconds).
  InputEvent ended() const {
    terminal::NoteEnding(endSignal_);
    return InputEvent::Ended(endSignal_);
  }

  // True when the terminal sent SIGINT for Ctrl+C, as it still may while it
  // has the shell's modes (a moment after a continue).
  bool handleWakeups() {
    const auto w = terminal::TakeWakeups();
    if (w.resumed) {
      // Back from a stop (the signal handler has put our tty modes back):
      // the full screen and the mouse again; cursor and attributes unknown.
      pending_ += caps_.enterBytes;
      pending_ += terminal::kReportsOn;
    }
    if (w.resized || w.resumed) measure();
    if (w.endSignal != 0) endSignal_ = w.endSignal;
    return w.interrupted;
  }

  void drawNotice() {
    const std::string text = "Please make the terminal at least " + std::to_string(ScreenBuffer::kCols) + " x " +
                             std::to_string(kFewestRows) + " characters. It is now " + std::to_string(cols_) + " x " +
                             std::to_string(rows_) + ".";
    writer_.notice(Wrap(text, cols_), rows_, cols_, pending_);
    noticeDue_ = false;
    pictureDue_ = true;
  }

  // Events as the program's screen sees them.
  std::optional<InputEvent> accept(InputEvent e) const {
    if (tooSmall_) return std::nullopt;  // nothing on screen to act on
    if (e.type == InputEvent::Type::Mouse) {
      e.row -= top_;
      e.col -= left_;
      if (e.row < 0 || e.row >= shownRows_ || e.col < 0 || e.col >= ScreenBuffer::kCols) return std::nullopt;
    }
    return e;
  }

  terminal::TerminalCaps caps_;
  terminal::Palette palette_;
  KeyDecoder decoder_;
  terminal::TerminalWriter writer_;
  std::string pending_;  // bytes not yet written
  ScreenBuffer wanted_;  // the program's last picture
  Caret wantedCaret_;
  bool havePicture_ = false;
  bool pictureDue_ = false;
  bool noticeDue_ = true;
  bool tooSmall_ = false;
  bool closed_ = false;
  int endSignal_ = 0;  // asked to end from outside, or the terminal gone
  int rows_ = 0, cols_ = 0, top_ = 0, left_ = 0;
  int shownRows_ = ScreenBuffer::kRows;
  bool rowsChanged_ = false;             // to be reported, so the screen is laid out anew
  cc_t interruptKey_ = _POSIX_VDISABLE;  // the shell's interrupt character
};

}  // namespace

std::unique_ptr<Backend> MakeTerminalBackend(std::string& error) {
  if (g_open) {
    error = "The terminal is already in use by this program.";
    return nullptr;
  }
  if (!isatty(STDIN_FILENO) || !isatty(STDOUT_FILENO)) {
    error = "The program must be run in a terminal (its input or output is not one).";
    return nullptr;
  }
  // Of the user's locale the screen takes the character set (UTF-8 or an
  // 8-bit set, the width of each character, letter case) and the language
  // of the system's messages (a failed open's reason); all else stays C, so
  // figures keep their decimal point. Each category more costs files read
  // at every start.
  std::setlocale(LC_CTYPE, "");
  std::setlocale(LC_MESSAGES, "");
  const bool utf8 = LocaleIsUtf8();

  const char* term = std::getenv("TERM");
  terminal::TerminalCaps caps;
  if (!terminal::ProbeTerminal(term, caps, error, STDOUT_FILENO)) return nullptr;
  // The user's wish for no colours, whatever its value: the screen is then
  // drawn as on a terminal without them.
  if (std::getenv("NO_COLOR") != nullptr) caps.colours = 0;

  termios shellMode{};
  if (tcgetattr(STDIN_FILENO, &shellMode) != 0) {
    error = std::string("Cannot read the terminal's settings: ") + std::strerror(errno);
    return nullptr;
  }
  if (!terminal::InstallSignalHandlers(error)) return nullptr;
  terminal::ArmRestore(shellMode, caps.resetBytes);
  g_open = true;
  return std::make_unique<TerminalBackend>(std::move(caps), utf8, ParseEscapeDelay(std::getenv("ESCDELAY")));
}

}  // namespace tk
