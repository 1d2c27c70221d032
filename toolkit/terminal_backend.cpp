#include "toolkit/terminal_backend.h"

#include <langinfo.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <clocale>
#include <cstdlib>
#include <cstring>
#include <strings.h>
#include <vector>

#include "toolkit/key_decoder.h"
#include "toolkit/keys.h"
#include "toolkit/terminal_caps.h"
#include "toolkit/terminal_palette.h"
#include "toolkit/terminal_signals.h"

namespace tk {
namespace {

bool g_open = false;  // one terminal, one backend

// The screen's last row holds only the main window's bottom border, so a
// terminal of one row fewer is still enough.
constexpr int kFewestRows = ScreenBuffer::kRows - 1;

std::uint64_t NowMs() {
  using namespace std::chrono;
  return static_cast<std::uint64_t>(
      duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

// Straight to the terminal; only called while curses has nothing buffered
// (after a refresh, which always flushes).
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
  TerminalBackend(SCREEN* screen, bool utf8, std::uint64_t escapeDelayMs, std::string enterBytes)
      : screen_(screen), decoder_(escapeDelayMs, utf8), enterBytes_(std::move(enterBytes)) {
    palette_.init(utf8);
    nonl();
    cbreak();
    noecho();
    intrflush(stdscr, FALSE);
    keypad(stdscr, FALSE);  // escape sequences go to our decoder
    meta(stdscr, TRUE);
    typeahead(-1);          // never cut a screen update short to peek at the keyboard
    leaveok(stdscr, FALSE);
    scrollok(stdscr, FALSE);
    setProgramMode();
    curs_set(0);
    cursorShown_ = false;
    measure();
    rowsChanged_ = false;  // the first layout is made for these rows anyway
    wbkgrndset(stdscr, &blankCell());
    werase(stdscr);
    wrefresh(stdscr);
    WriteRaw(terminal::kReportsOn);
  }

  ~TerminalBackend() override { shutdown(); }

  void present(const ScreenBuffer& screen, const Caret& caret) override {
    if (closed_) return;
    wanted_ = screen;
    wantedCaret_ = caret;
    havePicture_ = true;
    handleWakeups();
    draw();
  }

  InputEvent nextEvent() override {
    for (;;) {
      if (closed_) return InputEvent::Key(key::Escape, 27);
      if (handleWakeups()) return InputEvent::Key('C', kCtrlC, CtrlMask);
      if (rowsChanged_) {
        rowsChanged_ = false;
        return InputEvent::Resized();
      }
      const std::uint64_t now = NowMs();
      if (auto e = decoder_.next(now)) {
        if (auto accepted = accept(*e)) return *accepted;
        continue;
      }
      int timeout = -1;
      if (auto deadline = decoder_.deadline())
        timeout = *deadline > now ? static_cast<int>(*deadline - now) : 0;
      pollfd fds[2] = {{STDIN_FILENO, POLLIN, 0}, {terminal::WakeFd(), POLLIN, 0}};
      const int n = ::poll(fds, 2, timeout);
      if (n < 0) {
        if (errno == EINTR) continue;
        terminal::HangUp();
      }
      const short hungUp = fds[0].revents & (POLLHUP | POLLERR | POLLNVAL);
      if ((fds[0].revents & POLLIN) || hungUp) {
        char buffer[4096];
        const ssize_t got = ::read(STDIN_FILENO, buffer, sizeof buffer);
        if (got > 0) {
          decoder_.feed(std::string_view(buffer, static_cast<std::size_t>(got)), NowMs());
        } else if (got == 0 ? hungUp != 0 : (errno != EINTR && errno != EAGAIN)) {
          terminal::HangUp();  // the window was closed under us
        }
      }
    }
  }

  void beep() override {
    if (!closed_) ::beep();
  }

  bool hasColour() const override { return palette_.hasColour(); }
  int visibleRows() const override { return shownRows_; }

  void shutdown() override {
    if (closed_) return;
    closed_ = true;
    WriteRaw(terminal::kReportsOff);
    curs_set(1);
    wattrset(stdscr, A_NORMAL);
    endwin();
    terminal::RemoveSignalHandlers();
    delscreen(screen_);
    screen_ = nullptr;
    g_open = false;
  }

 private:
  // The terminal's size and where the program's screen stands in it. A
  // terminal of 24 rows shows all but the screen's last row, which holds
  // nothing but the main window's bottom border.
  void measure() {
    int rows = 0, cols = 0;
    getmaxyx(stdscr, rows, cols);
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
    fullRedraw_ = true;
  }

  // The tty as the program wants it: characters one by one with Ctrl+C
  // still a signal, nothing echoed, and Ctrl+S, Ctrl+Q, Ctrl+V and Ctrl+O
  // passed on as keys. Reads never wait; poll() does the waiting.
  void setProgramMode() {
    termios mode{};
    if (tcgetattr(STDIN_FILENO, &mode) == 0) {
      mode.c_iflag &= ~static_cast<tcflag_t>(IXON | IXOFF | ICRNL | INLCR | IGNCR | ISTRIP);
      mode.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO | IEXTEN);
      mode.c_lflag |= ISIG;
      mode.c_cc[VMIN] = 0;
      mode.c_cc[VTIME] = 0;
      tcsetattr(STDIN_FILENO, TCSADRAIN, &mode);
      terminal::SetProgramMode(mode);
    }
    def_prog_mode();
  }

  cchar_t& blankCell() {
    blank_ = palette_.blank();
    return blank_;
  }

  // True when Ctrl+C was pressed.
  bool handleWakeups() {
    const auto w = terminal::TakeWakeups();
    if (w.resumed) {
      // Back from a stop: our tty modes, the full screen, the mouse.
      reset_prog_mode();
      WriteRaw(enterBytes_);
      WriteRaw(terminal::kReportsOn);
      // Curses still believes in the cursor and colours it last sent; make
      // it send them again.
      curs_set(cursorShown_ ? 0 : 1);
      curs_set(cursorShown_ ? 1 : 0);
      vid_attr(A_BOLD, 0, nullptr);
      vid_attr(A_NORMAL, 0, nullptr);
      clearok(curscr, TRUE);
    }
    if (w.resized || w.resumed) {
      winsize ws{};
      if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &ws) == 0 && ws.ws_row > 0 && ws.ws_col > 0)
        resizeterm(ws.ws_row, ws.ws_col);
      measure();
      draw();
    }
    return w.interrupted;
  }

