/*
 * Sorts a command's words into options and operands by a table of known options, and reads option
 * values. ParseCommandOptions files each option under its long name, whichever form was typed, so
 * Has and Last are asked by long name. It stops at the first mistake, and a caller has to look at
 * `error` before using the rest. Values stay text until the caller passes them to ReadNumberOption
 * or Lowered.
 */
#include "cli/command_options.h"

#include <cctype>
#include <cmath>

#include "schedule/number_reader.h"

namespace quarlo::cli {
namespace {

// The name must match in full: unlike getopt_long, no unique abbreviation is accepted. The result
// points into the caller's table.
const KnownOption* FindLong(std::span<const KnownOption> known, std::string_view name) {
  for (const KnownOption& option : known)
    if (option.name == name) return &option;
  return nullptr;
}

const KnownOption* FindShort(std::span<const KnownOption> known, char name) {
  for (const KnownOption& option : known)
    if (option.shortName != 0 && option.shortName == name) return &option;
  return nullptr;
}

bool IsDigit(char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; }

}  // namespace

bool ParsedCommand::Has(std::string_view name) const { return Last(name) != nullptr; }

// Searches from the back, so "--name=a --name=b" gives "b". Null means the option was not given;
// one given without a value yields an empty string. The pointer holds only while `options` is
// unchanged.
const std::string* ParsedCommand::Last(std::string_view name) const {
  for (auto it = options.rbegin(); it != options.rend(); ++it)
    if (it->name == name) return &it->value;
  return nullptr;
}

ParsedCommand ParseCommandOptions(std::span<const std::string> args, std::span<const KnownOption> known) {
  ParsedCommand parsed;
  auto fail = [&parsed](std::string text) {
    parsed.error = std::move(text);
    return parsed;
  };
  for (std::size_t k = 0; k < args.size(); ++k) {
    const std::string& arg = args[k];
    if (arg == "--") {
      // Words after "--" are operands even when they start with a dash.
      parsed.words.insert(parsed.words.end(), args.begin() + static_cast<std::ptrdiff_t>(k) + 1, args.end());
      break;
    }
    if (arg.size() > 2 && arg.compare(0, 2, "--") == 0) {
      const std::size_t equals = arg.find('=');
      // Only the first "=" divides, so "--name=a=b" has the value "a=b".
      const std::string name = arg.substr(2, equals == std::string::npos ? std::string::npos : equals - 2);
      const KnownOption* option = FindLong(known, name);
      if (!option) return fail("unrecognized option '" + arg + "'");
      // Tested before takesValue, so an optional value never swallows the next word. "--name" and
      // "--name=" both store an empty value.
      if (option->valueOptional) {
        parsed.options.push_back({name, equals == std::string::npos ? "" : arg.substr(equals + 1)});
      } else if (!option->takesValue) {
        if (equals != std::string::npos) return fail("option '--" + name + "' doesn't allow an argument");
        parsed.options.push_back({name, ""});
      } else if (equals != std::string::npos) {
        parsed.options.push_back({name, arg.substr(equals + 1)});
      } else if (k + 1 < args.size()) {
        // The next word is the value whatever it looks like, even "--other"; advancing k keeps it
        // from being read again as an option.
        parsed.options.push_back({name, args[++k]});
      } else {
        return fail("option '--" + name + "' requires an argument");
      }
      continue;
    }
    if (arg.size() > 1 && arg[0] == '-') {
      // Short options may be run together ("-yo out.txt").
      for (std::size_t c = 1; c < arg.size(); ++c) {
        const KnownOption* option = FindShort(known, arg[c]);
        if (!option) return fail(std::string("invalid option -- '") + arg[c] + "'");
        if (!option->takesValue) {
          parsed.options.push_back({std::string(option->name), ""});
          continue;
        }
        // Whatever follows the letter in the same word is its value, even letters that are options
        // themselves; the next word is used only when nothing follows.
        if (c + 1 < arg.size()) {
          parsed.options.push_back({std::string(option->name), arg.substr(c + 1)});
        } else if (k + 1 < args.size()) {
          parsed.options.push_back({std::string(option->name), args[++k]});
        } else {
          return fail(std::string("option requires an argument -- '") + arg[c] + "'");
        }
        break;
      }
      continue;
    }
    parsed.words.push_back(arg);  // "-" alone is an operand too
  }
  return parsed;
}

std::optional<double> ReadNumberOption(std::string_view text) {
  std::size_t first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) return std::nullopt;
  const std::size_t last = text.find_last_not_of(' ');
  const std::string_view number = text.substr(first, last - first + 1);
  // A sign, digits with one point among them or after them, an exponent.
  std::size_t i = 0;
  if (i < number.size() && (number[i] == '+' || number[i] == '-')) ++i;
  // Digits on both sides of the point share one count, so "5." and ".5" pass while "." or a bare
  // sign is refused.
  std::size_t digits = 0;
  while (i < number.size() && IsDigit(number[i])) ++i, ++digits;
  if (i < number.size() && number[i] == '.') {
    ++i;
    while (i < number.size() && IsDigit(number[i])) ++i, ++digits;
  }
  if (digits == 0) return std::nullopt;
  if (i < number.size() && (number[i] == 'e' || number[i] == 'E')) {
    ++i;
    if (i < number.size() && (number[i] == '+' || number[i] == '-')) ++i;
    std::size_t exponentDigits = 0;
    while (i < number.size() && IsDigit(number[i])) ++i, ++exponentDigits;
    // An exponent mark needs digits of its own: "1e" and "1e+" are refused.
    if (exponentDigits == 0) return std::nullopt;
  }
  // Anything left over refuses the text: in "10,000" the scan stops at the comma, at 2 of 6
  // characters. This has to come before the conversion, which is only asked for a leading number.
  if (i != number.size()) return std::nullopt;
  const double value = ReadLeadingNumber(number);
  if (!std::isfinite(value)) return std::nullopt;  // beyond what an amount can hold
  return value;
}

std::string Lowered(std::string_view text) {
  std::string lowered(text);
  // tolower is undefined for negative values other than EOF, hence the cast to unsigned char.
  for (char& c : lowered) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return lowered;
}

}  // namespace quarlo::cli
