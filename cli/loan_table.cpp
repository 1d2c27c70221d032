/*
 * Reads a loan table's header and rows by the loan options' own names, so that a row becomes the
 * same list of options a command line would give. FromHeader must come first: it matches each
 * heading to an option and fixes the column order that RowOptions relies on. Values are passed on
 * unread, except a switch's yes or no, which picks one of its two spellings.
 */
#include "cli/loan_table.h"

#include <array>

#include "cli/loan_options.h"
#include "entry/loan_entry.h"

namespace quarlo::cli {
namespace {

std::string_view Trimmed(std::string_view text) {
  // The result is a view into the caller's text. Blank text is answered early, since there is no
  // first character to count from; for "  12 " the first is at 2 and the last at 3, giving a
  // length of 2.
  const std::size_t first = text.find_first_not_of(" \t");
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

// The other spelling of a switch, from the entry's declaration ("" for an
// option that takes a value, or none of the loan's options).
std::string_view OppositeOf(std::string_view option) {
  // Works from either spelling, so a column may be headed by the switch or by its opposite.
  for (const EntryFieldSpec& spec : kEntryFields) {
    if (spec.offOption.empty()) continue;
    if (spec.option == option) return spec.offOption;
    if (spec.offOption == option) return spec.option;
  }
  return {};
}

std::string ColumnNames() {
  std::string names;
  for (const KnownOption& option : kLoanOptions) {
    if (!names.empty()) names += ", ";
    names += option.name;
  }
  return names;
}

std::optional<bool> SwitchValue(std::string_view cell) {
  static constexpr std::array<std::string_view, 5> kYes = {"yes", "true", "y", "1", "on"};
  static constexpr std::array<std::string_view, 5> kNo = {"no", "false", "n", "0", "off"};
  // Lowers the cell but does not trim it, so the blanks must be gone already, as they are in
  // RowOptions. Any other word gives nothing instead of counting as no.
  const std::string word = Lowered(cell);
  for (std::string_view yes : kYes)
    if (word == yes) return true;
  for (std::string_view no : kNo)
    if (word == no) return false;
  return std::nullopt;
}

}  // namespace

std::optional<LoanTable> LoanTable::FromHeader(const std::vector<std::string>& header, std::string& problem) {
  LoanTable table;
  for (const std::string& cell : header) {
    std::string name = Lowered(Trimmed(cell));
    // The dashes are looked for after trimming and lowering, so " --Rate " is found as "rate".
    if (name.starts_with("--")) name.erase(0, 2);
    const KnownOption* found = nullptr;
    for (const KnownOption& option : kLoanOptions)
      if (option.name == name) found = &option;
    if (!found) {
      problem = "no loan option is named '" + cell + "' (the columns are named as the options: " + ColumnNames() + ")";
      return std::nullopt;
    }
    const std::string_view opposite = found->takesValue ? std::string_view() : OppositeOf(found->name);
    for (const Column& column : table.columns_) {
      if (column.option == found->name) {
        problem = "the column '" + name + "' is named twice";
        return std::nullopt;
      }
      // Both spellings of a switch as columns could contradict each other within a row, so the
      // pair is refused here, whichever of the two came first.
      if (!opposite.empty() && column.option == opposite) {
        problem = "the columns '" + std::string(opposite) + "' and '" + name + "' set the same thing";
        return std::nullopt;
      }
    }
    // Columns hold views, so the option table's own name is stored: the local `name` is gone at
    // the end of this turn of the loop.
    table.columns_.push_back({found->name, opposite});
  }
  return table;
}

std::optional<std::vector<GivenOption>> LoanTable::RowOptions(const std::vector<std::string>& row,
                                                              std::string& problem) const {
  // Cells are matched to columns by position alone, so a short or long row is refused whole; two
  // cells under three names read "2 cells where the header names 3".
  if (row.size() != columns_.size()) {
    problem = std::to_string(row.size()) + (row.size() == 1 ? " cell" : " cells") + " where the header names " +
              std::to_string(columns_.size());
    return std::nullopt;
  }
  std::vector<GivenOption> options;
  for (std::size_t k = 0; k < row.size(); ++k) {
    const Column& column = columns_[k];
    // The name is a text as typed; every other value reads the same
    // without the blanks around it.
    const std::string_view cell = column.option == "name" ? std::string_view(row[k]) : Trimmed(row[k]);
    // A name made of blanks gets past this test, since it was not trimmed, and is passed on as
    // given.
    if (cell.empty()) continue;
    if (column.opposite.empty()) {
      options.push_back({std::string(column.option), std::string(cell)});
      continue;
    }
    const auto on = SwitchValue(cell);
    if (!on) {
      problem = std::string(column.option) + " '" + std::string(cell) + "': yes or no";
      return std::nullopt;
    }
    // The answer is carried by the spelling, with an empty value: a no under no-fixed-principal
    // becomes fixed-principal.
    options.push_back({std::string(*on ? column.option : column.opposite), ""});
  }
  return options;
}

}  // namespace quarlo::cli
