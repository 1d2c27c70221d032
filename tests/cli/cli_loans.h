// Loans for the command-line tests, as the entry window's fields show them
// (and a loan data file keeps them), with today fixed at Tuesday 6 February
// 1996; and the window's road from those fields to the printer's bytes.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "entry/confirm_loan_entry.h"
#include "files/loan_file.h"
#include "schedule/present_schedule.h"
#include "schedule/printer_streams.h"

namespace quarlo::testing {

struct CliLoan {
  const char* what;
  files::LoanFileFields fields;
  bool asks = false;  // a question must be answered Yes on the way
};

inline files::LoanFileFields Fields(const char* amount, const char* rate, const char* term, int frequency,
                                    const char* firstDue, const char* payment) {
  files::LoanFileFields f;
  f.name = "QUARLO LENDING COMPANY";
  f.amount = amount;
  f.rate = rate;
  f.term = term;
  f.frequency = static_cast<std::int16_t>(frequency);
  f.pairIndex = 1;
  f.firstDueDate = firstDue;
  f.payment = payment;
  f.fixedPrincipal = 0;
  f.fullPayout = 1;
  f.oddDays = "0";
  f.fundedDate = "02/06/1996";
  f.interestMethod = 0;
  return f;
}

inline files::LoanFileFields ExactDays(files::LoanFileFields f, const char* funded) {
  f.interestMethod = 1;
  f.fundedDate = funded;
  return f;
}

// Every frequency, both interest methods, odd days, fixed principal, a
// remainder left without full payout, derived payments and terms, an early
// payoff, a rate typed as a fraction, many pages.
inline std::vector<CliLoan> CliLoans() {
  std::vector<CliLoan> loans = {
      {"monthly, the payment derived", Fields("10000.00", "12.00", "12", 1, "03/06/1996", "0.00")},
      {"quarterly, a fixed principal derived",
       [] {
         auto f = Fields("1200.00", "10.00", "12", 2, "05/06/1996", "0.00");
         f.fixedPrincipal = 1;
         return f;
       }()},
      {"semi-annual", Fields("50000.00", "8.50", "60", 3, "08/06/1996", "0.00")},
      {"annual", Fields("25000.00", "7.25", "120", 4, "02/06/1997", "0.00")},
      {"bi-weekly", ExactDays(Fields("10000.00", "9.00", "60", 5, "02/20/1996", "0.00"), "02/06/1996")},
      {"semi-monthly on the 5th and 20th",
       [] {
         auto f = ExactDays(Fields("8000.00", "11.00", "24", 6, "03/05/1996", "0.00"), "02/06/1996");
         f.pairIndex = 2;
         return f;
       }()},
      {"semi-monthly on the 15th and 30th through February",
       [] {
         auto f = ExactDays(Fields("6000.00", "10.00", "6", 6, "02/15/1996", "0.00"), "01/20/1996");
         f.pairIndex = 4;
         return f;
       }()},
      {"exact days, monthly", ExactDays(Fields("10000.00", "9.00", "24", 1, "03/06/1996", "0.00"), "01/22/1996")},
      {"odd days",
       [] {
         auto f = Fields("1000.00", "12.00", "3", 1, "03/21/1996", "340.02");
         f.oddDays = "15";
         return f;
       }()},
      {"a remainder without full payout",
       [] {
         auto f = Fields("1000.00", "12.00", "3", 1, "03/06/1996", "300.00");
         f.fullPayout = 0;
         return f;
       }()},
      {"a fixed principal's term derived",
       [] {
         auto f = Fields("1000.00", "12.00", "0", 1, "03/06/1996", "30.00");
         f.fixedPrincipal = 1;
         return f;
       }()},
      {"paid off before the term", Fields("1000.00", "12.00", "3", 1, "03/06/1996", "600.00")},
      {"a rate typed as a fraction", Fields("5000.00", "0.12", "12", 1, "03/06/1996", "0.00")},
      {"thirty years, many pages", Fields("100000.00", "8.50", "360", 1, "03/06/1996", "0.00")},
      {"a negative amortization agreed to", Fields("10000.00", "12.00", "12", 1, "03/06/1996", "50.00"), true},
  };
  return loans;
}

// The entry window holding the fields, as reading the file leaves it.
inline LoanEntry EntryOf(const files::LoanFileFields& f) { return EntryOfLoanFile(f, LoanEntry{}); }

// Every question answered Yes; a test that expects none fails on one.
class AgreeingMessages final : public EntryMessages {
 public:
  explicit AgreeingMessages(bool questionsExpected) : questionsExpected_(questionsExpected) {}
  void Beep() override {}
  BoxAnswer MsgBox(std::string_view text, std::string_view title, BoxButtons buttons) override {
    if (buttons == BoxButtons::Ok) {
      ADD_FAILURE() << title << ": " << text;
      return BoxAnswer::Ok;
    }
    if (!questionsExpected_) ADD_FAILURE() << "asked " << title << ": " << text;
    return BoxAnswer::Yes;
  }

 private:
  bool questionsExpected_;
};

// The window's Okay to the printer: the fields through the Okay step and
// the presentation, the printer's bytes as a file destination receives them.
inline std::string WindowPrinterBytes(const CliLoan& loan) {
  const LoanEntry entry = EntryOf(loan.fields);
  LoanTerms terms;
  DueDateWalk walk;
  SemiMonthlyDueDays dueDays;
  dueDays.pairIndex = loan.fields.pairIndex;
  ApplyDayPair(dueDays, loan.fields.pairIndex);
  AgreeingMessages messages(loan.asks);
  const LoanEntryOutcome outcome = ConfirmLoanEntry(entry, terms, walk, dueDays, messages);
  if (!outcome.complete) {
    ADD_FAILURE() << loan.what << ": the Okay step stopped";
    return "";
  }
  MemoryPrinterStream printer;
  std::int16_t printDestination = 1;
  const std::string firstDue = outcome.firstDue.value_or(entry.firstDue);
  PresentSchedule(terms, {entry.amount, entry.funded, firstDue}, walk, dueDays.lastHalf, printDestination,
                  {nullptr, &printer}, {});
  return printer.bytes();
}

}  // namespace quarlo::testing
