// A loan's disclosure as plain text, 80 columns wide, in the PC character
// set: the four boxes (ANNUAL PERCENTAGE RATE, FINANCE CHARGE, Amount
// Financed, Total of Payments, each with its one-line explanation), the EU
// APRC below them, the payment schedule, and the tolerance. The same lines
// serve the screen, the printer and the command line; each caller adds its
// own line ends.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "disclosure/loan_disclosure.h"

namespace quarlo {

inline constexpr int kDisclosureWidth = 80;

// `name` in PC characters, as the schedule heading has it; no line is
// wider than kDisclosureWidth and none ends in a blank.
std::vector<std::string> DisclosureLines(const LoanDisclosure& disclosure, std::string_view name);

// The pieces of those lines, for a window that lays them out itself: the
// four boxes' titles and explanations, their figures ("11.82%", "none"
// without a rate; "$1,200.38"), the payment schedule's heads and a line of
// it, and the sentences under the boxes and the schedule.
struct DisclosureBox {
  std::string_view title;
  std::string_view explanation;
};
extern const DisclosureBox kAprBox, kFinanceChargeBox, kAmountFinancedBox, kTotalOfPaymentsBox;
std::string RateText(const AprResult& rate);
std::string MoneyText(double amount);
extern const std::string_view kPaymentScheduleHeads;
std::string PaymentScheduleLine(const PaymentSeries& line);
std::string AprcSentence(const LoanDisclosure& disclosure);
// No rate, a prepaid finance charge, a balance left unpaid: what applies.
std::vector<std::string> DisclosureNotes(const LoanDisclosure& disclosure);
// The tolerance: that of the transaction, and the disclosed APR held to it.
std::string ToleranceSentence(const LoanDisclosure& disclosure);
std::optional<std::string> DisclosedAprSentence(const LoanDisclosure& disclosure);

}  // namespace quarlo
