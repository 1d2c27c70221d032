// quarlo: the loan amortization program for an 80 x 25 text screen.
#include <cstdio>
#include <cstring>
#include <string>

#include "shell/main_window.h"
#include "shell/shared/print_job_stream.h"
#include "shell/shared/program_state.h"
#include "toolkit/terminal_backend.h"
#include "toolkit/toolkit.h"

namespace {

constexpr const char* kUsage =
    "Usage: quarlo [LCD]\n"
    "\n"
    "Loan amortization schedules, a loan calculator, loan data files and help,\n"
    "on an 80 x 25 text screen driven by keyboard and mouse.\n"
    "\n"
    "  LCD        colours for reversed liquid-crystal screens (any letter case)\n"
    "  --help     show this text and exit\n"
    "  --version  show the version and exit\n"
    "\n"
    "Keys: Alt+letter or F10 opens the menu bar; Tab and Shift+Tab move between\n"
    "fields; Enter moves on or presses the default button; Esc cancels.\n"
    "End the program with File, Exit, Yes.\n";

}  // namespace

int main(int argc, char** argv) {
  std::string commandLine;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--help") == 0) {
      std::fputs(kUsage, stdout);
      return 0;
    }
    if (std::strcmp(argv[i], "--version") == 0) {
      std::puts("quarlo 2.0");
      return 0;
    }
    if (i > 1) commandLine += ' ';
    commandLine += argv[i];
  }

  std::string error;
  auto backend = tk::MakeTerminalBackend(error);
  if (!backend) {
    std::fprintf(stderr, "quarlo: %s\n", error.c_str());
    return 1;
  }
  {
    tk::App app(*backend);
    quarlo::State().commandLine = commandLine;
    quarlo::TakePortTargetsFromEnvironment();
    quarlo::Quarlo main;
    main.load();
    app.run(main);
  }
  backend->shutdown();
  return 0;
}
