// A window's hold on one of its controls: `txtCity = &put<TextBox>(...)`
// in build(), `txtCity->text()` afterwards. The controls live only while
// their window is loaded; when it unloads (or loads afresh) every Ref the
// window handed out is emptied with them, so no pointer outlives its
// control. Using an empty Ref throws ControlUnloaded instead of touching
// freed memory. A Ref converts to a plain pointer (null when empty) for
// comparisons and for calls that take one, which must not keep it.
#pragma once

#include <stdexcept>
#include <string>

namespace tk {

class Control;
class Window;

// A control used while its window was not loaded: a fault of the program.
class ControlUnloaded : public std::logic_error {
 public:
  using std::logic_error::logic_error;
};

class ControlRefBase {
 public:
  ControlRefBase() = default;
  ControlRefBase(const ControlRefBase&) = delete;
  ControlRefBase& operator=(const ControlRefBase&) = delete;
  ~ControlRefBase();

  explicit operator bool() const { return control_ != nullptr; }

 protected:
  void bind(Control* control);
  [[noreturn]] static void ThrowUnloaded();
  Control* control_ = nullptr;

 private:
  friend class Window;
  void empty() {
    control_ = nullptr;
    window_ = nullptr;
  }
  Window* window_ = nullptr;  // whose list holds this Ref
};

template <class T>
class Ref : public ControlRefBase {
 public:
  Ref() = default;
  Ref& operator=(T* control) {
    bind(control);
    return *this;
  }
  T* operator->() const { return &**this; }
  T& operator*() const {
    if (!control_) ThrowUnloaded();
    return static_cast<T&>(*control_);
  }
  operator T*() const { return static_cast<T*>(control_); }
  T* get() const { return static_cast<T*>(control_); }
};

}  // namespace tk
