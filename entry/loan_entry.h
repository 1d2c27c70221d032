// The amortization entry as plain data, and the one declaration of its
// fields. Each field is declared once, in kEntryFields: the control that
// shows it on the entry window, how it is typed and rewritten (its picture,
// a date's check), its line in the loan data file and its command-line
// option; NewEntry says which the preferences fill. The window binds its
// controls to it, the loan data file reads and writes it, the preferences
// fill it, the Okay step reads it and the command line starts from it.
//
// A new field is one row of kEntryFields and a member of LoanEntry, plus
// the rules only it has; the loan data file keeps it by the row's fileKey.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "files/loan_file.h"
#include "files/preferences.h"
#include "loan/loan_terms.h"
#include "loan/payment_plan.h"

namespace quarlo {

// The entry as the window's fields show it: each text exactly as typed or
// rewritten, the options and boxes as they are set.
struct LoanEntry {
  std::string name;
  std::string amount;
  std::string rate;
  std::string term;
  std::string firstDue;  // mm/dd/yyyy once checked
  std::string payment;
  std::string oddDays;  // read with 30-day months
  std::string funded;   // read with exact days
  // The selected frequency option 1..6 (the PaymentFrequency values); 0
  // none, when the loan keeps the frequency it had.
  std::int16_t frequency = 1;
  std::int16_t fixedPrincipal = 0;  // box values: 0 clear, 1 ticked
  std::int16_t fullPayout = 1;
  std::int16_t method = 0;  // the selected method option: InterestMethod
  // Typed on the Truth in Lending window: points and fees paid at closing
  // ("0.00" none), and the APR the loan was disclosed with, in percent as
  // typed ("" none), to hold against the tolerance.
  std::string prepaidFinanceCharge = "0.00";
  std::string disclosedApr;
  // The loan's payment plan (loan/payment_plan.h); empty for the level
  // schedule. Typed on the Payment Plan window, not on the entry window;
  // the Okay step checks it and works the payment out with it.
  PaymentPlan plan;

  bool ExactDays() const { return method == static_cast<int>(InterestMethod::ExactDays); }
  bool operator==(const LoanEntry&) const = default;
};

enum class EntryField {
  Name,
  Amount,
  Rate,
  Term,
  Frequency,
  DayPair,  // the program's one semi-monthly pair, kept with the entry's file
  FirstDue,
  Payment,
  FixedPrincipal,
  FullPayout,
  OddDays,
  Funded,
  Method,
  PrepaidFinanceCharge,
  DisclosedApr,
  Plan,  // the payment plan: no control of the entry window; a row for each of its parts
};

enum class EntryFieldKind {
  Text,     // kept as typed (the name, the term)
  Number,   // rewritten in its picture when left
  Date,     // checked when left, rewritten as mm/dd/yyyy
  Choice,   // an option group: the value is the selected button's index
  Check,    // a check box: 0 or 1
  DayPair,  // no control: the program-wide pair (1..4)
  // A part of the payment plan (field Plan), as loan/plan_text.h reads and
  // writes it; on the Payment Plan window, not on the entry window.
  PlanPart,
};

// The window a field is typed on.
enum class EntryFieldWindow : std::int8_t {
  Entry,           // the entry window, Amort
  TruthInLending,  // the Truth in Lending window: the entry window keeps its value with the loan
};

struct EntryFieldSpec {
  EntryField field{};
  EntryFieldKind kind{};
  std::string_view control{};  // its control on its window ("" none)
  EntryFieldWindow window = EntryFieldWindow::Entry;
  std::string_view picture{};  // Number: the picture the field is rewritten in
  int fileLine = 0;            // its line in the loan data file, 1..13 (0: kept by key)
  // A field the loan data file keeps after its thirteen lines: the key of
  // its value, and what a file without it stands for (the value is written
  // only when it differs, so that a loan without it is the thirteen lines).
  std::string_view fileKey{}, fileDefault{};
  std::string_view option{};  // --option on the command line ("" none)
  // Choice and Check: the option that sets the opposite ("" none), and the
  // values a control can show (a file's other values are passed over).
  std::string_view offOption{};
  // How --help, the manual page and the shell completion describe the
  // option: the name of its value ("A", "DATE"; "" for switches) and what
  // it does, in plain words (for switches, the pair).
  std::string_view optionValue{}, optionHelp{};
  std::int16_t lowest = 0, highest = 0;
  // Date: the check's message and title when the text is no date.
  std::string_view refusal{}, refusalTitle{};
  bool beepOnRefusal = false;
  // Where the value lives in the entry (texts or numbers) and in the file.
  std::string LoanEntry::*text = nullptr;
  std::int16_t LoanEntry::*number = nullptr;
  std::string files::LoanFileFields::*fileText = nullptr;
  std::int16_t files::LoanFileFields::*fileNumber = nullptr;
  // PlanPart: which part of the entry's plan.
  quarlo::PlanPart planPart = quarlo::PlanPart::SkipMonths;
};

// In the order of the loan data file's lines, then the values it keeps by
// key (loan_entry.cpp).
extern const std::array<EntryFieldSpec, 20> kEntryFields;

const EntryFieldSpec& SpecOf(EntryField field);

// A choice or box value the window has a button or a box value for.
inline bool ShowsValue(const EntryFieldSpec& spec, int value) { return value >= spec.lowest && value <= spec.highest; }

// A new entry window: the company name and the default rate without their
// outer blanks, the default frequency (Monthly when the default is none),
// each box ticked when its default is not 0, exact days when the default
// method is, an amount and a payment of 0.00, no term, no odd days and today as the funded date, no
// prepaid finance charge and no disclosed APR. The
// first due date is left blank: the Okay step proposes the normal one for
// the loan's frequency, one period after today (semi-monthly: the pair's
// first day in the month after funding, or its second day there when the
// first is six days or less after funding), as the window proposes it when
// it opens.
LoanEntry NewEntry(const ProgramDefaults& defaults);

// `base` with the loan data file read into it: every text as the file keeps
// it; the frequency, the two boxes and the interest method only when the
// file's number is one the window has a button or a box value for
// (otherwise `base`'s stays); each part of the plan the file keeps as
// loan/plan_text.h reads it (a value that does not read leaves `base`'s).
LoanEntry EntryOfLoanFile(const files::LoanFileFields& file, LoanEntry base);

// What the loan data file keeps of `entry`, with the program's day pair.
files::LoanFileFields LoanFileOfEntry(const LoanEntry& entry, std::int16_t pairIndex);

// The row of a part of the plan.
const EntryFieldSpec& SpecOf(PlanPart part);

// A field's value as `file` keeps it: its line's text, or its keyed value
// (the row's fileDefault when the file has none).
std::string FileTextOf(const EntryFieldSpec& spec, const files::LoanFileFields& file);
// Its number: its line's, or its keyed value read as a whole number;
// nothing when a keyed value is no number (the entry then keeps its own).
std::optional<std::int16_t> FileNumberOf(const EntryFieldSpec& spec, const files::LoanFileFields& file);
// `entry`'s value of the field put into `file`: on its line, or by its key
// when it differs from the row's fileDefault.
void PutInFile(const EntryFieldSpec& spec, const LoanEntry& entry, files::LoanFileFields& file);

// The values of `file` after its thirteen lines that no field of the entry
// keeps: what a save must give back as it found it.
std::vector<files::LoanFileValue> UnknownFileValues(const files::LoanFileFields& file);

}  // namespace quarlo
