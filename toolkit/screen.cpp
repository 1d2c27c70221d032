/*
 * Free functions that look up App::current() on every call and pass the request on, so no state is
 * held here. Settings, clipboard text and handlers go into the App, and reads come back from it.
 * Drawing has two stages: the App renders a picture, then its backend sends it out on a flush.
 */
#include "toolkit/screen.h"

#include "toolkit/app.h"
#include "toolkit/window.h"

namespace tk {

bool HasColour() { return App::current().backend().hasColour(); }
int Appearance(int setting) { return App::current().appearance(setting); }
void SetAppearance(int setting, int value) { App::current().setAppearance(setting, value); }
std::string ClipboardText() { return App::current().clipboardText; }
void SetClipboardText(const std::string& text) { App::current().clipboardText = text; }
std::string PrinterDestination() { return App::current().printerDestination; }
void SetPrinterDestination(const std::string& destination) { App::current().printerDestination = destination; }
void HideAll() { App::current().hideAll(); }
void ShowAll() { App::current().showAll(); }
Control* ActiveControl() { return App::current().activeControl(); }
TextScreen& TextScreenDevice() { return App::current().textScreen(); }
TextScreen& BeginTextScreen() { return App::current().beginTextScreen(); }
void EndTextScreen() { App::current().endTextScreen(); }
void RefreshScreen() {
  App& app = App::current();
  // Render comes first because flush sends only what the backend already has; the other way round,
  // the new picture would wait for the next flush.
  app.render();
  app.backend().flush();
}
void DrawScreen() { App::current().render(); }
void SetQuitHandler(std::function<void()> handler) { App::current().setQuitHandler(std::move(handler)); }
void SetHelpHandler(std::function<void()> handler) { App::current().setHelpHandler(std::move(handler)); }
void SetWindowsChangedHandler(std::function<void()> handler) {
  App::current().setWindowsChangedHandler(std::move(handler));
}
// Copies each window's strings in the App's front-to-back order, so the list is a snapshot: it
// outlives the windows and misses later caption changes.
std::vector<ShownWindow> ShownWindows() {
  std::vector<ShownWindow> shown;
  for (const Window* w : App::current().windowsFrontToBack())
    shown.push_back({w->name(), w->caption, w->helpTopic, w->modal()});
  return shown;
}
void SetEndHandler(std::function<std::string(int)> handler) { App::current().setEndHandler(std::move(handler)); }
int ScreenWidth() { return App::current().width(); }
int ScreenHeight() { return App::current().height(); }

}  // namespace tk
