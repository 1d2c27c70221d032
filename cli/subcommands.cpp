/*
 * Picks a command by its first word, runs it for a CommandResult, and writes that result to the
 * streams as the last step before the exit status.
 */
#include "cli/subcommands.h"

#include <cerrno>
#include <cstring>

#include "cli/apr_command.h"
#include "cli/payoff_command.h"
#include "cli/schedule_command.h"
#include "cli/solve_command.h"

namespace quarlo::cli {

bool IsSubcommand(std::string_view word) {
  return word == "schedule" || word == "solve" || word == "apr" || word == "payoff";
}

CommandResult RunSubcommand(std::span<const std::string> args) {
  if (args.empty() || !IsSubcommand(args[0])) return {kExitUsage, "", "quarlo: no such command\n"};
  const auto rest = args.subspan(1);
  if (args[0] == "apr") return RunAprCommand(rest);
  if (args[0] == "payoff") return RunPayoffCommand(rest);
  // IsSubcommand let only four words through, so what is left here is "solve". A word added there
  // also needs a branch here, or it would run "solve".
  return args[0] == "schedule" ? RunScheduleCommand(rest) : RunSolveCommand(rest);
}

std::vector<CommandHelp> SubcommandHelp() {
  return {ScheduleCommandHelp(), SolveCommandHelp(), AprCommandHelp(), PayoffCommandHelp()};
}

int DeliverResult(const CommandResult& result, std::FILE* out, std::FILE* err) {
  // Cleared so that an older error is not given as the reason; if the failed write sets none, the
  // message says "write error".
  errno = 0;
  const bool written =
      std::fwrite(result.out.data(), 1, result.out.size(), out) == result.out.size() && std::fflush(out) == 0;
  if (!written) {
    const int error = errno;
    std::fprintf(err, "quarlo: the output could not be written (%s)\n",
                 error != 0 ? std::strerror(error) : "write error");
    return kExitRefused;
  }
  std::fwrite(result.err.data(), 1, result.err.size(), err);
  std::fflush(err);
  return result.status;
}

}  // namespace quarlo::cli
