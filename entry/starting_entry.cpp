/*
 * Builds the entry the command line starts from: the preferences first, then a loan data file's
 * values laid over them. EntryOfLoanFile begins with NewEntry, so a file number that no control
 * can show leaves the default standing. The day pair is no part of the entry and goes to the
 * caller's `dueDays`.
 */
#include "entry/starting_entry.h"

#include <string>

#include "loan/calendar.h"

namespace quarlo::cli {
namespace {

// The preferences keep the texts as typed; the fields take them without the
// blanks around them.
std::string WithoutOuterBlanks(const std::string& text) {
  const auto first = text.find_first_not_of(' ');
  // An empty or all-blank text has no first character; going on would make substr throw.
  if (first == std::string::npos) return "";
  // Both positions are inclusive, hence the + 1: "  Ab " has 2 and 3, a length of 2. Only spaces
  // are cut, tabs stay.
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

}  // namespace

LoanEntry NewEntry(const ProgramDefaults& defaults) {
  LoanEntry entry;
  entry.txtName = WithoutOuterBlanks(defaults.companyName);
  entry.txtAmount = "0.00";
  entry.txtRate = WithoutOuterBlanks(defaults.defaultRate);
  entry.txtTerm = "";
  entry.txtPymt1 = "";
  entry.txtPymt = "0.00";
  entry.txtOdd = "0";
  entry.txtStartDt = FormatDate(Today());
  entry.optFreq = FrequencyFromIndex(defaults.defaultFrequency) ? defaults.defaultFrequency : 1;
  entry.exactDays = defaults.defaultMethod == static_cast<int>(InterestMethod::ExactDays);
  entry.chkFix = defaults.defaultFixedPrincipal != 0 ? 1 : 0;
  entry.chkBalDue = defaults.defaultFullPayout != 0 ? 1 : 0;
  return entry;
}

LoanEntry EntryOfLoanFile(const files::LoanFileFields& file, const ProgramDefaults& defaults,
                          SemiMonthlyDueDays& dueDays) {
  LoanEntry entry = NewEntry(defaults);
  entry.txtName = file.name;
  entry.txtAmount = file.amount;
  entry.txtRate = file.rate;
  entry.txtTerm = file.term;
  if (FrequencyFromIndex(file.frequency)) entry.optFreq = file.frequency;
  ApplyDayPair(dueDays, file.pairIndex);
  entry.txtPymt1 = file.firstDueDate;
  entry.txtPymt = file.payment;
  if (file.fixedPrincipal == 0 || file.fixedPrincipal == 1) entry.chkFix = file.fixedPrincipal;
  if (file.fullPayout == 0 || file.fullPayout == 1) entry.chkBalDue = file.fullPayout;
  entry.txtOdd = file.oddDays;
  entry.txtStartDt = file.fundedDate;
  // The range is tested first because the comparison alone would turn a file's 2 into false
  // instead of keeping the default.
  if (file.interestMethod == 0 || file.interestMethod == 1)
    entry.exactDays = file.interestMethod == static_cast<int>(InterestMethod::ExactDays);
  return entry;
}

}  // namespace quarlo::cli
