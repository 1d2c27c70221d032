// "quarlo apr": Appendix J's worked examples as the command takes them, the
// --payments reader, the tolerance check and its status, and the refusals
// with their statuses.
#include "cli/apr_command.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cli/payments_option.h"

namespace quarlo::cli {
namespace {

using Args = std::vector<std::string>;

// The cases mix the spellings the command takes: a value as the next word or after an equals sign,
// a date as month/day/year or year-month-day. Without --method the output holds the apr line and
// then the aprc line; us or eu leaves only its own. Repeated --payments options form one schedule,
// as 250 once and then 230 for 23 times.
TEST(AprCommand, GivesAppendixJsExamplesFromTheCommandLine) {
  const struct {
    const char* title;
    Args args;
    std::string out;
  } cases[] = {
      // The APRC by its own rule (days over 365 from the advance), as a
      // separate count of the same rule gives it: 12.46.
      {"(c)(1)(ii), both rates",
       {"--amount-financed", "6000", "--funded", "02/10/1978", "--payments", "36x200.00@04/01/1978"},
       "apr: 11.82\naprc: 12.46\n"},
      {"(c)(1)(iii) semi-monthly",
       {"--amount-financed", "5000", "--funded", "1978-02-23", "--payments", "24x219.17@03/01/1978/semi-monthly",
        "--method", "us"},
       "apr: 10.34\n"},
      {"(c)(1)(iv) quarterly",
       {"--amount-financed=10000", "--funded=05/23/1978", "--payments=40x385@10/01/1978/quarterly", "--method=us"},
       "apr: 8.97\n"},
      {"(c)(2)(i) two lines",
       {"--amount-financed", "5000", "--funded", "01/10/1978", "--payments", "250@02/10/1978", "--payments",
        "23x230@03/10/1978", "--method", "us"},
       "apr: 10.08\n"},
      {"(c)(5)(i) one payment",
       {"--amount-financed", "1000", "--funded", "01/03/1978", "--payments", "1080@09/15/1978", "--method", "us"},
       "apr: 11.45\n"},
      {"the EU's example",
       {"--amount-financed", "1000", "--funded", "1994-01-01", "--payments", "1200@1995-07-01", "--method", "eu"},
       "aprc: 12.96\n"},
  };
  for (const auto& c : cases) {
    const CommandResult r = RunAprCommand(c.args);
    EXPECT_EQ(r.status, kExitOk) << c.title << ": " << r.err;
    // The whole output is compared, so a line too many, such as an aprc after --method us, fails
    // the case.
    EXPECT_EQ(r.out, c.out) << c.title;
    EXPECT_EQ(r.err, "") << c.title;
  }
}

// The tolerance is 1/8 point for the regular schedule and 1/4 for the irregular one. 9.75 lies
// 0.06 from 9.69 and passes, while 9.50 lies 0.19 away and does not. 9.3 lies 0.20 from 9.10,
// which only the wider tolerance lets through, and 8.8 lies 0.30 away.
TEST(AprCommand, ChecksADisclosedAprAgainstTheTolerance) {
  const Args regular = {"--amount-financed", "5000",     "--funded", "01/10/1978", "--payments",
                        "24x230@02/10/1978", "--method", "us"};
  // Five payments fall due from February to June and the second line starts in August, so July is
  // the gap; the count stays 24, as in the regular schedule.
  const Args skipped = {"--amount-financed", "5000",       "--funded",          "01/10/1978", "--payments",
                        "5x230@02/10/1978",  "--payments", "19x230@08/10/1978", "--method",   "us"};
  const struct {
    Args args;
    const char* disclosed;
    int status;
    const char* line;
  } cases[] = {
      {regular, "9.75", kExitOk, "disclosed APR 9.75 is within the tolerance of 1/8 point (APR 9.69)"},
      {regular, "9.5%", 3, "disclosed APR 9.50 is outside the tolerance of 1/8 point (APR 9.69)"},
      // A month skipped: irregular, APR 9.10.
      {skipped, "9.3", kExitOk, "is within the tolerance of 1/4 point (APR 9.10)"},
      {skipped, "8.8", 3, "is outside the tolerance of 1/4 point (APR 9.10)"},
  };
  for (const auto& c : cases) {
    Args args = c.args;
    args.insert(args.end(), {"--disclosed-apr", c.disclosed});
    const CommandResult r = RunAprCommand(args);
    // A rate outside the tolerance is an answer and not an error: the status becomes 3, but the
    // verdict still goes to the output and the error text stays empty.
    EXPECT_EQ(r.status, c.status) << c.disclosed;
    EXPECT_NE(r.out.find(c.line), std::string::npos) << r.out;
    EXPECT_EQ(r.err, "");
  }
}

// Words that do not read give kExitUsage and a text starting "quarlo apr:"; a loan that reads but
// is turned down gives kExitRefused and a text starting "quarlo:". Among the latter, 9 payments of
// 100 bring 900 against 1000 financed, and 12 of 1000 cost nearly 100% a month, about 1200% a
// year.
TEST(AprCommand, RefusesWithTheConventionsOfTheOtherCommands) {
  // Complete but for the payments, so the first case, which adds nothing, fails on that alone.
  const Args stream = {"--amount-financed", "1000", "--funded", "01/01/1996"};
  const struct {
    const char* title;
    Args more;
    int status;
    const char* err;  // its start
  } cases[] = {
      {"no payment", {}, kExitUsage, "quarlo apr: no payment: give each line"},
      {"a line that does not read",
       {"--payments", "12x@02/01/1996"},
       kExitUsage,
       "quarlo apr: --payments: the amount in '12x@02/01/1996' is not a number"},
      {"an unknown unit",
       {"--payments", "12x100@02/01/1996/fortnightly"},
       kExitUsage,
       "quarlo apr: --payments: unknown unit 'fortnightly'"},
      {"a bad method",
       {"--payments", "12x100@02/01/1996", "--method", "uk"},
       kExitUsage,
       "quarlo apr: --method wants us or eu, not 'uk'"},
      {"a disclosed APR with the EU's method",
       {"--payments", "12x100@02/01/1996", "--method", "eu", "--disclosed-apr", "12"},
       kExitUsage,
       "quarlo apr: --disclosed-apr checks the US APR"},
      {"an operand", {"--payments", "12x100@02/01/1996", "loan.qrl"}, kExitUsage, "quarlo apr: no operands"},
      {"a payment before the funding",
       {"--payments", "12x100@12/01/1995"},
       kExitRefused,
       "quarlo: a payment falls before the funded date\n"},
      {"less paid than financed",
       {"--payments", "9x100@02/01/1996"},
       kExitRefused,
       "quarlo: the payments come to less than the amount financed"},
      {"above 1000%",
       {"--payments", "12x1000@02/01/1996"},
       kExitRefused,
       "quarlo: the annual percentage rate exceeds 1000%\n"},
      // 80% a month: an APR of 960%, an APRC far above 1000%.
      {"an APRC above 1000%",
       {"--payments", "1800@02/01/1996"},
       kExitRefused,
       "quarlo: the annual percentage rate exceeds 1000% (APRC)\n"},
  };
  for (const auto& c : cases) {
    Args args = stream;
    args.insert(args.end(), c.more.begin(), c.more.end());
    const CommandResult r = RunAprCommand(args);
    EXPECT_EQ(r.status, c.status) << c.title;
    EXPECT_EQ(r.out, "") << c.title;
    // rfind from position 0 can match only at the start, so the expected texts may stop before the
    // message ends.
    EXPECT_EQ(r.err.rfind(c.err, 0), 0u) << c.title << ": " << r.err;
  }
  // Kept out of the table because the options shared there include the amount; here the usage must
  // follow the error.
  EXPECT_EQ(RunAprCommand(Args{"--funded", "01/01/1996", "--payments", "100@02/01/1996"})
                .err.rfind("quarlo apr: missing --amount-financed\nUsage: quarlo apr ", 0),
            0u);
  const CommandResult help = RunAprCommand(Args{"--help"});
  EXPECT_EQ(help.status, kExitOk);
  EXPECT_NE(help.out.find("--payments"), std::string::npos);
}

// Count and unit may be left out and then read as 1 and monthly. The x and the unit are taken in
// either letter case, and the year 96 means 1996. 10000 is accepted as a count and 10001 is
// refused below.
TEST(PaymentsOption, ReadsALineOfThePaymentSchedule) {
  const struct {
    const char* text;
    int count;
    double amount;
    const char* first;
    UnitPeriod unit;
  } lines[] = {
      {"36x200.00@04/01/1978", 36, 200, "04/01/1978", UnitPeriod::Monthly},
      {"250@1978-02-10", 1, 250, "02/10/1978", UnitPeriod::Monthly},
      {"24X219.17@3/1/96/Semi-Monthly", 24, 219.17, "03/01/1996", UnitPeriod::SemiMonthly},
      {"26x96.50@2026-01-09/bi-weekly", 26, 96.5, "01/09/2026", UnitPeriod::BiWeekly},
      {"10000x1@01/01/1800/weekly", 10000, 1, "01/01/1800", UnitPeriod::Weekly},
  };
  for (const auto& l : lines) {
    const PaymentsReading r = ReadPaymentsOption(l.text);
    // Stops the test here on a failed reading, since the checks below dereference the line.
    ASSERT_TRUE(r.line) << l.text << ": " << r.mistake;
    EXPECT_EQ(r.line->count, l.count) << l.text;
    EXPECT_EQ(r.line->amount, l.amount) << l.text;
    EXPECT_EQ(FormatDate(r.line->firstDue), l.first) << l.text;
    EXPECT_EQ(r.line->unit, l.unit) << l.text;
  }
  // Most of these spoil one part: the count, the amount, the date or the unit, where a slash with
  // nothing after it is refused too. The last has every part in form, but its 360 months from
  // January 2060 would run to December 2089.
  for (const char* bad : {"", "200", "@04/01/1978", "0x200@04/01/1978", "10001x1@01/01/1996", "x200@04/01/1978",
                          "3x-200@04/01/1978", "3x0@04/01/1978", "3x200@04/31/1978", "3x200@04/01/1978/", "3x200@@1",
                          "3x200@04/01/1978/daily", "1,000@04/01/1978", "360x100@01/01/2060/monthly"}) {
    const PaymentsReading r = ReadPaymentsOption(bad);
    EXPECT_FALSE(r.line) << bad;
    EXPECT_NE(r.mistake.find("--payments"), std::string::npos) << bad;
  }
}

}  // namespace
}  // namespace quarlo::cli
