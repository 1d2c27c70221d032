/*
 * Carries the entry to and from the loan data file by walking one table, so loading and saving
 * cannot disagree about which member belongs to which line. A row points either to a pair of texts
 * or to a pair of numbers, and a null pointer makes the loops pass that half by. NewEntry does not
 * use the table: it sets each member by hand from the preferences. The day pair has a place in the
 * file but none in the entry, so callers carry it beside the entry.
 */
#include "entry/loan_entry.h"

#include <stdexcept>

#include "loan/calendar.h"
#include "loan/field_text.h"

namespace quarlo {
namespace {

using F = files::LoanFileFields;
using K = EntryFieldKind;

}  // namespace

// clang-format off
const std::array<EntryFieldSpec, 13> kEntryFields{{
    {.field = EntryField::Name, .kind = K::Text, .control = "txtName", .fileLine = 1, .option = "name", .text = &LoanEntry::name, .fileText = &F::name},
    {.field = EntryField::Amount, .kind = K::Number, .control = "txtAmount", .picture = "########0.00", .fileLine = 2, .option = "amount", .text = &LoanEntry::amount, .fileText = &F::amount},
    {.field = EntryField::Rate, .kind = K::Number, .control = "txtRate", .picture = "#0.00", .fileLine = 3, .option = "rate", .text = &LoanEntry::rate, .fileText = &F::rate},
    {.field = EntryField::Term, .kind = K::Text, .control = "txtTerm", .fileLine = 4, .option = "term", .text = &LoanEntry::term, .fileText = &F::term},
    {.field = EntryField::Frequency, .kind = K::Choice, .control = "optFreq", .fileLine = 5, .option = "frequency", .lowest = 1, .highest = 6, .number = &LoanEntry::frequency, .fileNumber = &F::frequency},
    {.field = EntryField::DayPair, .kind = K::DayPair, .fileLine = 6, .option = "pair", .lowest = 1, .highest = 4, .fileNumber = &F::pairIndex},
    {.field = EntryField::FirstDue, .kind = K::Date, .control = "txtPymt1", .fileLine = 7, .option = "first-due", .refusal = "Please use `mm/dd/yy[yy]' format!", .refusalTitle = "WARNING", .text = &LoanEntry::firstDue, .fileText = &F::firstDueDate},
    {.field = EntryField::Payment, .kind = K::Number, .control = "txtPymt", .picture = "#######0.00", .fileLine = 8, .option = "payment", .text = &LoanEntry::payment, .fileText = &F::payment},
    {.field = EntryField::FixedPrincipal, .kind = K::Check, .control = "chkFix", .fileLine = 9, .option = "fixed-principal", .offOption = "no-fixed-principal", .lowest = 0, .highest = 1, .number = &LoanEntry::fixedPrincipal, .fileNumber = &F::fixedPrincipal},
    {.field = EntryField::FullPayout, .kind = K::Check, .control = "chkBalDue", .fileLine = 10, .option = "full-payout", .offOption = "no-full-payout", .lowest = 0, .highest = 1, .number = &LoanEntry::fullPayout, .fileNumber = &F::fullPayout},
    {.field = EntryField::OddDays, .kind = K::Number, .control = "txtOdd", .picture = "##0", .fileLine = 11, .option = "odd-days", .text = &LoanEntry::oddDays, .fileText = &F::oddDays},
    {.field = EntryField::Funded, .kind = K::Date, .control = "txtStartDt", .fileLine = 12, .option = "funded", .refusal = "Please use format 'MM/DD/YY[YY]'", .refusalTitle = "ERROR", .beepOnRefusal = true, .text = &LoanEntry::funded, .fileText = &F::fundedDate},
    {.field = EntryField::Method, .kind = K::Choice, .control = "optCalc", .fileLine = 13, .option = "exact-days", .offOption = "thirty-day-months", .lowest = 0, .highest = 1, .number = &LoanEntry::method, .fileNumber = &F::interestMethod},
}};
// clang-format on

const EntryFieldSpec& SpecOf(EntryField field) {
  // The row is found by its `field`, not by its position, so rows and enumerators need not stand
  // in the same order.
  for (const EntryFieldSpec& spec : kEntryFields)
    if (spec.field == field) return spec;
  // Reached only by a field that has no row, such as an enumerator added without one.
  throw std::out_of_range("no such entry field");
}

LoanEntry NewEntry(const ProgramDefaults& defaults) {
  LoanEntry entry;
  // The preferences keep the texts as typed; the fields take them without
  // the blanks around them.
  entry.name = TrimBlanks(defaults.companyName);
  // The starting numbers are spelled as their pictures would rewrite a zero: two decimals here and
  // for the payment, a bare "0" for the odd days.
  entry.amount = "0.00";
  entry.rate = TrimBlanks(defaults.defaultRate);
  entry.term = "";
  entry.firstDue = "";
  entry.payment = "0.00";
  entry.oddDays = "0";
  entry.funded = FormatDate(Today());
  // A default that FrequencyFromIndex does not accept gives 1, so a new entry always starts with a
  // frequency.
  entry.frequency = FrequencyFromIndex(defaults.defaultFrequency) ? defaults.defaultFrequency : std::int16_t{1};
  // Any number but that of ExactDays gives 0, so a stray default does not reach the entry as it
  // stands.
  entry.method = defaults.defaultMethod == static_cast<int>(InterestMethod::ExactDays) ? 1 : 0;
  // The boxes hold 0 or 1, so every nonzero default is folded to 1: a stored -1 ticks the box too.
  entry.fixedPrincipal = defaults.defaultFixedPrincipal != 0 ? 1 : 0;
  entry.fullPayout = defaults.defaultFullPayout != 0 ? 1 : 0;
  return entry;
}

// `base` is the function's own copy: members the file does not settle keep the values the caller
// passed in, and the caller's entry is not touched.
LoanEntry EntryOfLoanFile(const files::LoanFileFields& file, LoanEntry base) {
  for (const EntryFieldSpec& spec : kEntryFields) {
    if (spec.text && spec.fileText) base.*spec.text = file.*spec.fileText;
    // The DayPair row is passed over because its `number` is null; a caller that wants the pair
    // takes it from `file`. For the others the row's range decides: a frequency of 7 lies outside
    // 1..6 and leaves that of `base`, while a box value of 0 lies within 0..1 and replaces it.
    if (spec.number && spec.fileNumber && ShowsValue(spec, file.*spec.fileNumber))
      base.*spec.number = file.*spec.fileNumber;
  }
  return base;
}

files::LoanFileFields LoanFileOfEntry(const LoanEntry& entry, std::int16_t pairIndex) {
  files::LoanFileFields file;
  for (const EntryFieldSpec& spec : kEntryFields) {
    if (spec.text && spec.fileText) file.*spec.fileText = entry.*spec.text;
    // Nothing is checked on the way out. A frequency of 0, none selected, is written as 0, and
    // EntryOfLoanFile later passes it over.
    if (spec.number && spec.fileNumber) file.*spec.fileNumber = entry.*spec.number;
  }
  // The loop cannot fill this one, for its row has no entry member; without this line the file
  // would keep the default pair of 1.
  file.pairIndex = pairIndex;
  return file;
}

}  // namespace quarlo
