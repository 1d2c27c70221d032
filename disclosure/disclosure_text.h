// A loan's disclosure as plain text, 80 columns wide, in the PC character
// set: the four boxes (ANNUAL PERCENTAGE RATE, FINANCE CHARGE, Amount
// Financed, Total of Payments, each with its one-line explanation), the EU
// APRC below them, the payment schedule, and the tolerance. The same lines
// serve the screen, the printer and the command line; each caller adds its
// own line ends.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "disclosure/loan_disclosure.h"

namespace quarlo {

inline constexpr int kDisclosureWidth = 80;

// `name` in PC characters, as the schedule heading has it; no line is
// wider than kDisclosureWidth and none ends in a blank.
std::vector<std::string> DisclosureLines(const LoanDisclosure& disclosure, std::string_view name);

}  // namespace quarlo
