// quarlo: the loan amortization program for an 80 x 25 text screen.
#include <getopt.h>

#include <cstdio>
#include <string>
#include <vector>

#include "cli/command_messages.h"
#include "cli/subcommands.h"
#include "shell/program.h"
#include "shell/start_words.h"
#include "toolkit/terminal_backend.h"
#include "toolkit/toolkit.h"
#include "windows/shared/print_job_stream.h"

namespace {

// The statuses main returns by itself. A subcommand's status, such as the 3 in the usage text,
// comes from DeliverResult instead.
constexpr int kExitOk = 0;
constexpr int kExitNoTerminal = 1;
constexpr int kExitUsage = 2;

constexpr const char* kUsage =
    "Usage: quarlo [LCD] [FILE.qrl]\n"
    "  or:  quarlo schedule [OPTION]... [FILE.qrl]... [--loans FILE.csv]...\n"
    "  or:  quarlo solve --amount A --rate R --term N --payment P [--frequency F]\n"
    "  or:  quarlo payoff [FILE.qrl] [LOAN OPTION]... --as-of DATE [--basis 360|365]\n"
    "\n"
    "Loan amortization schedules, a loan calculator, loan data files and help,\n"
    "on an 80 x 25 text screen driven by keyboard and mouse.\n"
    "\n"
    "  LCD        colours for reversed liquid-crystal screens (any letter case)\n"
    "  FILE.qrl   a loan data file, opened on the entry window at the start\n"
    "  schedule   loans' schedules as the report or CSV (--print: to the spooler)\n"
    "  solve      the loan calculator's Calc; apr: the APR of payments (no screen)\n"
    "  payoff     what pays a loan off on a day, and its per diem (no screen)\n"
    "  -h, --help show this text and exit (quarlo schedule --help: its options)\n"
    "  --version  show the version and exit\n"
    "\n"
    "Keys: F1 help; Alt+letter or F10 the menu bar; F6 the next window; Tab and\n"
    "Shift+Tab move between fields; Enter moves on or presses the default button;\n"
    "Esc cancels. File, Exit, Yes (or Ctrl+C) ends. NO_COLOR: no colours (mono).\n"
    "Printing: the ports LPT1 to LPT3 print to /dev/lp0 to /dev/lp2 where present,\n"
    "else through the system's spooler (lp); QUARLO_LPT1 to QUARLO_LPT3 point them\n"
    "elsewhere: lp:QUEUE (lp: the default queue), a path, or |command. Esc gives\n"
    "up a printout that waits; one stalled 30 s (QUARLO_PRINT_TIMEOUT) is not ready.\n"
    "\n"
    "Exit status: 0 ok, 1 the terminal cannot be used or this text not written\n"
    "(schedule, solve, payoff: the loan, its file or the output refused), 2 bad\n"
    "options or words, 3 loans refused. See quarlo(1); report problems to your\n"
    "support desk.\n";

// Text the user asked for on standard output: one that cannot be written
// (a full disk, a closed pipe) is said on standard error and is no success.
int Print(std::string text) { return quarlo::cli::DeliverResult({kExitOk, std::move(text), ""}, stdout, stderr); }

int Mistake(const std::string& line) {
  std::fprintf(stderr, "quarlo: %s\nTry 'quarlo --help' for more information.\n", line.c_str());
  return kExitUsage;
}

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
    const int opt = getopt_long(argc, argv, "+h", kOptions, nullptr);
    if (opt == -1) break;
    switch (opt) {
      case 'h':
        return Print(kUsage);
      case 'V':
        return Print("quarlo " QUARLO_VERSION "\n");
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

  // The words after the options: "LCD" picks the LCD colours, another word
  // names the loan data file to open.
  const std::vector<std::string> words(argv + optind, argv + argc);
  const quarlo::StartWords start = quarlo::ReadStartWords(words);
  if (start.loanFiles.size() > 1)
    return Mistake("one loan data file at a time: '" + quarlo::cli::Shown(start.loanFiles[0]) + "' and '" +
                   quarlo::cli::Shown(start.loanFiles[1]) + "'");
  std::string loanFile;
  if (!start.loanFiles.empty()) {
    const auto pcName = quarlo::cli::PcName(start.loanFiles[0]);
    if (!pcName) {
      std::fputs(quarlo::cli::UnnamableLines("Unable to open file", start.loanFiles[0]).c_str(), stderr);
      return kExitUsage;
    }
    loanFile = *pcName;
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
    quarlo::Program program(start.lcdWord, loanFile);
    program.main.load();
    app.run(program.main);
  }
  backend->shutdown();
  return kExitOk;
}
