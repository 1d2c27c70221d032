// Loans for the schedule tests, filled the way the Okay step fills them.
#pragma once

#include <stdexcept>
#include <string>

#include "loan/calendar.h"
#include "loan/loan_terms.h"
#include "loan/payment_plan.h"
#include "loan/rounding.h"
#include "schedule/number_picture.h"

namespace quarlo::testing {

// Defaults form one consistent loan: 1000 at 1% a month over 3 months gives 340.02. MakeLoan
// copies the payment without recomputing it, so a test that changes principal, rate or term must
// supply a matching one.
struct TestLoan {
  const char* name = "QUARLO LENDING COMPANY";
  double principal = 1000;
  double ratePercent = 12;
  float termMonths = 3;
  double payment = 340.02;
  PaymentFrequency frequency = PaymentFrequency::Monthly;
  InterestMethod method = InterestMethod::ThirtyDayMonths;
  const char* firstDue = "02/01/1996";
  const char* funded = "01/01/1996";
  // Taken as given, never derived from funded and firstDue; moving either date leaves it
  // unchanged.
  double oddDays = 0;
  bool fixedPrincipal = false;
  bool fullPayout = true;
  int pairIndex = 1;
  PaymentPlan plan{};
};

inline DayNumber Date(const char* text) {
  const auto date = ParseDate(text);
  // A mistyped date throws here, with the text as its message, instead of yielding a wrong loan.
  if (!date) throw std::invalid_argument(text);
  return *date;
}

inline LoanTerms MakeLoan(const TestLoan& loan) {
  LoanTerms terms;
  terms.name = loan.name;
  terms.principal = loan.principal;
  terms.rateText = FormatNumber(loan.ratePercent, "#0.00");
  // The rate is held twice: 12 becomes the text "12.00" above and the fraction 0.12 here.
  terms.annualRate = StoreDouble(static_cast<long double>(loan.ratePercent) / 100);
  terms.termMonths = loan.termMonths;
  SetFrequency(terms, loan.frequency);
  terms.payment = loan.payment;
  terms.fixedPrincipal = loan.fixedPrincipal;
  // With fixedPrincipal set, payment doubles as the principal amount.
  terms.fixedPrincipalAmount = loan.fixedPrincipal ? loan.payment : 0;
  terms.fullPayout = loan.fullPayout;
  terms.interestMethod = loan.method;
  terms.firstDueDate = Date(loan.firstDue);
  terms.firstDueMonth = static_cast<float>(MonthOf(terms.firstDueDate));
  terms.firstDueYear = FirstDueYearOf(YearOf(terms.firstDueDate));
  terms.nominalDueDay = DayOf(terms.firstDueDate);
  terms.fundedDate = Date(loan.funded);
  terms.oddDays = loan.oddDays;
  ApplyDayPair(terms.dueDays, loan.pairIndex);
  // Needs ApplyDayPair first, as it compares against the pair's firstDay; any other due day counts
  // as 2.
  terms.dueDays.lastHalf = DayOf(terms.firstDueDate) == terms.dueDays.firstDay ? 1 : 2;
  terms.plan = loan.plan;
  return terms;
}

// The texts the entry window shows for the loan.
inline std::string AmountText(const LoanTerms& terms) { return FormatNumber(terms.principal, "########0.00"); }
inline std::string FundedText(const LoanTerms& terms) { return FormatDate(terms.fundedDate); }

}  // namespace quarlo::testing
