// "quarlo payoff": the payoff quote of a loan data file's loan or of the
// options' on a day, and every way the loan, the day or an option is
// refused.
#include "cli/payoff_command.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "files/loan_file.h"
#include "tests/cli/cli_loans.h"
#include "tests/support/program_day.h"

namespace quarlo::cli {
namespace {

using quarlo::testing::Fields;
using Args = std::vector<std::string>;

// 15,000.00 at 8% from 03/06/1996 (the normal first due date on the fixed
// day), its first six payments interest alone: the balance after each is
// 15,000.00.
const Args kLoan = {"--no-preferences", "--amount",   "15000",           "--rate", "8", "--term", "12",
                    "--first-due",      "03/06/1996", "--interest-only", "6"};

Args With(Args args, const Args& more) {
  args.insert(args.end(), more.begin(), more.end());
  return args;
}

class PayoffCommandTest : public ProgramDay {
 protected:
  PayoffCommandTest() : ProgramDay("quarlo-payoff-") {}
};

// 25 days after the last payment, on a 360-day year: 15,000 x 0.08 / 360
// is 3.33 a day, 83.33 for the 25 days, 15,083.33 in all.
TEST_F(PayoffCommandTest, QuotesTheBalanceAndItsInterestSinceTheLastPayment) {
  const CommandResult r = RunPayoffCommand(With(kLoan, {"--as-of", "03/31/1996", "--basis", "360"}));
  EXPECT_EQ(r.status, kExitOk);
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(r.out,
            "payoff: 15083.33\n"
            "per diem: 3.33\n"
            "interest: 83.33\n"
            "days: 25\n"
            "balance: 15000.00\n"
            "last payment: 1996-03-06\n");
  // A 365-day year unless asked; before the first payment, from the day
  // interest starts (30-day months: a period before the first due date).
  EXPECT_EQ(RunPayoffCommand(With(kLoan, {"--as-of", "1996-03-31"})).out.substr(0, 32),
            "payoff: 15082.19\nper diem: 3.29\n");
  EXPECT_EQ(RunPayoffCommand(With(kLoan, {"--as-of", "02/16/96", "--basis", "360"})).out,
            "payoff: 15033.33\nper diem: 3.33\ninterest: 33.33\ndays: 10\nbalance: 15000.00\n"
            "interest from: 1996-02-06\n");
}

// The year is the preference the Payment Plan window saves, unless given
// or left out with the preferences.
TEST_F(PayoffCommandTest, TheYearIsThePreferencesUnlessGiven) {
  Put("QRLPREFS.INI", "\r\n8.00\r\n 1 \r\n 0 \r\n 1 \r\n 0 \r\n[values 1]\r\npayoff-basis=360\r\n");
  const Args loan = {"--amount",   "15000",           "--term", "12",      "--first-due",
                     "03/06/1996", "--interest-only", "6",      "--as-of", "03/31/1996"};
  EXPECT_EQ(RunPayoffCommand(loan).out.substr(0, 17), "payoff: 15083.33\n");
  EXPECT_EQ(RunPayoffCommand(With(loan, {"--basis", "365"})).out.substr(0, 17), "payoff: 15082.19\n");
  EXPECT_EQ(RunPayoffCommand(With(loan, {"--no-preferences", "--rate", "8"})).out.substr(0, 17), "payoff: 15082.19\n");
}

TEST_F(PayoffCommandTest, ALoanDataFilesLoanIsQuotedWithItsPlan) {
  auto fields = Fields("15000.00", "8.00", "12", 1, "03/06/1996", "0.00");
  fields.SetValue("interest-only", "6");
  ASSERT_EQ(files::WriteLoanFields(PathOf("LOAN1.qrl"), fields), 0);
  const CommandResult r = RunPayoffCommand(Args{"LOAN1.qrl", "--as-of", "03/31/1996", "--basis", "360"});
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(r.out.substr(0, 16), "payoff: 15083.33");
  // Options given with the file change its loan: without interest only
  // the first payment paid some principal.
  const CommandResult level =
      RunPayoffCommand(Args{"LOAN1.qrl", "--interest-only", "0", "--as-of", "03/31/1996", "--basis", "360"});
  EXPECT_EQ(level.out.find("balance: 15000.00"), std::string::npos);
}

TEST_F(PayoffCommandTest, RefusalsSayWhyWithTheirStatus) {
  struct Case {
    const char* what;
    Args args;
    int status;
    std::string err;
  };
  const std::string usage =
      std::string("\nUsage: ") + kPayoffUsageLine + "\nTry 'quarlo payoff --help' for more information.\n";
  const Case cases[] = {
      {"no day", kLoan, kExitUsage, "quarlo payoff: missing --as-of: the day the loan is paid off" + usage},
      {"a day that is none", With(kLoan, {"--as-of", "02/30/1996"}), kExitUsage,
       "quarlo payoff: --as-of wants a date (MM/DD/YYYY or YYYY-MM-DD), not '02/30/1996'" + usage},
      {"another year", With(kLoan, {"--as-of", "03/31/1996", "--basis", "364"}), kExitUsage,
       "quarlo payoff: --basis wants 360 or 365, not '364'" + usage},
      {"two loans",
       {"A.qrl", "B.qrl", "--as-of", "03/31/1996"},
       kExitUsage,
       "quarlo payoff: one loan at a time: 'B.qrl' is a second" + usage},
      {"a plan option that does not read", With(kLoan, {"--as-of", "03/31/1996", "--extra", "x"}), kExitUsage,
       "quarlo payoff: --extra 'x': \"x\" is not PAYMENT:AMOUNT (for example 12:500.00 for 500.00 with payment 12)" +
           usage},
      {"a day before interest starts", With(kLoan, {"--as-of", "01/31/1996"}), kExitRefused,
       "quarlo: A payoff on 01/31/1996 is before the loan's interest starts on 02/06/1996!\n"},
      {"a loan the entry refuses",
       {"--no-preferences", "--amount", "15000", "--term", "12", "--as-of", "03/31/1996"},
       kExitRefused,
       "quarlo: Interest Rate MUST contain a value!\n"},
      {"a plan the loan cannot meet", With(kLoan, {"--balloon-after", "13", "--as-of", "03/31/1996"}), kExitRefused,
       "quarlo: The balloon is planned with payment 13,\nafter the loan's last payment (payment 12)!\n"},
      {"a file that is not there",
       {"NONE.qrl", "--as-of", "03/31/1996"},
       kExitRefused,
       "quarlo: Unable to open file NONE.qrl (No such file or directory)\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const CommandResult r = RunPayoffCommand(c.args);
    EXPECT_EQ(r.status, c.status);
    EXPECT_EQ(r.err, c.err);
    EXPECT_EQ(r.out, "");
  }
}

}  // namespace
}  // namespace quarlo::cli
