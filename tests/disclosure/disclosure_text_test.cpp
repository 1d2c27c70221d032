// The disclosure as text: its layout kept as a golden file, and every
// disclosure within 80 columns however long its figures and names.
//
// Refresh the golden after a deliberate change of layout:
//   QUARLO_UPDATE_GOLDEN=1 ./disclosure_tests --gtest_filter='DisclosureText*'
// in the build folder (tests/disclosure), and read the diff.
#include "disclosure/disclosure_text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/schedule/test_loans.h"
#include "tests/support/golden.h"

namespace quarlo {
namespace {

using testing::MakeLoan;

std::string Joined(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\n";
  return text;
}

void ExpectWithinTheWidth(const std::vector<std::string>& lines, const char* title) {
  for (const std::string& line : lines) {
    EXPECT_LE(line.size(), static_cast<std::size_t>(kDisclosureWidth)) << title << ": " << line;
    EXPECT_TRUE(line.empty() || line.back() != ' ') << title << ": " << line;
  }
}

TEST(DisclosureText, KeepsItsLayout) {
  // 1,000.00 at 12% for three months with 15 odd days, a prepaid charge,
  // a disclosed APR out of tolerance, and a name with a PC character.
  LoanTerms terms = MakeLoan({.name = "CAF\x90 LENDING", .oddDays = 15});
  const LoanDisclosure d = DiscloseLoan(terms, {.prepaidFinanceCharge = 25, .disclosedApr = 12.0});
  const std::vector<std::string> lines = DisclosureLines(d, terms.name);
  ExpectWithinTheWidth(lines, "golden");
  EXPECT_TRUE(golden::MatchesGolden(QUARLO_GOLDEN_DIR "/disclosure.txt", Joined(lines)));
}

TEST(DisclosureText, StaysWithinEightyColumns) {
  const struct {
    const char* title;
    testing::TestLoan loan;
    DisclosureOptions options;
  } cases[] = {
      {"a large loan", {.name = "", .principal = 99999999.99, .payment = 34000000}, {}},
      {"a long name",
       {.name = "A NAME AS LONG AS THE ENTRY WINDOW TAKES AND THEN SOME MORE TO BE SURE OF IT ALL"},
       {.disclosedApr = 12.5}},
      {"no rate", {}, {.prepaidFinanceCharge = 1000}},
      {"no full payout", {.payment = 300, .fullPayout = false}, {.disclosedApr = 9.125}},
      {"fixed principal", {.termMonths = 4, .payment = 250, .fixedPrincipal = true}, {.irregularPeriods = true}},
  };
  for (const auto& c : cases) {
    const LoanTerms terms = MakeLoan(c.loan);
    const std::vector<std::string> lines = DisclosureLines(DiscloseLoan(terms, c.options), terms.name);
    ExpectWithinTheWidth(lines, c.title);
  }
  const LoanDisclosure none = DiscloseLoan(MakeLoan({}), {.prepaidFinanceCharge = 1000});
  const std::string text = Joined(DisclosureLines(none, ""));
  EXPECT_NE(text.find("No annual percentage rate: the amount financed must be more than 0.00."), std::string::npos)
      << text;
}

}  // namespace
}  // namespace quarlo
