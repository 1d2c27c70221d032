/*
 * Turns the one table of entry fields, kEntryFields, into the loan options the parser knows, the
 * help that describes them, and the reading of their values into a LoanEntry. The three walks skip
 * fields without an option name and take a field with an offOption as a pair of switches, so a
 * field added to the table reaches the parser and the help together. A value is checked first and
 * then stored, for numbers and dates as text rewritten from what was read. The first value refused
 * ends the work with a message for the user.
 */
#include "cli/loan_options.h"

#include <array>
#include <cmath>
#include <vector>

#include "charset/cp437.h"
#include "entry/loan_entry.h"
#include "files/preferences_location.h"
#include "loan/entry_date.h"
#include "loan/plan_text.h"
#include "schedule/number_picture.h"

namespace quarlo::cli {
namespace {

// The loan's options, as the entry's fields name them: one that takes a
// value a field, two switches for a box or the method.
std::vector<KnownOption> LoanOptionTable() {
  std::vector<KnownOption> known;
  for (const EntryFieldSpec& spec : kEntryFields) {
    if (spec.option.empty()) continue;
    // An opposite spelling is what marks a switch: both spellings are then known and neither takes
    // a value. The 0 stands for no short letter, which HelpOf tests for in the same way.
    const bool isSwitch = !spec.offOption.empty();
    known.push_back({spec.option, 0, !isSwitch});
    if (isSwitch) known.push_back({spec.offOption, 0, false});
  }
  return known;
}

// Holds the storage that kLoanOptions points into, so it has to stay defined above that span and
// must not grow afterwards.
const std::vector<KnownOption> kKnown = LoanOptionTable();

// The position is the meaning: FrequencyOption answers position plus one, so "quarterly" at
// position 1 is index 2. Reordering the words would change what is stored in the entry.
constexpr std::array<std::string_view, 6> kFrequencyWords = {"monthly", "quarterly", "semi-annual",
                                                             "annual",  "bi-weekly", "semi-monthly"};

std::string NotANumber(std::string_view option, std::string_view value) {
  return "--" + std::string(option) + " wants a number, not '" + std::string(value) + "'";
}

// Which of two opposite switches was given last, if either.
std::optional<bool> LastSwitch(const ParsedCommand& command, std::string_view on, std::string_view off) {
  // Walking from the back makes the first match the switch given last. With neither given the
  // answer is nothing, which lets the caller leave the field as it stands instead of turning it
  // off.
  for (auto it = command.options.rbegin(); it != command.options.rend(); ++it) {
    if (it->name == on) return true;
    if (it->name == off) return false;
  }
  return std::nullopt;
}

}  // namespace

const std::span<const KnownOption> kLoanOptions{kKnown};

std::vector<OptionHelp> LoanOptionHelp() {
  std::vector<OptionHelp> help;
  for (const EntryFieldSpec& spec : kEntryFields) {
    if (spec.option.empty()) continue;
    OptionHelp option{.spellings = {"--" + std::string(spec.option)},
                      .value = std::string(spec.optionValue),
                      .text = std::string(spec.optionHelp)};
    if (!spec.offOption.empty()) option.spellings.push_back("--" + std::string(spec.offOption));
    // A choice without a value is set by its switches and has no words to offer. A choice with one
    // is given the frequency words, whichever field it is, so another kind of choice would need
    // its own list here.
    if (spec.kind == EntryFieldKind::Choice && option.value.size() > 0) {
      option.completes = Completion::Words;
      option.words = FrequencyWords();
    }
    // The pairs are offered as their numbers, both ends of the field's range included.
    if (spec.kind == EntryFieldKind::DayPair) {
      option.completes = Completion::Words;
      for (int k = spec.lowest; k <= spec.highest; ++k) option.words.push_back(std::to_string(k));
    }
    help.push_back(std::move(option));
  }
  return help;
}

ProgramDefaults CommandDefaults(const ParsedCommand& command) {
  // Just one side of the conditional runs, so with the switch the preferences are not looked for
  // at all.
  return command.Has("no-preferences") ? ProgramDefaults{}
                                       : files::ReadFoundPreferences(files::ProcessPreferencesPlaces());
}

std::vector<std::string> FrequencyWords() { return {kFrequencyWords.begin(), kFrequencyWords.end()}; }

std::optional<int> FrequencyOption(std::string_view text) {
  // The table's words are in small letters, so the text is lowered before comparing: "Bi-Weekly"
  // matches position 4 and gives 5. An abbreviation matches nothing.
  const std::string word = Lowered(text);
  for (std::size_t k = 0; k < kFrequencyWords.size(); ++k)
    if (word == kFrequencyWords[k]) return static_cast<int>(k) + 1;
  return std::nullopt;
}

std::optional<std::string> ApplyLoanOptions(const ParsedCommand& command, LoanEntry& entry,
                                            SemiMonthlyDueDays& dueDays) {
  // Fields are handled in the table's order, not that of the command line, so with two bad values
  // the message is about the field that comes first in the table. Fields before it have already
  // been written when the refusal is returned.
  for (const EntryFieldSpec& spec : kEntryFields) {
    if (spec.option.empty()) continue;
    if (!spec.offOption.empty()) {
      // A box or the method: the last of its two switches wins.
      if (auto on = LastSwitch(command, spec.option, spec.offOption)) entry.*spec.number = *on ? 1 : 0;
      continue;
    }
    // An option that was not given leaves its field untouched, so the entry keeps the value it
    // came in with.
    const std::string* value = command.Last(spec.option);
    if (!value) continue;
    switch (spec.kind) {
      case EntryFieldKind::Text:
        // The check runs on the bytes as given, before conversion. The cast to unsigned matters
        // where char is signed: bytes of 128 and up, as in accented UTF-8 letters, would otherwise
        // be negative and count as control characters.
        if (spec.field == EntryField::Name) {
          // A text box holds one line; the name is printed as the heading's line.
          for (char c : *value)
            if (static_cast<unsigned char>(c) < 32 || c == 127) return std::string("--name holds a control character");
          entry.*spec.text = cp437::FromUtf8(*value);
        } else {
          // A disclosed APR may carry its percent sign, as a rate may.
          std::string_view number = *value;
          if (spec.field == EntryField::DisclosedApr && number.ends_with('%')) number.remove_suffix(1);
          if (!ReadNumberOption(number)) return NotANumber(spec.option, *value);
          entry.*spec.text = *value;  // the term field keeps what was typed
        }
        break;
      case EntryFieldKind::Number: {
        std::string number = *value;
        // The sign is taken off a copy, so "12%" is read as 12 while a refusal still quotes the
        // value as typed.
        if (spec.field == EntryField::Rate && !number.empty() && number.back() == '%') number.pop_back();
        const auto read = ReadNumberOption(number);
        if (!read) return NotANumber(spec.option, *value);
        entry.*spec.text = FormatNumber(*read, spec.picture);
        break;
      }
      case EntryFieldKind::Date: {
        const auto date = ReadOptionDate(*value);
        if (!date) return "--" + std::string(spec.option) + " '" + *value + "': " + std::string(spec.refusal);
        entry.*spec.text = FormatDate(*date);
        break;
      }
      case EntryFieldKind::Choice: {
        const auto index = FrequencyOption(*value);
        if (!index)
          return "--frequency '" + *value + "': monthly, quarterly, semi-annual, annual, bi-weekly or semi-monthly";
        entry.*spec.number = static_cast<std::int16_t>(*index);
        break;
      }
      case EntryFieldKind::DayPair: {
        const auto index = ReadNumberOption(*value);
        // The comparison with floor turns away 2.5, which the cast to int alone would cut to 2.
        if (!index || *index != std::floor(*index) || !ShowsValue(spec, static_cast<int>(*index)))
          return "--pair '" + *value + "': 1 (1st & 16th), 2 (5th & 20th), 3 (10th & 25th) or 4 (15th & 30th)";
        // The chosen pair goes into the caller's dueDays and not into the entry, so the effect
        // reaches beyond this one loan's fields.
        ApplyDayPair(dueDays, static_cast<int>(*index));
        break;
      }
      case EntryFieldKind::PlanPart:
        if (auto refusal = ReadPlanPart(spec.planPart, *value, entry.plan))
          return "--" + std::string(spec.option) + " '" + *value + "': " + *refusal;
        break;
      case EntryFieldKind::Check:
        break;  // switches, above
    }
  }
  // Here an empty result means success, the reverse of the reading helpers above, whose empty
  // result is a failure.
  return std::nullopt;
}

}  // namespace quarlo::cli
