/*
 * Takes a window through its life and draws it. load() builds the controls anew, sizes the surface
 * for printed text and tells the app; show() loads if needed and puts the window on the stack;
 * unload() asks the handler first and then undoes it all. Control references register with the
 * window, so that they can be emptied before its controls go. The rectangles are worked out afresh
 * from position, size and the rows the terminal shows, and drawing, printing and click tests build
 * on them.
 */
#include "toolkit/window.h"

#include <algorithm>
#include <stdexcept>

#include "toolkit/app.h"

namespace tk {

Window::Window(std::string name) : name_(std::move(name)) {}

void Window::declare(const WindowSpec& spec) {
  caption = spec.caption;
  row = spec.at.row;
  col = spec.at.col;
  height = spec.size.height;
  width = spec.size.width;
  bg = spec.bg;
  fg = spec.fg;
  frameStyle = spec.frame;
  tag = spec.tag;
  controlBox = spec.controlBox;
  alwaysAtBack = spec.alwaysAtBack;
  helpTopic = spec.helpTopic;
}

void Window::applySpec(Control& c, const ControlSpec& spec) {
  c.move(spec.at.row, spec.at.col, spec.size.height, spec.size.width);
  c.tabIndex = spec.tab;
  // The spec can take a tab stop away but not give one to a control that starts without it.
  c.tabStop = c.tabStop && spec.tabStop;
  c.bg = spec.bg;
  c.fg = spec.fg;
  c.visible = spec.visible;
  c.enabled = spec.enabled;
  // Empty captions and texts and zero values leave what the control was constructed with.
  if (!spec.caption.empty()) c.setCaption(spec.caption);
  switch (c.kind()) {
    case ControlKind::Label:
      static_cast<Label&>(c).alignment = spec.align;
      break;
    case ControlKind::TextBox: {
      auto& t = static_cast<TextBox&>(c);
      t.border = spec.border;
      if (!spec.text.empty()) t.setText(spec.text);
      break;
    }
    case ControlKind::PictureBox:
      static_cast<PictureBox&>(c).border = spec.border;
      break;
    case ControlKind::CheckBox:
      if (spec.value != 0) static_cast<CheckBox&>(c).setValue(spec.value);
      break;
    case ControlKind::OptionButton:
      if (spec.value != 0) static_cast<OptionButton&>(c).setValue(true);
      break;
    case ControlKind::CommandButton:
      // Plain pointers into controls_, which releaseControls() must clear along with the controls.
      // If several are marked, the last one counts.
      if (spec.isDefault) defaultButton = static_cast<CommandButton*>(&c);
      if (spec.isCancel) cancelButton = static_cast<CommandButton*>(&c);
      break;
    default:
      break;
  }
}

// No Unload handler is called here. The app may already be gone when a window is destroyed, hence
// the test.
Window::~Window() {
  if (loaded_ && App::exists()) App::current().windowUnloaded(*this);
  for (ControlRefBase* r : refs_) r->empty();
}

void Window::releaseControls() {
  // References are emptied while the controls still exist. empty() must not change refs_, which is
  // being walked here.
  for (ControlRefBase* r : refs_) r->empty();
  refs_.clear();
  focus_ = confirmed_ = nullptr;
  defaultButton = cancelButton = nullptr;
  // Handlers of these controls may still be running further up the stack.
  if (App::exists()) App::current().retire(std::move(controls_));
  // Leaves a properly empty list after the move; without an app, this is where the controls are
  // destroyed.
  controls_.clear();
}

// A bound reference stands in the list of exactly one window. It leaves the old list before it
// joins the new one, so binding again leaves no second entry, and binding null just signs it off.
void ControlRefBase::bind(Control* control) {
  if (window_) {
    auto& refs = window_->refs_;
    refs.erase(std::remove(refs.begin(), refs.end(), this), refs.end());
    window_ = nullptr;
  }
  control_ = control;
  if (control) {
    window_ = &control->window();
    window_->refs_.push_back(this);
  }
}

ControlRefBase::~ControlRefBase() { bind(nullptr); }

void ControlRefBase::ThrowUnloaded() { throw ControlUnloaded("a control of a window that is not loaded was used"); }

// Compares every pair, so controls that cannot take the focus need a tab number of their own too.
void Window::checkTabOrder() const {
  // A tab number given twice would leave the order to the sort's whim.
  for (std::size_t i = 0; i < controls_.size(); ++i)
    for (std::size_t j = i + 1; j < controls_.size(); ++j)
      if (controls_[i]->tabIndex == controls_[j]->tabIndex)
        throw std::logic_error(name_ + ": tab " + std::to_string(controls_[i]->tabIndex) + " given to " +
                               controls_[i]->name() + " and " + controls_[j]->name());
}

void Window::load() {
  if (loaded_) return;
  App& app = App::current();
  releaseControls();
  build();
  // Checked before loaded_ is set: when it throws, the window does not count as loaded, and the
  // next load() starts by releasing what was built.
  checkTabOrder();
  Rect in = innerRect();
  surface.resize(in.height, in.width);
  surface.cls();
  // Set before the app and the handler are called, so a load() or show() from inside onLoad() does
  // not build the window twice.
  loaded_ = true;
  app.windowLoaded(*this);
  onLoad();
}

void Window::show() {
  load();
  if (!loaded_) return;  // the Load handler unloaded the window again
  visible_ = true;
  App::current().windows().shown(*this);
  raisePaint();
}

void Window::showModal() {
  App& app = App::current();
  app.menuBar().close();
  // Undoes the modal state on every way out: a normal close, the early return below, or an
  // exception from a handler.
  struct ModalGuard {
    App& app;
    Window& w;
    ModalGuard(App& a, Window& win) : app(a), w(win) {
      w.modal_ = true;
      app.windows().pushModal(w);
    }
    ~ModalGuard() {
      w.modal_ = false;
      app.windows().popModal(w);
    }
  } guard(app, *this);
  // Modal before it shows, so it takes the keyboard from the first moment.
  show();
  // The window's own handlers may have closed it already; then there is nothing to wait for.
  if (!isVisible()) return;
  app.runUntil([this] { return !isVisible(); });
}

void Window::hide() {
  // Comes before the test of visible_, so that it also reaches a window that is not visible at the
  // moment.
  if (loaded_) App::current().windows().forgetHiddenByHideAll(*this);
  if (!visible_) return;
  visible_ = false;
  if (loaded_) App::current().windows().hidden(*this);
}

bool Window::unload() {
  // True means that nothing stands against the unload; an unload() called from within the handler
  // ends here too.
  if (!loaded_ || unloading_) return true;
  bool cancel = false;
  {
    // Resets the flag even when the handler throws, since otherwise later calls would do nothing.
    struct Flag {
      bool& f;
      explicit Flag(bool& x) : f(x) { f = true; }
      ~Flag() { f = false; }
    } unloading(unloading_);
    onUnload(cancel);
  }
  if (cancel) return false;
  if (!loaded_) return true;  // the handler unloaded it already
  visible_ = false;
  loaded_ = false;
  App& app = App::current();
  // The app is told while the controls still exist; they are released last.
  app.windowUnloaded(*this);
  releaseControls();
  return true;
}

void Window::move(int r, int c, int h, int w) {
  row = r;
  col = c;
  height = h;
  width = w;
  Rect in = innerRect();
  surface.resize(in.height, in.width);
  if (loaded_) onResize();
}

void Window::refresh() {
  if (!isVisible()) return;
  raisePaint();
  App::current().render();
}

void Window::setFocus() {
  if (isVisible()) App::current().windows().activate(*this);
}

void Window::print(const std::string& text) {
  Rect in = innerRect();
  // Sized again here because the inner area also depends on the terminal's rows, which can change
  // without a move().
  surface.resize(in.height, in.width);
  surface.printLine(text, fg, bg);
}

void Window::raisePaint() { onPaint(); }

Control* Window::find(const std::string& controlName, int index) const {
  for (const auto& c : controls_)
    if (c->name() == controlName && c->index() == index) return c.get();
  return nullptr;
}

std::vector<Control*> Window::children(const Control* container) const {
  std::vector<Control*> out;
  for (const auto& c : controls_)
    if (c->container() == container) out.push_back(c.get());
  return out;
}

std::vector<Control*> Window::tabOrder() const {
  std::vector<Control*> out;
  for (const auto& c : controls_) {
    if (!c->focusable() || !c->tabStop) continue;
    if (c->kind() == ControlKind::OptionButton) {
      // Only one stop per group: the selected option, else the first.
      auto* o = static_cast<OptionButton*>(c.get());
      // Each option works out its group's stop for itself and is listed only if it is that stop.
      // Of options with tabs 4, 5 and 6 and the second selected, just tab 5 remains.
      OptionButton* stop = nullptr;
      for (OptionButton* g : o->group()) {
        if (!g->focusable()) continue;
        if (!stop) stop = g;
        if (g->value()) {
          stop = g;
          break;
        }
      }
      // An option that has the focus stands for its group even if another is selected, so the
      // focus keeps its place in the order.
      if (focus_ && focus_->kind() == ControlKind::OptionButton && focus_->container() == o->container())
        stop = static_cast<OptionButton*>(focus_);
      if (stop != o) continue;
    }
    out.push_back(c.get());
  }
  std::stable_sort(out.begin(), out.end(), [](Control* a, Control* b) { return a->tabIndex < b->tabIndex; });
  return out;
}

Rect Window::outerRect() const {
  int top = row + App::kDesktopTop;
  int visible = ScreenBuffer::kRows;
  if (App::exists()) {
    const App& app = App::current();
    visible = app.visibleRows();
    // A window whose frame or shadow would reach past the last row the user
    // sees (the screen's 25th on a terminal of 24 rows) stands higher, as far
    // as the menu bar allows; what still does not fit is cut off. The main
    // window fills the screen and closes its frame on the last row instead.
    const int shadow = app.appearance(kWindowShadow) ? 1 : 0;
    // With 24 rows shown, a window 14 high with a shadow at top 10 needs 25 rows and moves up to
    // 24 - 14 - 1 = 9, if the desktop starts no lower. The inner minimum keeps a window placed
    // above the desktop's top where it is.
    if (!alwaysAtBack && top + height + shadow > visible)
      top = std::max(std::min(top, App::kDesktopTop), visible - height - shadow);
  }
  int h = std::min(height, visible - top);
  int w = std::min(width, ScreenBuffer::kCols - col);
  return Rect{top, col, std::max(0, h), std::max(0, w)};
}

Rect Window::innerRect() const {
  Rect o = outerRect();
  if (frameStyle == FrameStyle::None) return o;
  // The frame takes one cell on each side, so 80 columns leave 78; a window too small for that
  // gets an empty area, not a negative one.
  return Rect{o.row + 1, o.col + 1, std::max(0, o.height - 2), std::max(0, o.width - 2)};
}

void Window::draw(ScreenBuffer& screen, const AppearanceValues& look, bool active) const {
  Rect o = outerRect();
  // The shadow lies outside the window's own rectangle, so it needs a painter for the whole
  // screen.
  Painter whole(screen, Rect{0, 0, ScreenBuffer::kRows, ScreenBuffer::kCols}, look);
  Painter p(screen, o, look);
  p.fill(0, 0, o.height, o.width, ' ', fg, bg);
  if (frameStyle != FrameStyle::None) {
    int bb = look.at(active ? kActiveBorderBack : kInactiveBorderBack);
    int bf = look.at(active ? kActiveBorderFore : kInactiveBorderFore);
    p.frame(0, 0, o.height, o.width, bf, bb, frameStyle == FrameStyle::Double);
    if (controlBox && o.width > 8) {
      p.put(0, 1, '[', bf, bb);
      p.put(0, 2, box::kSquare, bf, bb);
      p.put(0, 3, ']', bf, bb);
    }
    if (!caption.empty()) {
      std::string t = " " + caption + " ";
      // Ten columns stay free of title, which keeps it off the close box. In a window 30 wide a
      // title of 40 is cut to 20 and starts at column 5.
      int room = o.width - 10;
      if (static_cast<int>(t.size()) > room) t = t.substr(0, std::max(0, room));
      int start = (o.width - static_cast<int>(t.size())) / 2;
      p.write(0, start, t, look.at(kTitleFore), look.at(kTitleBack));
    }
  }
  if (look.at(kWindowShadow) && !alwaysAtBack) {
    // Two columns on the right and one row below, set off by one row and two columns from the
    // window's corner.
    for (int r = o.row + 1; r <= o.row + o.height; ++r)
      for (int c = o.col + o.width; c < o.col + o.width + 2; ++c) whole.shade(r, c, kDarkGrey, kBlack);
    for (int c = o.col + 2; c < o.col + o.width + 2; ++c) whole.shade(o.row + o.height, c, kDarkGrey, kBlack);
  }
  Rect in = innerRect();
  Painter inner(screen, in, look);
  // Printed text goes under the controls, which are painted next in list order, later ones over
  // earlier ones.
  surface.drawOnto(inner);
  for (const auto& c : controls_) {
    if (!c->effectivelyVisible()) continue;
    // Drawn in its own place, clipped by every container that holds it.
    Painter clip(screen, c->visibleRect(), look);
    Rect cr = c->screenRect();
    // The offset can be negative: a control at column 10 whose visible part starts at 12 gets -2,
    // so it still draws from its own corner while the clip cuts the rest.
    Painter cp = clip.sub(cr.row - clip.origin().row, cr.col - clip.origin().col, cr.height, cr.width);
    c->draw(cp);
  }
}

}  // namespace tk
