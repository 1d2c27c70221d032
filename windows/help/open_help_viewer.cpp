#include "windows/help/open_help_viewer.h"

#include <new>
#include <optional>
#include <system_error>

#include "toolkit/toolkit.h"
#include "windows/help/help_main_window.h"

namespace quarlo {

bool ReportingOpenFailure(const std::string& lastFileSpec, const std::function<void()>& open) {
  std::optional<tk::RuntimeError> failure;
  try {
    open();
    return true;
  } catch (const std::bad_alloc&) {
    failure = tk::RuntimeError::OutOfMemory;
  } catch (const std::system_error& error) {
    failure = error.code().category() == std::generic_category() || error.code().category() == std::system_category()
                  ? tk::ErrorFromErrno(error.code().value())
                  : tk::RuntimeError::DeviceIOError;
  }
  tk::MsgBox("  " + lastFileSpec + tk::NL + tk::ErrorDescription(*failure), tk::kOkOnly, "ERROR");
  return false;
}

void OpenHelpViewer(HelpMainWindow& viewer, const std::string& lastFileSpec, const std::string& topic) {
  if (ReportingOpenFailure(lastFileSpec, [&] {
        tk::SetClipboardText(topic);
        viewer.show();
      }))
    return;
  // A viewer left loaded but unseen by the failure would come back half
  // built at the next command: it starts afresh instead.
  if (viewer.isLoaded() && !viewer.isVisible()) viewer.HelpClose();
}

void UnloadHelpViewer(HelpMainWindow& viewer) {
  // Through HelpClose, so the viewer unloads whatever its options say.
  if (viewer.isLoaded()) viewer.HelpClose();
}

}  // namespace quarlo
