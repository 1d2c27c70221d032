// The options of a command given as a first word ("quarlo schedule ..."),
// read the way getopt_long reads them: "--name value" or "--name=value",
// "-o value" or "-ovalue", options and operands in any order, and "--"
// ending the options. Unlike getopt it keeps no state between calls.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace quarlo::cli {

struct KnownOption {
  std::string_view name;  // the long name, without "--"
  char shortName = 0;     // 0 when the option has no short form
  bool takesValue = false;
  // The value may be left out: given, it is "--name=value" (the next word
  // stays a word of its own), as getopt reads an optional argument.
  bool valueOptional = false;
};

struct GivenOption {
  std::string name;  // the long name, also when the short form was typed
  std::string value;
};

struct ParsedCommand {
  std::vector<GivenOption> options;  // in the order typed
  std::vector<std::string> words;    // the operands, in order
  // The first mistake, worded as getopt words it ("unrecognized option
  // '--bogus'"); nothing else is meaningful then.
  std::optional<std::string> error;

  bool Has(std::string_view name) const;
  // The value of the last of the options so named: a later one overrides.
  const std::string* Last(std::string_view name) const;
};

ParsedCommand ParseCommandOptions(std::span<const std::string> args, std::span<const KnownOption> known);

// A number option's value: the whole text must be a number (blanks around
// it allowed), so that "10,000" is refused instead of reading as 10 the way
// a field would read it.
std::optional<double> ReadNumberOption(std::string_view text);

// The option words (names, a table's columns, a frequency, a yes or no) are
// read without regard to letter case: the text with A to Z as a to z.
std::string Lowered(std::string_view text);

}  // namespace quarlo::cli
