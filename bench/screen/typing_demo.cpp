// A lone input box on the real terminal. No window with a text box is
// reachable from the menu yet, so the screen benchmark types into this one
// to learn what one typed character costs in bytes sent to the terminal.
#include <cstdio>
#include <string>

#include "toolkit/app.h"
#include "toolkit/message_box.h"
#include "toolkit/terminal_backend.h"

int main() {
  std::string error;
  auto backend = tk::MakeTerminalBackend(error);
  if (!backend) {
    std::fprintf(stderr, "typing_demo: %s\n", error.c_str());
    return 1;
  }
  {
    tk::App app(*backend);
    tk::InputBox("Type here:", "BENCH", "");
  }
  backend->shutdown();
  return 0;
}
