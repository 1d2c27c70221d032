/*
 * Holds the table that describes the entry's fields and converts a loan between the program's
 * defaults, the entry and the loan data file. Each row carries pointers to members of the entry
 * and of the file. The converters walk the rows and copy through whichever pointers are set, so a
 * null pointer means that the row has no such value on that side. Loading overlays a file on a
 * base entry, so the base decides whatever the file cannot. Saving starts from an empty file
 * record and takes the semi-monthly pair from the caller, because the entry has no member for it.
 */
#include "entry/loan_entry.h"

#include <charconv>
#include <stdexcept>

#include "loan/calendar.h"
#include "loan/field_text.h"
#include "loan/plan_text.h"

namespace quarlo {
namespace {

using F = files::LoanFileFields;
using K = EntryFieldKind;
using W = EntryFieldWindow;

}  // namespace

// clang-format off
const std::array<EntryFieldSpec, 20> kEntryFields{{
    {.field = EntryField::Name, .kind = K::Text, .control = "txtName", .fileLine = 1, .option = "name", .optionValue = "TEXT", .optionHelp = "the name at the head of the schedule (default: the company name)", .text = &LoanEntry::name, .fileText = &F::name},
    {.field = EntryField::Amount, .kind = K::Number, .control = "txtAmount", .picture = "########0.00", .fileLine = 2, .option = "amount", .optionValue = "A", .optionHelp = "loan amount", .text = &LoanEntry::amount, .fileText = &F::amount},
    {.field = EntryField::Rate, .kind = K::Number, .control = "txtRate", .picture = "#0.00", .fileLine = 3, .option = "rate", .optionValue = "R", .optionHelp = "annual interest rate in percent (below 1: a fraction, 0.12 is 12 percent)", .text = &LoanEntry::rate, .fileText = &F::rate},
    {.field = EntryField::Term, .kind = K::Text, .control = "txtTerm", .fileLine = 4, .option = "term", .optionValue = "N", .optionHelp = "term in months (0: worked out from a fixed principal)", .text = &LoanEntry::term, .fileText = &F::term},
    {.field = EntryField::Frequency, .kind = K::Choice, .control = "optFreq", .fileLine = 5, .option = "frequency", .optionValue = "F", .optionHelp = "monthly, quarterly, semi-annual, annual, bi-weekly or semi-monthly (the last two need --exact-days)", .lowest = 1, .highest = 6, .number = &LoanEntry::frequency, .fileNumber = &F::frequency},
    {.field = EntryField::DayPair, .kind = K::DayPair, .fileLine = 6, .option = "pair", .optionValue = "1-4", .optionHelp = "semi-monthly days: 1st & 16th, 5th & 20th, 10th & 25th, 15th & 30th", .lowest = 1, .highest = 4, .fileNumber = &F::pairIndex},
    {.field = EntryField::FirstDue, .kind = K::Date, .control = "txtPymt1", .fileLine = 7, .option = "first-due", .optionValue = "DATE", .optionHelp = "first payment, MM/DD/YYYY, MM/DD/YY or YYYY-MM-DD (default: one period after today)", .refusal = "Please use `mm/dd/yy[yy]' format!", .refusalTitle = "WARNING", .text = &LoanEntry::firstDue, .fileText = &F::firstDueDate},
    {.field = EntryField::Payment, .kind = K::Number, .control = "txtPymt", .picture = "#######0.00", .fileLine = 8, .option = "payment", .optionValue = "X", .optionHelp = "periodic payment (0: worked out from the term)", .text = &LoanEntry::payment, .fileText = &F::payment},
    {.field = EntryField::FixedPrincipal, .kind = K::Check, .control = "chkFix", .fileLine = 9, .option = "fixed-principal", .offOption = "no-fixed-principal", .optionHelp = "the payment is a fixed principal part, the interest due on top", .lowest = 0, .highest = 1, .number = &LoanEntry::fixedPrincipal, .fileNumber = &F::fixedPrincipal},
    {.field = EntryField::FullPayout, .kind = K::Check, .control = "chkBalDue", .fileLine = 10, .option = "full-payout", .offOption = "no-full-payout", .optionHelp = "the last payment pays the loan off in full, or leaves the remainder", .lowest = 0, .highest = 1, .number = &LoanEntry::fullPayout, .fileNumber = &F::fullPayout},
    {.field = EntryField::OddDays, .kind = K::Number, .control = "txtOdd", .picture = "##0", .fileLine = 11, .option = "odd-days", .optionValue = "N", .optionHelp = "odd days of interest before the first payment, with 30-day months", .text = &LoanEntry::oddDays, .fileText = &F::oddDays},
    {.field = EntryField::Funded, .kind = K::Date, .control = "txtStartDt", .fileLine = 12, .option = "funded", .optionValue = "DATE", .optionHelp = "date the loan is funded, MM/DD/YYYY, MM/DD/YY or YYYY-MM-DD (default: today)", .refusal = "Please use format 'MM/DD/YY[YY]'", .refusalTitle = "ERROR", .beepOnRefusal = true, .text = &LoanEntry::funded, .fileText = &F::fundedDate},
    {.field = EntryField::Method, .kind = K::Choice, .control = "optCalc", .fileLine = 13, .option = "exact-days", .offOption = "thirty-day-months", .optionHelp = "interest by exact days from the funded date, or by equal 30-day months", .lowest = 0, .highest = 1, .number = &LoanEntry::method, .fileNumber = &F::interestMethod},
    // The payment plan, a part a row, kept by key as the options name them.
    {.field = EntryField::Plan, .kind = K::PlanPart, .fileKey = "skip-months", .option = "skip-months", .optionValue = "MONTHS", .optionHelp = "months of every year with no payment, as jul,aug (each month's first three letters, split by commas); their interest is added to the balance and a payment of 0 is worked out over the payments left", .planPart = PlanPart::SkipMonths},
    {.field = EntryField::Plan, .kind = K::PlanPart, .fileKey = "extra", .option = "extra", .optionValue = "N:AMOUNT", .optionHelp = "extra principal of AMOUNT paid with payment N, once (12:500.00)", .planPart = PlanPart::Extra},
    {.field = EntryField::Plan, .kind = K::PlanPart, .fileKey = "extra-from", .option = "extra-from", .optionValue = "N:AMOUNT", .optionHelp = "extra principal of AMOUNT paid with every payment from payment N on", .planPart = PlanPart::ExtraFrom},
    {.field = EntryField::Plan, .kind = K::PlanPart, .fileKey = "balloon-after", .option = "balloon-after", .optionValue = "N", .optionHelp = "payment N pays all that is left (the payment is still worked out over the whole term)", .planPart = PlanPart::BalloonAfter},
    {.field = EntryField::Plan, .kind = K::PlanPart, .fileKey = "interest-only", .option = "interest-only", .optionValue = "N", .optionHelp = "the first N payments are the period's interest alone; a payment of 0 is worked out over the rest of the term", .planPart = PlanPart::InterestOnly},
    {.field = EntryField::PrepaidFinanceCharge, .kind = K::Number, .control = "txtPrepaid", .window = W::TruthInLending, .picture = "########0.00", .fileKey = "prepaid-finance-charge", .fileDefault = "0.00", .option = "prepaid-finance-charge", .optionValue = "X", .optionHelp = "points and fees paid at closing: the amount financed is the loan amount less it, the finance charge the interest and it (default 0.00)", .text = &LoanEntry::prepaidFinanceCharge},
    {.field = EntryField::DisclosedApr, .kind = K::Text, .control = "txtDiscApr", .window = W::TruthInLending, .fileKey = "disclosed-apr", .option = "disclosed-apr", .optionValue = "R", .optionHelp = "the APR the loan was disclosed with, in percent: a loan outside the tolerance (1/8 point, 1/4 for an irregular loan) is refused in its place, status 3", .text = &LoanEntry::disclosedApr},
}};
// clang-format on

const EntryFieldSpec& SpecOf(EntryField field) {
  // The first matching row wins. This matters for EntryField::Plan, which several rows share:
  // asking for it gives the skip-months row, so a particular part has to be looked up by its
  // PlanPart instead.
  for (const EntryFieldSpec& spec : kEntryFields)
    if (spec.field == field) return spec;
  // Reached by a value that has no row, such as a field added to the enum but not to the table.
  throw std::out_of_range("no such entry field");
}

// The reference points into the static table, so it stays valid after the call and callers need no
// copy.
const EntryFieldSpec& SpecOf(PlanPart part) {
  // The kind has to be tested as well as the part: planPart defaults to SkipMonths in every row,
  // so without that test a search for SkipMonths would stop at the Name row.
  for (const EntryFieldSpec& spec : kEntryFields)
    if (spec.kind == EntryFieldKind::PlanPart && spec.planPart == part) return spec;
  throw std::out_of_range("no such part of the plan");
}

// The plan is not touched here, so a new entry has an empty one, the level schedule.
LoanEntry NewEntry(const ProgramDefaults& defaults) {
  LoanEntry entry;
  // The preferences keep the texts as typed; the fields take them without
  // the blanks around them.
  entry.name = TrimBlanks(defaults.companyName);
  entry.amount = "0.00";
  entry.rate = TrimBlanks(defaults.defaultRate);
  entry.term = "";
  entry.firstDue = "";
  entry.payment = "0.00";
  entry.oddDays = "0";
  entry.funded = FormatDate(Today());
  // An index that FrequencyFromIndex does not accept falls back to 1, so a damaged preference
  // cannot select an option that does not exist.
  entry.frequency = FrequencyFromIndex(defaults.defaultFrequency) ? defaults.defaultFrequency : std::int16_t{1};
  // Compared with the one value that means exact days, so any other stored number gives 0, equal
  // 30-day months.
  entry.method = defaults.defaultMethod == static_cast<int>(InterestMethod::ExactDays) ? 1 : 0;
  // Any nonzero default becomes exactly 1. ShowsValue accepts only 0 and 1 for a box, so a stored
  // -1 must not reach the entry as it is.
  entry.fixedPrincipal = defaults.defaultFixedPrincipal != 0 ? 1 : 0;
  entry.fullPayout = defaults.defaultFullPayout != 0 ? 1 : 0;
  // The same text as the row's fileDefault, so PutInFile writes no key for an entry left at this
  // value.
  entry.prepaidFinanceCharge = "0.00";
  entry.disclosedApr = "";
  return entry;
}

// A row with a line of its own returns that line even when it is empty; the default stands in only
// for a key the file does not have.
std::string FileTextOf(const EntryFieldSpec& spec, const files::LoanFileFields& file) {
  if (spec.fileText) return file.*spec.fileText;
  if (const std::string* value = file.Value(spec.fileKey)) return *value;
  return std::string(spec.fileDefault);
}

std::optional<std::int16_t> FileNumberOf(const EntryFieldSpec& spec, const files::LoanFileFields& file) {
  if (spec.fileNumber) return file.*spec.fileNumber;
  const std::string* value = file.Value(spec.fileKey);
  const std::string_view text = value ? std::string_view(*value) : spec.fileDefault;
  int number = 0;
  // from_chars skips no blanks and takes no leading plus sign. Requiring it to stop at the end of
  // the text also refuses "12x", which would otherwise read as 12.
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
  // The range is checked before the narrowing cast: 40000 fits an int but would turn into -25536
  // as a 16-bit number.
  if (error != std::errc() || end != text.data() + text.size() || number < -32768 || number > 32767)
    return std::nullopt;
  return static_cast<std::int16_t>(number);
}

// The DayPair row has a file number but no entry member, so nothing is written for it here and
// LoanFileOfEntry fills it in.
void PutInFile(const EntryFieldSpec& spec, const LoanEntry& entry, files::LoanFileFields& file) {
  if (spec.text && spec.fileText) file.*spec.fileText = entry.*spec.text;
  if (spec.number && spec.fileNumber) file.*spec.fileNumber = entry.*spec.number;
  // Rows kept on a numbered line have no key and are finished at this point.
  if (spec.fileKey.empty()) return;
  // A keyed row that is neither a plan part nor a text must have its number pointer set, since the
  // last branch dereferences it unchecked.
  const std::string value = spec.kind == EntryFieldKind::PlanPart ? WritePlanPart(spec.planPart, entry.plan)
                            : spec.text                           ? entry.*spec.text
                                                                  : std::to_string(entry.*spec.number);
  // The comparison is by text, not by amount: a charge of "0.00" is left out, while "0" is stored.
  // A value equal to the default also leaves an existing key in the file unchanged, so the file
  // passed in should be a fresh one.
  if (value != spec.fileDefault) file.SetValue(spec.fileKey, value);
}

// The file's semi-monthly pair is not carried into the result, because its row has no entry
// member; a caller that needs it reads pairIndex from the file.
LoanEntry EntryOfLoanFile(const files::LoanFileFields& file, LoanEntry base) {
  for (const EntryFieldSpec& spec : kEntryFields) {
    const bool kept = spec.fileText || spec.fileNumber || !spec.fileKey.empty();
    if (!kept) continue;
    // The result is dropped on purpose: a part that does not read is no error here, and the base's
    // part stays.
    if (spec.kind == EntryFieldKind::PlanPart) (void)ReadPlanPart(spec.planPart, FileTextOf(spec, file), base.plan);
    // Texts are always replaced. A file without the prepaid finance charge key sets it to "0.00",
    // even when the base held another amount.
    if (spec.text) base.*spec.text = FileTextOf(spec, file);
    // A number outside the row's range is passed over: a frequency of 7, with the range 1 to 6,
    // leaves the base's frequency as it was.
    if (spec.number)
      if (const auto number = FileNumberOf(spec, file); number && ShowsValue(spec, *number))
        base.*spec.number = *number;
  }
  return base;
}

// The record starts empty, so values from a file loaded earlier are not in it. A caller saving
// over such a file has to add back what UnknownFileValues returned for it.
files::LoanFileFields LoanFileOfEntry(const LoanEntry& entry, std::int16_t pairIndex) {
  files::LoanFileFields file;
  for (const EntryFieldSpec& spec : kEntryFields) PutInFile(spec, entry, file);
  file.pairIndex = pairIndex;
  return file;
}

// Keys are compared exactly, so one that differs only in case counts as unknown. The values come
// back as copies in the file's order, which lets a save write them in the same sequence.
std::vector<files::LoanFileValue> UnknownFileValues(const files::LoanFileFields& file) {
  std::vector<files::LoanFileValue> unknown;
  for (const files::LoanFileValue& value : file.values) {
    bool known = false;
    for (const EntryFieldSpec& spec : kEntryFields) known = known || spec.fileKey == value.key;
    if (!known) unknown.push_back(value);
  }
  return unknown;
}

}  // namespace quarlo
