// The entry window's fields before the user changes anything: as a new
// entry window fills itself from the program's defaults, and as it stands
// once a loan data file has been read into it. The command line starts from
// these, so that its loans are the window's loans to the byte.
#pragma once

#include "entry/confirm_loan_entry.h"
#include "files/loan_file.h"
#include "files/preferences.h"
#include "loan/loan_terms.h"

namespace quarlo::cli {

// A new entry window: the company name and the default rate without their
// outer blanks, the default frequency, options and interest method, an
// amount and a payment of 0.00, no term, no odd days and today as the
// funded date. The first due date is left blank: the Okay step proposes the
// normal one for the loan's frequency, one period after today (semi-monthly:
// the first of the pair's days more than six days after funding), as the
// window proposes it when it opens.
LoanEntry NewEntry(const ProgramDefaults& defaults);

// A new entry window with the file read into it: every text as the file
// keeps it; the frequency, the two boxes and the interest method only when
// the file's number is one the window has a button or a box value for
// (otherwise the default stays). The file's day pair becomes the shared
// pair, applied.
LoanEntry EntryOfLoanFile(const files::LoanFileFields& file, const ProgramDefaults& defaults,
                          SemiMonthlyDueDays& dueDays);

}  // namespace quarlo::cli
