#include "windows/help/open_help_viewer.h"

#include <new>
#include <optional>
#include <system_error>
#include <vector>

#include "help/context_help.h"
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

void OpenContextHelp(HelpMainWindow& viewer, const std::string& lastFileSpec) {
  std::vector<WindowInFront> windows;
  bool modalWaiting = false;
  for (const tk::ShownWindow& w : tk::ShownWindows()) {
    modalWaiting = modalWaiting || w.modal;
    windows.push_back({w.name, w.helpTopic});
  }
  const std::string topic = ContextHelpTopic(windows);
  if (!windows.empty() && viewer.isLoaded() &&
      (windows.front().name == viewer.name() || windows.front().name == "frmHelpUtils")) {
    // In the viewer or its Search and History list: its own help, in place.
    viewer.HelpShowTopic(topic);
    return;
  }
  if (!modalWaiting) {
    const bool wasLoaded = viewer.isLoaded();
    OpenHelpViewer(viewer, lastFileSpec, topic);
    // Loaded, it came forward on the topic it showed: F1 asks for this one.
    if (wasLoaded && viewer.isLoaded() && viewer.isVisible()) viewer.HelpShowTopic(topic);
    return;
  }
  if (viewer.isLoaded()) {
    // Over a modal window the viewer must be modal too, and one open
    // behind it may be the very window waiting for the answer (a message
    // of its own): it cannot be closed or moved from under it.
    tk::Beep();
    return;
  }
  ReportingOpenFailure(lastFileSpec, [&] {
    tk::SetClipboardText(topic);
    viewer.showModal();
  });
  if (viewer.isLoaded() && !viewer.isVisible()) viewer.HelpClose();
}

void UnloadHelpViewer(HelpMainWindow& viewer) {
  // Through HelpClose, so the viewer unloads whatever its options say.
  if (viewer.isLoaded()) viewer.HelpClose();
}

}  // namespace quarlo
