// "quarlo solve": the calculator's Calc on its fields as leaving them
// leaves them, its results one line each, its failures on standard error.
#include "cli/solve_command.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "files/preferences.h"
#include "tests/support/scratch_dir.h"

namespace quarlo::cli {
namespace {

using Args = std::vector<std::string>;

// The scratch directory is made the current one, and solve looks for its preferences file there
// first. A test that writes no such file therefore starts from the built-in rate of 0.00 and
// monthly payments, and one that writes it affects only itself.
class SolveCommandTest : public ScratchDir {
 protected:
  SolveCommandTest() : ScratchDir("quarlo-solve-", Current::Enter) {}
};

// The figures go in exactly as given, so each caller also fixes the number of decimals: money and
// rate with two, the term with none when whole ("12") and two when not ("360.01").
std::string Results(const char* amount, const char* rate, const char* term, const char* payment) {
  return std::string("amount: ") + amount + "\nrate: " + rate + "\nterm: " + term + "\npayment: " + payment + "\n";
}

TEST_F(SolveCommandTest, TheOneGivenAsZeroIsWorkedOut) {
  struct Case {
    const char* what;
    Args args;
    std::string out;
  };
  // A figure left out counts the same as one given as 0, so several rows omit the unknown one. The
  // results use the payment already rounded to cents: 888.49 a month at 1% is worth 10000.02
  // rather than 10000.00, and 768.91 is slightly under the exact payment for 360 months, so the
  // term comes out as 360.01. The term is in months whatever the frequency: 60 months paid
  // bi-weekly are 130 payments of 95.66.
  const Case cases[] = {
      {"the payment",
       {"--amount", "10000", "--rate", "12", "--term", "12", "--payment", "0"},
       Results("10000.00", "12.00", "12", "888.49")},
      {"the term",
       {"--amount", "10000", "--rate", "12", "--term", "0", "--payment", "888.49"},
       Results("10000.00", "12.00", "12", "888.49")},
      {"the rate",
       {"--amount", "10000", "--rate", "0", "--term", "12", "--payment", "888.49"},
       Results("10000.00", "12.00", "12", "888.49")},
      {"the amount",
       {"--amount", "0", "--rate", "12", "--term", "12", "--payment", "888.49"},
       Results("10000.02", "12.00", "12", "888.49")},
      {"a term in hundredths",
       {"--amount", "100000", "--rate", "8.5", "--payment", "768.91"},
       Results("100000.00", "8.50", "360.01", "768.91")},
      {"all four: the payment again",
       {"--amount", "100000", "--rate", "8.5", "--term", "360", "--payment", "768.91"},
       Results("100000.00", "8.50", "360", "768.91")},
      {"bi-weekly",
       {"--amount", "10000", "--rate", "9", "--term", "60", "--frequency", "Bi-Weekly"},
       Results("10000.00", "9.00", "60", "95.66")},
      {"a rate with a percent sign",
       {"--amount", "10000", "--rate", "12%", "--term", "12"},
       Results("10000.00", "12.00", "12", "888.49")},
      // The term field shows whole months, as leaving it rounds it.
      {"a term typed with a fraction",
       {"--amount", "10000", "--rate", "12", "--term", "11.6"},
       Results("10000.00", "12.00", "12", "888.49")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The error text is compared as well as the status, because a run that succeeds must leave
    // standard error empty.
    const CommandResult r = RunSolveCommand(c.args);
    EXPECT_EQ(r.status, kExitOk);
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(r.out, c.out);
  }
}

TEST_F(SolveCommandTest, TheCalculatorsFailureIsReportedAndNothingPrinted) {
  struct Case {
    Args args;
    const char* err;
  };
  // In the first row the interest for one month is 1% of 10000, or 100, so a payment of 50 would
  // never reduce the loan and no term exists. The other rows leave more than one figure unknown.
  const Case cases[] = {
      {{"--amount", "10000", "--rate", "12", "--term", "0", "--payment", "50"},
       "quarlo: Interest due EXCEEDS monthly payment!\n"},
      {{"--amount", "0", "--rate", "12", "--term", "12", "--payment", "0"},
       "quarlo: You MUST enter values before calculating!\n"},
      {{}, "quarlo: You MUST enter values before calculating!\n"},
      // Two left out: one figure is worked out, never two.
      {{"--amount", "10000", "--rate", "12"}, "quarlo: You MUST enter values before calculating!\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.err);
    const CommandResult r = RunSolveCommand(c.args);
    // A failed calculation has its own status, apart from kExitUsage for a malformed command line,
    // and its message carries no usage text. The empty output shows that the figures that were
    // given are not echoed.
    EXPECT_EQ(r.status, kExitRefused);
    EXPECT_EQ(r.err, c.err);
    EXPECT_EQ(r.out, "");
  }
}

// The calculator starts with the default rate and frequency.
TEST_F(SolveCommandTest, TheRateAndFrequencyLeftOutAreThePreferences) {
  // The rate is stored with blanks around it and must still be read as 9. The assertion stops the
  // test if the file was not written, since the run would then fall back on a rate of 0.
  ASSERT_EQ(WritePreferences(std::string(kPreferencesFileName), "", " 9 ", 5, 0, 1, 1), 0);
  const CommandResult r = RunSolveCommand(Args{"--amount", "10000", "--term", "60"});
  EXPECT_EQ(r.err, "");
  // 95.66 is the bi-weekly payment; at 9% monthly it would be 207.58. This one figure thus shows
  // that both the rate and the frequency came from the file.
  EXPECT_EQ(r.out, Results("10000.00", "9.00", "60", "95.66"));
}

// The user's own preferences count where the current directory has none;
// --no-preferences starts from the built-in 0.00 and monthly anywhere.
TEST_F(SolveCommandTest, TheUsersOwnPreferencesCountAndCanBeLeftOut) {
  // Only the user's own file is written here. The current directory is left without one, because a
  // file there would be used instead.
  std::filesystem::create_directories(PathOf("config/quarlo"));
  ASSERT_EQ(WritePreferences(UserPreferencesPath(), "", "9.00", 5, 0, 1, 1), 0);
  CommandResult r = RunSolveCommand(Args{"--amount", "10000", "--term", "60"});
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(r.out, Results("10000.00", "9.00", "60", "95.66"));

  r = RunSolveCommand(Args{"--amount", "10000", "--term", "60", "--no-preferences"});
  EXPECT_EQ(r.status, kExitRefused);  // a rate of 0 and no payment: nothing to work from
  // With the rate given, the frequency is the one thing still taken from the defaults, so the
  // payment tells whether the user's file was really passed over.
  r = RunSolveCommand(Args{"--amount", "10000", "--rate", "9", "--term", "60", "--no-preferences"});
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(r.out, Results("10000.00", "9.00", "60", "207.58"));  // monthly, not bi-weekly
}

// Mistakes in the options are found before any calculation. They are reported under "quarlo
// solve:", where the calculator's own failures begin with "quarlo:".
TEST_F(SolveCommandTest, BadOptionsExitTwoWithTheUsage) {
  struct Case {
    Args args;
    std::string mistake;
  };
  const Case cases[] = {
      {{"--yes"}, "unrecognized option '--yes'"},
      {{"--amount", "ten"}, "--amount wants a number, not 'ten'"},
      {{"--frequency", "daily"},
       "--frequency 'daily': monthly, quarterly, semi-annual, annual, bi-weekly or semi-monthly"},
      {{"LOAN.qrl"}, "no operands, only options: 'LOAN.qrl'"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mistake);
    const CommandResult r = RunSolveCommand(c.args);
    EXPECT_EQ(r.status, kExitUsage);
    EXPECT_EQ(r.out, "");
    // Standard error is compared whole: the mistake, the usage line and the pointer to --help, in
    // that order and each on its own line. Changing the wording of any of them means changing it
    // here too.
    EXPECT_EQ(r.err, "quarlo solve: " + c.mistake + "\nUsage: " + kSolveUsageLine +
                         "\nTry 'quarlo solve --help' for more information.\n");
  }
}

}  // namespace
}  // namespace quarlo::cli
