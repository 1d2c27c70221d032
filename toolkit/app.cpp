#include "toolkit/app.h"

#include <algorithm>
#include <cstdlib>
#include <stdexcept>

#include "toolkit/printer.h"
#include "toolkit/window.h"

namespace tk {
namespace {
App* g_current = nullptr;
}

App::App(Backend& backend) : backend_(backend), appearance_(kStandardAppearance) {
  if (g_current) throw std::logic_error("only one App at a time");
  g_current = this;
}

// Windows still on the stack are marked as unloaded and hidden directly, without the steps of an
// ordinary unload, so one that outlives the App does not count as shown.
App::~App() {
  for (Window* w : stack_.windows()) {
    w->loaded_ = false;
    w->visible_ = false;
  }
  g_current = nullptr;
}

App& App::current() {
  if (!g_current) throw std::logic_error("no App");
  return *g_current;
}

bool App::exists() { return g_current != nullptr; }

// Takes ownership but frees nothing yet, since the caller may be running inside a handler of one
// of these controls.
void App::retire(std::vector<std::unique_ptr<Control>> controls) {
  for (auto& c : controls) graveyard_.push_back(std::move(c));
}

void App::windowLoaded(Window& w) {
  stack_.loaded(w);
  if (stack_.mainWindow() == &w) menu_.attach(w.menuBar.get());
  if (windowsChanged_) windowsChanged_();
}

void App::windowUnloaded(Window& w) {
  const bool wasMain = stack_.mainWindow() == &w;
  stack_.unloaded(w);
  pointer_.forget(w);
  if (wasMain) menu_.attach(nullptr);
  if (windowsChanged_) windowsChanged_();
}

// Clears what points into the window, so that a later release or second click does not reach a
// control that is gone.
void App::Pointer::forget(const Window& w) {
  if (pressed && &pressed->window() == &w) pressed = nullptr;
  if (lastClicked && &lastClicked->window() == &w) lastClicked = nullptr;
  if (pressedWindow == &w) pressedWindow = nullptr;
}

void App::hideAll() {
  menu_.close();
  stack_.hideAll();
  if (pointer_.pressedWindow && !pointer_.pressedWindow->isVisible()) pointer_.pressedWindow = nullptr;
}

bool App::menuAvailable() const {
  const Window* main = stack_.mainWindow();
  return main && main->isVisible() && menu_.attached() && !stack_.anyModal() && !text_.active();
}

// An open modal window refuses the request with the bell. Otherwise the quit handler decides, and
// without one the main window is unloaded, which ends the loop in run.
void App::requestQuit() {
  if (stack_.anyModal()) {
    beep();
    return;
  }
  menu_.close();
  if (quitHandler_) {
    quitHandler_();
  } else if (Window* main = stack_.mainWindow()) {
    main->unload();
  }
}

// A window can stand in more than one of the three sources, so add skips those already listed.
// With modal windows M1, then M2, over a main window W, the result is M2, M1, W.
std::vector<const Window*> App::windowsFrontToBack() const {
  std::vector<const Window*> out;
  const auto add = [&out](const Window* w) {
    if (w->isVisible() && std::find(out.begin(), out.end(), w) == out.end()) out.push_back(w);
  };
  for (auto it = stack_.modalWindows().rbegin(); it != stack_.modalWindows().rend(); ++it) add(*it);
  if (const Window* active = stack_.activeWindow()) add(active);
  for (auto it = stack_.windows().rbegin(); it != stack_.windows().rend(); ++it) add(*it);
  return out;
}

// The loop ------------------------------------------------------------------------

void App::run(Window& main) {
  // The main window is named before it is shown, because windowLoaded attaches the menu by
  // comparing with it. The attach below also covers a window loaded earlier.
  stack_.setMainWindow(&main);
  menu_.attach(main.menuBar.get());
  if (!main.isVisible()) main.show();
  runUntil([&main] { return !main.isLoaded(); });
}

void App::runUntil(const std::function<bool()>& done) {
  // The condition is tested before drawing or waiting, so a loop whose condition already holds
  // takes no input.
  while (!done()) {
    render();
    InputEvent e = backend_.nextEvent();
    dispatch(e);
  }
}

void App::endFromOutside(int signal) {
  // Nothing can be asked any more: the program keeps what it can, then the
  // backend gives the terminal back and the signal ends the program. A
  // print not yet handed over goes first: a spooler left with half a job
  // would print it once the program is gone.
  AbandonPrintJobs();
  const std::string farewell = endHandler_ ? endHandler_(signal) : std::string();
  backend_.endBySignal(signal, farewell);
  std::abort();  // a backend's endBySignal never returns
}

void App::dispatch(const InputEvent& e) {
  if (e.type == InputEvent::Type::End) endFromOutside(e.signal);
  // The text screen reads its own keys; a box shown over it takes them.
  if (text_.active() && !stack_.anyModal()) return;
  // Counts in the destructor so that the depth is right again even if a handler throws. A key that
  // opens a modal box runs at depth 1 and the box's own keys at depth 2; back at 1 the graveyard
  // is kept, and at 0 it is emptied.
  struct Dispatching {
    int& d;
    explicit Dispatching(int& x) : d(x) { ++d; }
    ~Dispatching() { --d; }
  };
  {
    Dispatching guard(dispatching_);
    // A resize needs only the fresh layout that the next render draws.
    if (e.type == InputEvent::Type::Key)
      handleKey(e);
    else if (e.type == InputEvent::Type::Mouse)
      handleMouse(e);
  }
  // Retired controls go once no handler of theirs can be running.
  if (dispatching_ == 0) graveyard_.clear();
}

// Drawing --------------------------------------------------------------------------

void App::drawDesktop(ScreenBuffer& screen) const {
  screen.fill(0, 0, ScreenBuffer::kRows, ScreenBuffer::kCols, static_cast<std::uint8_t>(appearance(kDesktopPattern)),
              static_cast<std::uint8_t>(appearance(kDesktopFore) & 15),
              static_cast<std::uint8_t>(appearance(kDesktopBack) & 15));
}

void App::render() {
  if (!backend_.picturesWanted()) return;
  if (text_.active()) {
    // The report's page, with any box it asked for drawn over it.
    screen_ = text_.buffer();
  } else {
    drawDesktop(screen_);
  }
  Window* active = activeWindow();
  // Windows are drawn in stack order, so later ones cover earlier ones, and the menu comes after
  // them so that an open menu lies on top.
  for (Window* w : stack_.windows())
    if (w->isVisible()) w->draw(screen_, appearance_, w == active);
  const Window* main = stack_.mainWindow();
  if (!text_.active() && main && main->isVisible() && menu_.attached()) menu_.draw(screen_, appearance_);
  Caret caret;
  Control* c = activeControl();
  // The caret stays hidden while a menu is open or the control cannot be seen; otherwise the
  // control decides and fills in the position.
  if (c && !menu_.isOpen() && c->effectivelyVisible()) caret.visible = c->caretAt(caret.row, caret.col);
  backend_.present(screen_, caret);
}

}  // namespace tk
