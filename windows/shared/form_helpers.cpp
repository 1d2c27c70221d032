/*
 * Tests whether a file can be read, and gives controls their shared keys, number rewriting and
 * colours. The two key helpers stack: each wraps the key handler it finds on the control, so the
 * one attached last sees a key first and hands on what it does not swallow. A swallowed key has
 * its code set to 0.
 */
#include "windows/shared/form_helpers.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "charset/cp437.h"
#include "schedule/number_picture.h"
#include "toolkit/toolkit.h"

namespace quarlo {

bool FileExists(const std::string& path) {
  if (path.empty()) return false;
  // O_NONBLOCK keeps the open from waiting on a named pipe that has no writer.
  int fd = ::open(cp437::OsName(path).c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return false;
  struct stat st {};
  bool ok = ::fstat(fd, &st) == 0 && !S_ISDIR(st.st_mode);
  ::close(fd);
  return ok;
}

void MoveOnEnter(tk::Control& from, std::function<tk::Control*()> next) {
  from.onKeyPress = [next = std::move(next), previous = from.onKeyPress](int& ascii) {
    if (ascii == 13) {
      ascii = 0;
      if (tk::Control* c = next()) c->setFocus();
      return;
    }
    if (previous) previous(ascii);
  };
}

void RestoreOnEscape(tk::TextBox& box, const std::string& saved) {
  // `saved` is held by reference, so Escape puts back what it holds at that moment, not when the
  // handler was attached. The string must outlive the handler.
  box.onKeyPress = [&box, &saved, previous = box.onKeyPress](int& ascii) {
    if (ascii == 27) {
      ascii = 0;
      box.setText(saved);
      SelectActiveText();
      return;
    }
    if (previous) previous(ascii);
  };
}

void RewriteInPicture(tk::TextBox& field, std::string_view picture, bool discarding) {
  if (auto shown = FieldTextInPicture(field.text(), picture)) {
    field.setText(*shown);
    return;
  }
  if (discarding) return;
  tk::Beep();
  tk::MsgBox(tk::ErrorDescription(tk::RuntimeError::Overflow), tk::kOkOnly, "ERROR");
  field.setFocus();
}

void RecolourForLcd(tk::Window& window) {
  window.bg = tk::kBlue;
  window.fg = tk::kBrown;
  for (const auto& c : window.controls()) {
    switch (c->kind()) {
      case tk::ControlKind::Label:
      case tk::ControlKind::Frame:
      case tk::ControlKind::PictureBox:
        c->bg = tk::kBlue;
        c->fg = tk::kBrown;
        break;
      case tk::ControlKind::TextBox:
      case tk::ControlKind::OptionButton:
      case tk::ControlKind::CheckBox:
        c->bg = tk::kBlue;
        c->fg = tk::kLightGrey;
        break;
      case tk::ControlKind::CommandButton:
        c->bg = tk::kBlue;
        break;
      default:
        break;
    }
  }
}

void SelectActiveText() {
  tk::Control* c = tk::ActiveControl();
  // The kind is tested first because the static_cast below does not check it.
  if (!c || c->kind() != tk::ControlKind::TextBox) return;
  auto* t = static_cast<tk::TextBox*>(c);
  t->select(0, static_cast<int>(t->text().size()));
}

}  // namespace quarlo
