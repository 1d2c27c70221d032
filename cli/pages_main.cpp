// quarlo_pages: writes, at build time, what the program's option tables
// say of its commands for the pages beside the program: the manual page's
// option lists (into its template, in place of the marker lines) and the
// bash completion script. Not installed.
//
//   quarlo_pages manual TEMPLATE OUT
//   quarlo_pages completion OUT
#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "cli/loan_options.h"
#include "cli/subcommands.h"

namespace {

using quarlo::cli::CommandHelp;

// The loan options a table of loans takes as columns, bold, as a troff
// line: the options that take a value, or the switches.
std::string Columns(bool switches) {
  std::string line;
  for (const quarlo::cli::KnownOption& option : quarlo::cli::kLoanOptions) {
    if (option.takesValue == switches) continue;
    std::string name;
    for (char c : option.name) name += c == '-' ? std::string("\\-") : std::string(1, c);
    if (!line.empty()) line += ", ";
    line += "\\fB" + name + "\\fP";
  }
  return line + "\n";
}

std::string Expanded(const std::string& line, const std::vector<CommandHelp>& commands) {
  for (const CommandHelp& help : commands)
    if (line == ".\\\" options: " + help.command) return quarlo::cli::ManualOptions(help);
  if (line == ".\\\" columns: values") return Columns(false);
  if (line == ".\\\" columns: switches") return Columns(true);
  return line + "\n";
}

bool Write(const std::string& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << text;
  out.close();
  if (!out) std::cerr << "quarlo_pages: cannot write " << path << "\n";
  return static_cast<bool>(out);
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  const std::vector<CommandHelp> commands = quarlo::cli::SubcommandHelp();
  if (args.size() == 3 && args[0] == "manual") {
    std::ifstream in(args[1], std::ios::binary);
    if (!in) {
      std::cerr << "quarlo_pages: cannot read " << args[1] << "\n";
      return 1;
    }
    std::string page, line;
    while (std::getline(in, line)) page += Expanded(line, commands);
    return Write(args[2], page) ? 0 : 1;
  }
  if (args.size() == 2 && args[0] == "completion") return Write(args[1], quarlo::cli::BashCompletion(commands)) ? 0 : 1;
  std::cerr << "usage: quarlo_pages manual TEMPLATE OUT | completion OUT\n";
  return 2;
}
