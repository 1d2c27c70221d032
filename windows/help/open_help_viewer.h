// The Help menu's way into the viewer, and the viewer's unloading at the
// program's exit.
#pragma once

#include <functional>
#include <string>

namespace quarlo {

class HelpMainWindow;

// Puts the topic into the clipboard text and shows the viewer, which reads
// it when it loads. A viewer already loaded comes to the front on the topic
// it shows. A failure of memory or of the system on the way is reported
// (with `lastFileSpec`, the program's) and ends the command; the program
// goes on.
void OpenHelpViewer(HelpMainWindow& viewer, const std::string& lastFileSpec, const std::string& topic);

// F1: the help on the window or dialog in front (help/context_help.h). With
// nothing modal waiting, the viewer opens as the Help menu opens it and,
// when it was open already, goes on to that topic; in the viewer or its
// Search and History list the viewer shows its own help. While a modal
// window or box waits, the viewer opens over it as a modal window of its
// own, and closing it goes back to the one that waits; with the viewer
// already open behind that window, F1 is refused with the bell.
void OpenContextHelp(HelpMainWindow& viewer, const std::string& lastFileSpec);

// Runs `open`; when it fails for lack of memory or through the operating
// system, shows "  " + lastFileSpec + NL + the standard description of the
// failure, titled "ERROR", OK only, and returns false. Other exceptions
// (faults of the program itself) pass through.
bool ReportingOpenFailure(const std::string& lastFileSpec, const std::function<void()>& open);

// The exit: unloads the viewer if it is loaded, closing its help file.
void UnloadHelpViewer(HelpMainWindow& viewer);

}  // namespace quarlo
