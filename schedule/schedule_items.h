// What schedule generation hands to a report, item by item, and the writer
// interface that takes them.
#pragma once

#include <cstdint>
#include <string>

#include "loan/calendar.h"
#include "loan/loan_terms.h"
#include "loan/payment_plan.h"

namespace quarlo {

struct ScheduleHeading {
  std::string name;
  std::string amountText;  // the loan amount field as the window shows it
  std::string rateText;
  std::int16_t paymentCount = 0;  // the periods of the term; with a plan, the payments it makes
  std::string frequencyName;
  InterestMethod interestMethod = InterestMethod::ThirtyDayMonths;
  std::string fundedDateText;  // the funded date field as the window shows it
  double oddDays = 0;
  double openingBalance = 0;
  PaymentPlan plan;  // named under the heading when it is not empty
};

struct PaymentLine {
  DayNumber dueDate = 0;
  double payment = 0;
  double interest = 0;
  double principal = 0;
  double balance = 0;  // after the payment
  // A period in a month the plan skips: no payment, its interest added to
  // the balance (principal is minus the interest).
  bool skipped = false;
};

struct YearInterestLine {
  float yearLabel = 0;  // a whole year number
  double interest = 0;
};

struct ScheduleTotals {
  double totalPayments = 0;
  double totalInterest = 0;
  double totalPrincipal = 0;
  double balance = 0;  // what remains at the end
  bool liquidatedEarly = false;
};

// Takes the items in order: the heading, then payment and year-interest
// lines, then the totals. Each call answers whether generation may go on.
class ScheduleWriter {
 public:
  virtual ~ScheduleWriter() = default;
  virtual bool WriteHeading(const ScheduleHeading& heading) = 0;
  virtual bool WritePaymentLine(const PaymentLine& line) = 0;
  virtual bool WriteYearInterest(const YearInterestLine& line) = 0;
  virtual bool WriteTotals(const ScheduleTotals& totals) = 0;
};

}  // namespace quarlo
