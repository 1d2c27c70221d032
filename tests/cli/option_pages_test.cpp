// --help, the manual page and the shell completion are written from the
// option tables: every option a command reads is in all three, and the
// completion works in a real bash.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "cli/apr_command.h"
#include "cli/loan_options.h"
#include "cli/output_forms.h"
#include "cli/payoff_command.h"
#include "cli/schedule_command.h"
#include "cli/solve_command.h"

namespace quarlo::cli {
namespace {

// Binary mode keeps the bytes as they are. A file that does not open fails the test without ending
// it and yields an empty string, so the searches in it fail too.
std::string Contents(const char* path) {
  std::ifstream in(path, std::ios::binary);
  EXPECT_TRUE(in) << path;
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

// How the manual page spells an option: bold, its hyphens as minus signs.
std::string InManual(std::string_view spelling) {
  // For example, "-a" becomes \fB\-a\fP. The closing \fP makes a search match the whole spelling,
  // not the start of a longer one.
  std::string troff = "\\fB";
  for (char c : spelling) troff += c == '-' ? std::string("\\-") : std::string(1, c);
  return troff + "\\fP";
}

// The words the completion offers for "-" after the command.
std::vector<std::string> CompletedOptions(const std::string& script, const std::string& command) {
  // The line break, the indent and the closing parenthesis tie the match to the command's own case
  // label, so "pay" would not match "payoff)".
  const std::size_t section = script.find("\n    " + command + ")\n");
  // Each search starts where the one before it matched, which gives the first word list after the
  // option test in this command's section. The 4 steps over the characters of -W ' to the first
  // word.
  const std::size_t start = script.find("-W '", script.find("if [[ $cur == -* ]]; then", section)) + 4;
  std::istringstream list(script.substr(start, script.find('\'', start) - start));
  std::vector<std::string> words;
  for (std::string word; list >> word;) words.push_back(word);
  return words;
}

// Pairs a command's option table with the help text it prints when run.
struct Command {
  std::string name;
  std::vector<KnownOption> known;
  std::string help;
};

TEST(OptionPages, EveryOptionIsInTheHelpTheManualPageAndTheCompletion) {
  const std::string manual = Contents(QUARLO_MANUAL_PAGE);
  const std::string completion = Contents(QUARLO_COMPLETION);
  // The schedule command must stay first: the check of the output forms below reads its help as
  // commands[0].
  const std::vector<Command> commands = {
      {"schedule", ScheduleKnownOptions(), RunScheduleCommand(std::vector<std::string>{"--help"}).out},
      {"solve", SolveKnownOptions(), RunSolveCommand(std::vector<std::string>{"--help"}).out},
      {"apr", AprKnownOptions(), RunAprCommand(std::vector<std::string>{"--help"}).out},
      {"payoff", PayoffKnownOptions(), RunPayoffCommand(std::vector<std::string>{"--help"}).out},
  };
  for (const Command& command : commands) {
    const std::vector<std::string> offered = CompletedOptions(completion, command.name);
    // A new row in an option table is checked with no change here, while a new command needs its
    // own row above.
    for (const KnownOption& option : command.known) {
      const std::string spelling = "--" + std::string(option.name);
      SCOPED_TRACE(command.name + " " + spelling);
      EXPECT_NE(command.help.find(spelling), std::string::npos);
      EXPECT_NE(manual.find(InManual(spelling)), std::string::npos);
      EXPECT_NE(std::find(offered.begin(), offered.end(), spelling), offered.end());
      // A shortName of 0 means the option has no short form. The help is searched for the short
      // form with a comma after it, and the completion is not asked for it.
      if (option.shortName != 0) {
        const std::string shortSpelling = std::string("-") + option.shortName + ",";
        EXPECT_NE(command.help.find(shortSpelling), std::string::npos);
        EXPECT_NE(manual.find(InManual(std::string("-") + option.shortName)), std::string::npos);
      }
    }
  }
  // Every form --format takes, and every loan option as a column of a table.
  for (const OutputForm& form : kOutputForms) {
    SCOPED_TRACE(form.name);
    EXPECT_NE(commands[0].help.find(std::string(form.name) + ": "), std::string::npos);
    EXPECT_NE(manual.find(InManual(form.name)), std::string::npos);
  }
  // The names go in without hyphens here, since a column is headed by the bare option name.
  for (const KnownOption& option : kLoanOptions) EXPECT_NE(manual.find(InManual(option.name)), std::string::npos);
}

// What bash offers for the words typed so far (the last one being
// completed), with the completion script sourced.
std::string Completed(const std::string& typed) {
  ::setenv("QUARLO_TYPED", typed.c_str(), 1);
  // The single quotes keep the outer shell from expanding the script, and the typed words travel
  // in the environment, so they need no quoting. $0 is the completion script's path, the first
  // argument after the -c text. Since read drops a trailing space, an empty word is added for it:
  // "quarlo apr --method " gives four words and COMP_CWORD 3. Errors join the output, so they show
  // up in a failed comparison.
  const std::string command = std::string("bash --norc --noprofile -c '") +
                              "source \"$0\"; read -ra COMP_WORDS <<< \"$QUARLO_TYPED\"; "
                              "[[ $QUARLO_TYPED == *[[:space:]] ]] && COMP_WORDS+=(\"\"); "
                              "COMP_CWORD=$((${#COMP_WORDS[@]} - 1)); _quarlo; echo \"${COMPREPLY[*]}\"' " +
                              QUARLO_COMPLETION + " 2>&1";
  std::FILE* pipe = ::popen(command.c_str(), "r");
  // Equals none of the expected offers, so a failed start cannot pass for an empty completion.
  if (!pipe) return "(no shell)";
  std::string out;
  char buffer[4096];
  while (std::fgets(buffer, sizeof buffer, pipe)) out += buffer;
  ::pclose(pipe);
  ::unsetenv("QUARLO_TYPED");
  // Drops the line break echo adds, so that no offers compare equal to "".
  if (!out.empty() && out.back() == '\n') out.pop_back();
  return out;
}

// A typed line ending in a space asks for the next word, here an option's value; without the space
// its last word is completed. An amount has no fixed values, so nothing is offered.
TEST(OptionPages, BashCompletesTheCommandsTheirOptionsAndTheValues) {
  struct Case {
    const char* typed;
    std::string offered;
  } cases[] = {
      {"quarlo sch", "schedule"},
      {"quarlo schedule --fo", "--format"},
      {"quarlo schedule --format ", OutputFormNames(" ", " ")},
      {"quarlo schedule --frequency semi", "semi-annual semi-monthly"},
      {"quarlo schedule --pair ", "1 2 3 4"},
      {"quarlo schedule --amount ", ""},
      {"quarlo solve --pay", "--payment"},
      {"quarlo apr --method ", "us eu"},
      {"quarlo pay", "payoff"},
      {"quarlo payoff --basis ", "360 365"},
  };
  for (const Case& c : cases) EXPECT_EQ(Completed(c.typed), c.offered) << c.typed;
}

}  // namespace
}  // namespace quarlo::cli
