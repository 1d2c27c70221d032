// Reading a command's options the way getopt_long reads them, and number
// options that must be numbers through and through.
#include "cli/command_options.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

namespace quarlo::cli {
namespace {

// The four entries cover each pairing of a short letter or none (0) with a value or none. "output"
// and "yes" both have letters, and only the first takes a value, which the case of letters run
// together needs.
constexpr std::array<KnownOption, 4> kKnown{{
    {"format", 0, true},
    {"output", 'o', true},
    {"yes", 'y', false},
    {"crlf", 0, false},
}};

// Flattens a parse into one string, so that a single comparison checks names, values and words. An
// error hides everything else. Options are shown before words, so their order relative to each
// other is lost: "LOAN.qrl --format=csv" and "--format csv LOAN.qrl" show the same.
std::string Shown(const ParsedCommand& p) {
  if (p.error) return "error: " + *p.error;
  std::string shown;
  for (const GivenOption& o : p.options) shown += "[" + o.name + "=" + o.value + "]";
  for (const std::string& w : p.words) shown += " " + w;
  return shown;
}

TEST(CommandOptions, ReadAsGetoptReadsThem) {
  struct Case {
    std::vector<std::string> args;
    const char* shown;
  };
  const Case cases[] = {
      {{"--format", "csv", "LOAN.qrl"}, "[format=csv] LOAN.qrl"},
      {{"LOAN.qrl", "--format=csv"}, "[format=csv] LOAN.qrl"},  // options after operands
      {{"--format="}, "[format=]"},
      {{"-o", "out.txt", "-oother.txt"}, "[output=out.txt][output=other.txt]"},
      {{"-yo", "out.txt"}, "[yes=][output=out.txt]"},    // short options run together
      {{"-y", "--", "--crlf", "-"}, "[yes=] --crlf -"},  // "--" ends the options
      {{"--format", "--crlf"}, "[format=--crlf]"},       // a value may look like an option
      {{"--nope"}, "error: unrecognized option '--nope'"},
      {{"--form", "csv"}, "error: unrecognized option '--form'"},  // no abbreviations
      {{"-z"}, "error: invalid option -- 'z'"},
      {{"--yes=1"}, "error: option '--yes' doesn't allow an argument"},
      {{"--output"}, "error: option '--output' requires an argument"},
      {{"-o"}, "error: option requires an argument -- 'o'"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.shown);
    EXPECT_EQ(Shown(ParseCommandOptions(c.args, kKnown)), c.shown);
  }
}

// An optional value comes only after "=": the next word stays a word.
TEST(CommandOptions, AnOptionalValueIsGivenWithItsEqualsSign) {
  // The fourth member marks a value that may be left out, while the third stays false. Both
  // "--print" and "--print=" then show as an empty value.
  constexpr std::array<KnownOption, 2> known{{{"print", 0, false, true}, {"yes", 'y', false}}};
  struct Case {
    std::vector<std::string> args;
    const char* shown;
  };
  const Case cases[] = {
      {{"--print"}, "[print=]"},
      {{"--print=Accounts"}, "[print=Accounts]"},
      {{"--print", "LOAN.qrl"}, "[print=] LOAN.qrl"},
      {{"--print=", "-y"}, "[print=][yes=]"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.shown);
    EXPECT_EQ(Shown(ParseCommandOptions(c.args, known)), c.shown);
  }
}

TEST(CommandOptions, ALaterOptionOverridesAnEarlierOne) {
  // Another option stands between the two formats, so the later one must win without directly
  // following the first.
  const std::vector<std::string> args = {"--format", "text", "--yes", "--format", "csv"};
  const ParsedCommand p = ParseCommandOptions(args, kKnown);
  // Last gives a null pointer for an option not given, so the test must stop here before the next
  // line dereferences it.
  ASSERT_NE(p.Last("format"), nullptr);
  EXPECT_EQ(*p.Last("format"), "csv");
  EXPECT_TRUE(p.Has("yes"));
  EXPECT_FALSE(p.Has("crlf"));
  EXPECT_EQ(p.Last("output"), nullptr);
}

TEST(CommandOptions, ANumberOptionIsANumberThroughAndThrough) {
  struct Case {
    const char* text;
    std::optional<double> value;
  };
  // Blanks are accepted around a number but not inside it, and a point needs a digit on at least
  // one side. "1e999" is well formed but beyond a double's range, and gives no value rather than
  // infinity.
  const Case cases[] = {
      {"10000", 10000},
      {" 12.5 ", 12.5},
      {"-3", -3},
      {"+4", 4},
      {".5", 0.5},
      {"7.", 7},
      {"1e3", 1000},
      {"2E-2", 0.02},
      {"10,000", std::nullopt},
      {"12%", std::nullopt},
      {"", std::nullopt},
      {"  ", std::nullopt},
      {".", std::nullopt},
      {"1e", std::nullopt},
      {"1 2", std::nullopt},
      {"abc", std::nullopt},
      {"1e999", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    // Compares the optionals whole: a refused text matches only nullopt, and a value must be
    // exactly equal, with no tolerance.
    EXPECT_EQ(ReadNumberOption(c.text), c.value);
  }
}

}  // namespace
}  // namespace quarlo::cli
