/*
 * Settles what --print asks for and hands a finished report to the spooler. The three functions
 * share a return type but not its meaning: from the option check and the printing, an empty result
 * is success, while from the queue lookup it means that printing was not asked for.
 */
#include "cli/print_report.h"

#include "cli/command_messages.h"
#include "toolkit/printer.h"

namespace quarlo::cli {

std::optional<std::string> PrintOptionMistake(const ParsedCommand& command) {
  if (!command.Has("print")) return std::nullopt;
  if (command.Has("output")) return "--print hands the report to the spooler: no -o as well";
  // "--format text" passes, since it names the very report that is printed.
  const std::string* format = command.Last("format");
  if (format && *format != "text") return "--print prints the report: no --format " + *format;
  return std::nullopt;
}

std::optional<std::string> PrintQueue(const ParsedCommand& command) {
  if (const std::string* queue = command.Last("print")) return *queue;
  return std::nullopt;
}

std::optional<std::string> PrintReport(const std::string& queue, std::string_view pcLoanName,
                                       std::string_view printerBytes) {
  std::string said;
  // SpoolJob gives false when the job was taken; otherwise `said` holds the words for the second
  // error line.
  if (!tk::SpoolJob(queue, tk::JobTitle(pcLoanName), printerBytes, said)) return std::nullopt;
  // Every failure of the spooler's route is one the window offers to retry.
  return "quarlo: The Printer is not ready!\nquarlo: " + Shown(said) + "\n";
}

}  // namespace quarlo::cli
