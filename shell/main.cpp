// quarlo: the loan amortization program for an 80 x 25 text screen.
#include <getopt.h>

#include <cstdio>
#include <string>
#include <vector>

#include "cli/subcommands.h"
#include "shell/program.h"
#include "toolkit/terminal_backend.h"
#include "toolkit/toolkit.h"
#include "windows/shared/print_job_stream.h"

namespace {

constexpr int kExitOk = 0;
constexpr int kExitNoTerminal = 1;
constexpr int kExitUsage = 2;

constexpr const char* kUsage =
    "Usage: quarlo [LCD]\n"
    "  or:  quarlo schedule [OPTION]... [FILE.qrl]... [--loans FILE.csv]...\n"
    "  or:  quarlo solve --amount A --rate R --term N --payment P [--frequency F]\n"
    "\n"
    "Loan amortization schedules, a loan calculator, loan data files and help,\n"
    "on an 80 x 25 text screen driven by keyboard and mouse.\n"
    "\n"
    "  LCD        colours for reversed liquid-crystal screens (any letter case)\n"
    "  schedule   loans' schedules as the printed report or as CSV, no screen\n"
    "  solve      the loan calculator's Calc; apr: the APR of payments (no screen)\n"
    "  --help     show this text and exit (quarlo schedule --help: its options)\n"
    "  --version  show the version and exit\n"
    "\n"
    "Keys: F1 help; Alt+letter or F10 the menu bar; F6 the next window; Tab and\n"
    "Shift+Tab move between fields; Enter moves on or presses the default button;\n"
    "Esc cancels. End with File, Exit, Yes (Ctrl+C does the same).\n"
    "\n"
    "Printing: the print dialog's ports LPT1, LPT2 and LPT3 print to /dev/lp0 to\n"
    "/dev/lp2 where the machine has them, else through the system's spooler (lp)\n"
    "to its default printer. QUARLO_LPT1, QUARLO_LPT2 and QUARLO_LPT3 point them\n"
    "elsewhere: lp:QUEUE (lp: the default queue), a path, or |command. Esc gives\n"
    "up a printout that waits for its printer; one that takes nothing for 30 s\n"
    "(QUARLO_PRINT_TIMEOUT sets the seconds) is reported not ready.\n"
    "\n"
    "Exit status: 0 ok, 1 the terminal cannot be used (schedule, solve: the loan,\n"
    "its file or the output refused), 2 bad options, 3 loans refused. See quarlo(1).\n"
    "Report problems to your support desk, with the version and what you typed.\n";

}  // namespace

int main(int argc, char** argv) {
  static const option kOptions[] = {
      {"help", no_argument, nullptr, 'h'},
      {"version", no_argument, nullptr, 'V'},
      {nullptr, 0, nullptr, 0},
  };
  // "+": options only before the first word, so the words stay in order.
  opterr = 0;  // named below as "quarlo", however the program was started
  for (;;) {
    const int opt = getopt_long(argc, argv, "+", kOptions, nullptr);
    if (opt == -1) break;
    switch (opt) {
      case 'h':
        std::fputs(kUsage, stdout);
        return kExitOk;
      case 'V':
        std::puts("quarlo " QUARLO_VERSION);
        return kExitOk;
      default:
        if (optopt != 0)
          std::fprintf(stderr, "quarlo: invalid option -- '%c'\n", optopt);
        else
          std::fprintf(stderr, "quarlo: unrecognized option '%s'\n", argv[optind - 1]);
        std::fputs("Try 'quarlo --help' for more information.\n", stderr);
        return kExitUsage;
    }
  }
  // A command as the first word runs without a screen: no terminal is
  // touched, so it works in a pipe or a batch job.
  if (optind < argc && quarlo::cli::IsSubcommand(argv[optind])) {
    const std::vector<std::string> args(argv + optind, argv + argc);
    return quarlo::cli::DeliverResult(quarlo::cli::RunSubcommand(args), stdout, stderr);
  }

  // The words after the options, as typed: "LCD" picks the LCD colours.
  std::string commandLine;
  for (int i = optind; i < argc; ++i) {
    if (i > optind) commandLine += ' ';
    commandLine += argv[i];
  }

  std::string error;
  auto backend = tk::MakeTerminalBackend(error);
  if (!backend) {
    std::fprintf(stderr, "quarlo: %s\n", error.c_str());
    return kExitNoTerminal;
  }
  {
    tk::App app(*backend);
    quarlo::TakePortTargetsFromEnvironment();
    quarlo::TakePrintTimeoutFromEnvironment();
    quarlo::Program program(commandLine);
    program.main.load();
    app.run(program.main);
  }
  backend->shutdown();
  return kExitOk;
}
