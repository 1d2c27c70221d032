// A command's options as its help describes them, and the three texts
// made from that description: --help, the manual page's option list and
// the shell's completion. The commands build the description from their
// option tables (the entry's fields, the output forms, their own options),
// so an option cannot be read without being described, and a test holds
// the three texts against the options the commands read.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "cli/command_options.h"

namespace quarlo::cli {

// What the shell completes after an option that takes a value.
enum class Completion {
  Typed,  // nothing: a number, a date, a name to type
  Words,  // one of `words`
  Files,  // a file name matching `words` (patterns; none: any file)
};

struct OptionHelp {
  std::vector<std::string> spellings{};  // "-o", "--output"; or a switch and its opposite
  std::string value{};                   // "A", "FILE|DIR/"; "" for a switch
  // What it does, in plain words; "\n" starts a paragraph of its own.
  std::string text{};
  Completion completes = Completion::Typed;
  std::vector<std::string> words{};
  // The value is the words themselves ("text|csv|summary"), not a name
  // standing for them.
  bool literalValue = false;
  // The value may be left out; given, it is joined to the option with "="
  // ("--print[=QUEUE]").
  bool valueOptional = false;
};

// A row of a command's own table of options: what the parser reads and
// what the help says of it.
struct OptionRow {
  KnownOption known;
  std::string_view value{};  // "" for a switch
  std::string_view help{};
  Completion completes = Completion::Typed;
  std::string_view words{};  // Words: the words, blank-separated; Files: the pattern ("" any file)
  bool literalValue = false;
};

// The row as the help describes it ("-o, --output FILE").
OptionHelp HelpOf(const OptionRow& row);
// What the parser reads of the rows.
std::vector<KnownOption> KnownOf(std::span<const OptionRow> rows);

struct HelpSection {
  std::string title{};  // "Output", "Loan"
  std::string lead{};   // lines before the options, as they stand ("" none)
  std::vector<OptionHelp> options{};
  std::string note{};  // lines after the options, as they stand ("" none)
};

struct CommandHelp {
  std::string command;  // "schedule"
  std::string usage;    // the lines of "Usage: ...", each ended by "\n"
  std::string intro;    // paragraphs, each ended by "\n"
  std::vector<HelpSection> sections;
  std::string epilogue;
  // The operands the shell completes: file patterns ("*.qrl"); none: no
  // operands.
  std::vector<std::string> operands;
};

// --help: the usage, the introduction, each section's options with their
// texts wrapped at 79 columns from column 22, its note, the epilogue.
std::string HelpText(const CommandHelp& help);

// The options as a manual page's tagged paragraphs (troff), one .TP each:
// spellings in bold, values in italics (literal values in bold).
std::string ManualOptions(const CommandHelp& help);

// A bash completion script for "quarlo" and the commands given: the first
// word, each command's options, their values and operands.
std::string BashCompletion(const std::vector<CommandHelp>& commands);

}  // namespace quarlo::cli