  void draw() {
    if (tooSmall_) {
      if (fullRedraw_) drawNotice();
      return;
    }
    if (!havePicture_) return;
    if (fullRedraw_) {
      wbkgrndset(stdscr, &blankCell());
      werase(stdscr);
      clearok(curscr, TRUE);
    }
    for (int r = 0; r < shownRows_; ++r) {
      for (int c = 0; c < ScreenBuffer::kCols; ++c) {
        const Cell& cell = wanted_.at(r, c);
        if (!fullRedraw_ && cell == shown_.at(r, c)) continue;
        const cchar_t g = palette_.glyph(cell);
        mvwadd_wch(stdscr, top_ + r, left_ + c, &g);
      }
    }
    shown_ = wanted_;
    fullRedraw_ = false;

    const bool caretOnScreen = wantedCaret_.visible && wantedCaret_.row >= 0 &&
                               wantedCaret_.row < shownRows_ && wantedCaret_.col >= 0 &&
                               wantedCaret_.col < ScreenBuffer::kCols;
    if (caretOnScreen) wmove(stdscr, top_ + wantedCaret_.row, left_ + wantedCaret_.col);
    if (caretOnScreen != cursorShown_) {
      curs_set(caretOnScreen ? 1 : 0);
      cursorShown_ = caretOnScreen;
    }
    wrefresh(stdscr);
  }

  void drawNotice() {
    wbkgrndset(stdscr, &blankCell());
    werase(stdscr);
    clearok(curscr, TRUE);
    const std::string text = "Please make the terminal at least " + std::to_string(ScreenBuffer::kCols) +
                             " x " + std::to_string(kFewestRows) + " characters. It is now " +
                             std::to_string(cols_) + " x " + std::to_string(rows_) + ".";
    const auto lines = Wrap(text, cols_);
    const int first = rows_ > static_cast<int>(lines.size()) ? (rows_ - static_cast<int>(lines.size())) / 2 : 0;
    for (std::size_t i = 0; i < lines.size() && first + static_cast<int>(i) < rows_; ++i) {
      const int col = (cols_ - static_cast<int>(lines[i].size())) / 2;
      mvwaddnstr(stdscr, first + static_cast<int>(i), col > 0 ? col : 0, lines[i].c_str(), cols_);
    }
    if (cursorShown_) {
      curs_set(0);
      cursorShown_ = false;
    }
    wrefresh(stdscr);
    fullRedraw_ = false;
  }

  // Events as the program's screen sees them.
  std::optional<InputEvent> accept(InputEvent e) const {
    if (tooSmall_) return std::nullopt;  // nothing on screen to act on
    if (e.type == InputEvent::Type::Mouse) {
      e.row -= top_;
      e.col -= left_;
      if (e.row < 0 || e.row >= shownRows_ || e.col < 0 || e.col >= ScreenBuffer::kCols)
        return std::nullopt;
    }
    return e;
  }

  SCREEN* screen_;
  terminal::Palette palette_;
  KeyDecoder decoder_;
  std::string enterBytes_;
  cchar_t blank_{};
  ScreenBuffer wanted_;  // the program's last picture
  Caret wantedCaret_;
  ScreenBuffer shown_;   // what the terminal shows of it
  bool havePicture_ = false;
  bool fullRedraw_ = true;
  bool cursorShown_ = false;
  bool tooSmall_ = false;
  bool closed_ = false;
  int shownRows_ = ScreenBuffer::kRows;
  bool rowsChanged_ = false;  // to be reported, so the screen is laid out anew
  int rows_ = 0, cols_ = 0, top_ = 0, left_ = 0;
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
  std::setlocale(LC_ALL, "");
  // Figures are formatted with a decimal point whatever the user's language.
  std::setlocale(LC_NUMERIC, "C");
  const bool utf8 = LocaleIsUtf8();

  const char* term = std::getenv("TERM");
  terminal::TerminalCaps caps;
  if (!terminal::ProbeTerminal(term, caps, error)) return nullptr;

  termios shellMode{};
  if (tcgetattr(STDIN_FILENO, &shellMode) != 0) {
    error = std::string("Cannot read the terminal's settings: ") + std::strerror(errno);
    return nullptr;
  }
  // Handlers before curses starts, so that curses installs none of its own.
  if (!terminal::InstallSignalHandlers(error)) return nullptr;
  terminal::ArmRestore(shellMode, caps.resetBytes);

  SCREEN* screen = newterm(term, stdout, stdin);
  if (screen == nullptr) {
    terminal::RestoreTerminal();
    terminal::RemoveSignalHandlers();
    error = std::string("The terminal \"") + term + "\" could not be set up for full-screen use.";
    return nullptr;
  }
  set_term(screen);
  g_open = true;
  return std::make_unique<TerminalBackend>(screen, utf8, ParseEscapeDelay(std::getenv("ESCDELAY")),
                                           caps.enterBytes);
}

}  // namespace tk
