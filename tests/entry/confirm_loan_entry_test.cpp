#include "entry/confirm_loan_entry.h"

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

namespace quarlo {

void PrintTo(EntryField control, std::ostream* out) {
  static const char* const names[] = {"Name",     "Amount",  "Rate",           "Term",       "Frequency", "DayPair",
                                      "FirstDue", "Payment", "FixedPrincipal", "FullPayout", "OddDays",   "Funded",
                                      "Method",   "Plan"};
  *out << names[static_cast<int>(control)];
}

namespace {

using Events = std::vector<std::string>;
using Answers = std::vector<BoxAnswer>;
constexpr BoxAnswer kYes = BoxAnswer::Yes;
constexpr BoxAnswer kNo = BoxAnswer::No;

// Answers the questions in the order given and writes down every beep and
// box as "beep" or "TITLE [buttons] text".
class ScriptedMessages : public EntryMessages {
 public:
  // The answers move into a deque because they are used up from the front, one for each question.
  explicit ScriptedMessages(Answers answers) : answers_(answers.begin(), answers.end()) {}

  void Beep() override { events.push_back("beep"); }

  // An [OK] box takes no answer from the script, so tests list answers to questions alone. A
  // question beyond the script fails the test but still gets a No, so the step can run to its end
  // and the recorded events can be compared.
  BoxAnswer MsgBox(std::string_view text, std::string_view title, BoxButtons buttons) override {
    const char* shown = buttons == BoxButtons::Ok      ? "[OK]"
                        : buttons == BoxButtons::YesNo ? "[Yes/No]"
                                                       : "[Yes/No, No default]";
    events.push_back(std::string(title) + " " + shown + " " + std::string(text));
    if (buttons == BoxButtons::Ok) return BoxAnswer::Ok;
    if (answers_.empty()) {
      ADD_FAILURE() << "no answer scripted for " << title;
      return BoxAnswer::No;
    }
    const BoxAnswer answer = answers_.front();
    answers_.pop_front();
    return answer;
  }

  // With `rewrites` set, a field written is an event too: "wrote Term 400".
  void FieldRewritten(EntryField field, std::string_view text) override {
    // Off by default, so most tables can list just beeps and boxes even where the step fills in a
    // payment or a date.
    if (!rewrites) return;
    std::ostringstream name;
    PrintTo(field, &name);
    events.push_back("wrote " + name.str() + " " + std::string(text));
  }

  // An answer left over means that a question the test expected was never put.
  bool AllAnswered() const { return answers_.empty(); }

  Events events;
  bool rewrites = false;

 private:
  std::deque<BoxAnswer> answers_;
};

// Throws on a mistyped date in a test, so the test fails there instead of reading an empty
// optional.
DayNumber D(const char* text) {
  const auto date = ParseDate(text);
  if (!date) throw std::invalid_argument(text);
  return *date;
}

// Must build the same layout as ScriptedMessages::MsgBox, since expected and recorded events are
// compared as whole strings.
std::string Box(const char* title, const char* buttons, const std::string& text) {
  return std::string(title) + " " + buttons + " " + text;
}

const std::string kMaxTerm = Box("ERROR", "[OK]", "Maximum term is 360 months!");
const std::string kConflictingOptions = Box("CONFLICTING OPTIONS", "[OK]",
                                            "Bi-weekly and Semi-monthly payment schedules REQUIRE\r\n"
                                            "that interest by calculated using exact number of\r\n"
                                            "days. (Enter 'Loan funded' date also.)");
const std::string kNotWeekday =
    Box("CONFIRM DATE", "[Yes/No, No default]", "The date of the 1st payment is not a weekday.\r\nIs this okay?");
const std::string kBadFundedDate = Box("ERROR", "[OK]", "Please use format 'MM/DD/YY[YY]'");
const std::string kNoAmount = Box("ERROR", "[OK]", "Loan Amount MUST contain a value!");
const std::string kPaymentTooLow = Box("PAYMENT TOO LOW", "[Yes/No, No default]",
                                       "Accrued interest due exeeds payment amount!\r\n\r\n"
                                       "Do you want a 'negative' amortization?");
const std::string kNoRate = Box("ERROR", "[OK]", "Interest Rate MUST contain a value!");
const std::string kNoTerm = Box("ERROR", "[OK]",
                                "  Term MUST contain a value except\r\n"
                                "when using `Fixed Principal Payments'");
const std::string kNoTermNorPayment = Box("ERROR", "[OK]", "Either Term OR Periodic Payment\r\nMUST contain a value!");

// The normal date is fixed in the text, so this fits only monthly loans confirmed on the fixture's
// today, 02/06/1996.
std::string NoOddDaysWarning(const char* entered) {
  return Box("W A R N I N G", "[Yes/No, No default]",
             std::string("1st payment date is entered as ") + entered +
                 ", with NO odd days.\r\n"
                 "       (Normal 1st payment date would be 03/06/1996)\r\n"
                 "                   IS THIS CORRECT?");
}

// The pair name is the caption with its doubled ampersand, "1st && 16th", and appears in the box
// text just so.
std::string DateConflict(const char* entered, const char* pairName) {
  return Box("PAYMENT DATE CONFLICT", "[Yes/No]",
             std::string("1st payment date entered (") + entered +
                 ") does\r\n"
                 "not match either of the payment due dates you selected\r\n(" +
                 pairName +
                 "). Do you want me to correct the 1st\r\n"
                 "payment date?");
}

// Today is Tuesday 6 February 1996: the normal first due date is 6 March
// monthly, 6 May quarterly. The entry starts as a loan that passes every
// check without a question.
class ConfirmLoanEntryTest : public ::testing::Test {
 protected:
  // The override outlives a single call, so TearDown has to lift it or later tests in the same
  // program would run on this date.
  void SetUp() override { SetTodayOverride(D("02/06/1996")); }
  void TearDown() override { SetTodayOverride(std::nullopt); }

  // The payment of 0.00 asks the step to derive one. A month's interest is 10000 * 12% / 12 = 100,
  // which is why the tables below use a payment of 50.00 as too low. Frequency, method and fixed
  // principal keep the defaults of LoanEntry.
  static LoanEntry PlainLoan() {
    LoanEntry entry;
    entry.name = "FIRST LENDING";
    entry.amount = "10000.00";
    entry.rate = "12.00";
    entry.term = "12";
    entry.firstDue = "03/06/1996";
    entry.payment = "0.00";
    entry.oddDays = "0";
    entry.funded = "02/06/1996";
    return entry;
  }

  // Frequency 6 is semi-monthly and method 1 is exact days. The two go together: with 30 day
  // months the step would stop at the conflicting options box.
  static LoanEntry SemiMonthlyLoan(const char* firstDue, const char* funded) {
    LoanEntry entry = PlainLoan();
    entry.frequency = 6;
    entry.method = 1;
    entry.term = "12";
    entry.firstDue = firstDue;
    entry.funded = funded;
    return entry;
  }

  // The script is local to the call, so its events are copied to the fixture before it goes. Each
  // call replaces the events of the one before, while terms, walk and dueDays keep what the step
  // left in them.
  LoanEntryOutcome Confirm(const LoanEntry& entry, Answers answers = {}, bool rewrites = false) {
    ScriptedMessages messages(std::move(answers));
    messages.rewrites = rewrites;
    LoanEntryOutcome outcome = ConfirmLoanEntry(entry, terms, walk, dueDays, messages);
    events = messages.events;
    EXPECT_TRUE(messages.AllAnswered()) << "questions scripted but never asked";
    return outcome;
  }

  // Passed by reference to every Confirm, so a test can prepare them beforehand and inspect them
  // afterwards.
  LoanTerms terms;
  DueDateWalk walk;
  SemiMonthlyDueDays dueDays;
  Events events;
};

TEST_F(ConfirmLoanEntryTest, ChecksRunInTheirOrder) {
  struct Case {
    const char* what;
    std::function<void(LoanEntry&)> change;
    Answers answers;
    Events expected;
    EntryField focus;
    bool complete;
  };
  using C = EntryField;
  const Case cases[] = {
      {"a plain loan asks nothing", [](LoanEntry&) {}, {}, {}, C::Name, true},
      {"the maximum term comes before everything else",
       [](LoanEntry& e) {
         e.term = "361";
         e.amount = "0.00";
         e.frequency = 5;
       },
       {},
       {"beep", kMaxTerm},
       C::Term,
       false},
      {"bi-weekly with 30 day months before the amount",
       [](LoanEntry& e) {
         e.frequency = 5;
         e.amount = "0.00";
       },
       {},
       {"beep", kConflictingOptions},
       C::Method,
       false},
      {"semi-monthly with 30 day months",
       [](LoanEntry& e) { e.frequency = 6; },
       {},
       {"beep", kConflictingOptions},
       C::Method,
       false},
      {"a Saturday is asked about before the amount, with no bell",
       [](LoanEntry& e) {
         e.firstDue = "03/09/1996";
         e.oddDays = "3";
         e.amount = "0.00";
       },
       {kYes},
       {kNotWeekday, "beep", kNoAmount},
       C::Amount,
       false},
      {"No to the Saturday stops there",
       [](LoanEntry& e) { e.firstDue = "03/09/1996"; },
       {kNo},
       {kNotWeekday},
       C::FirstDue,
       false},
      {"any answer but Yes to the Saturday stops",
       [](LoanEntry& e) { e.firstDue = "03/09/1996"; },
       {BoxAnswer::Cancel},
       {kNotWeekday},
       C::FirstDue,
       false},
      {"semi-monthly payments may fall on a Saturday",
       [](LoanEntry& e) { e = SemiMonthlyLoan("03/16/1996", "02/06/1996"); },
       {},
       {},
       C::Name,
       true},
      {"a funded date that is no date, with exact days",
       [](LoanEntry& e) {
         e.method = 1;
         e.funded = "";
         e.amount = "0.00";
       },
       {},
       {"beep", kBadFundedDate},
       C::Funded,
       false},
      {"the funded date is not read with 30 day months",
       [](LoanEntry& e) { e.funded = "02/30/1996"; },
       {},
       {},
       C::Name,
       true},
      {"an amount of 0", [](LoanEntry& e) { e.amount = "0.00"; }, {}, {"beep", kNoAmount}, C::Amount, false},
      {"an amount that reads 0", [](LoanEntry& e) { e.amount = "$10,000"; }, {}, {"beep", kNoAmount}, C::Amount, false},
      {"with a rate of 0 no payment is too low",
       [](LoanEntry& e) {
         e.payment = "50.00";
         e.rate = "0";
       },
       {},
       {"beep", kNoRate},
       C::Rate,
       false},
      {"a payment below the interest, declined",
       [](LoanEntry& e) { e.payment = "50.00"; },
       {kNo},
       {"beep", kPaymentTooLow},
       C::Payment,
       false},
      {"negative amortization accepted goes on to the schedule",
       [](LoanEntry& e) { e.payment = "50.00"; },
       {kYes},
       {"beep", kPaymentTooLow},
       C::Name,
       true},
      {"negative amortization is asked before the odd days warning",
       [](LoanEntry& e) {
         e.payment = "50.00";
         e.firstDue = "03/07/1996";
       },
       {kYes, kNo},
       {"beep", kPaymentTooLow, "beep", NoOddDaysWarning("03/07/1996")},
       C::FirstDue,
       false},
      {"a rate of 0", [](LoanEntry& e) { e.rate = "0.00"; }, {}, {"beep", kNoRate}, C::Rate, false},
      {"a term of 0 without fixed principal",
       [](LoanEntry& e) {
         e.term = "";
         e.payment = "500.00";
       },
       {},
       {"beep", kNoTerm},
       C::Term,
       false},
      {"neither term nor payment",
       [](LoanEntry& e) {
         e.term = "";
         e.fixedPrincipal = 1;
       },
       {},
       {"beep", kNoTermNorPayment},
       C::Payment,
       false},
      // No loan would be left to schedule: the term stays 0.
      {"a negative fixed principal with no term",
       [](LoanEntry& e) {
         e.term = "";
         e.fixedPrincipal = 1;
         e.payment = "-50.00";
       },
       {},
       {"beep", kNoTermNorPayment},
       C::Payment,
       false},
      {"a fixed principal too large to take any time",
       [](LoanEntry& e) {
         e.term = "";
         e.fixedPrincipal = 1;
         e.payment = "2000001.00";
       },
       {},
       {"beep", kNoTermNorPayment},
       C::Payment,
       false},
      {"a first due date off the normal one with no odd days",
       [](LoanEntry& e) { e.firstDue = "03/07/1996"; },
       {kNo},
       {"beep", NoOddDaysWarning("03/07/1996")},
       C::FirstDue,
       false},
      {"the odd days warning accepted",
       [](LoanEntry& e) { e.firstDue = "03/07/1996"; },
       {kYes},
       {"beep", NoOddDaysWarning("03/07/1996")},
       C::Name,
       true},
      {"only a plain No to the odd days warning stops",
       [](LoanEntry& e) { e.firstDue = "03/07/1996"; },
       {BoxAnswer::Cancel},
       {"beep", NoOddDaysWarning("03/07/1996")},
       C::Name,
       true},
      {"odd days explain a later first due date",
       [](LoanEntry& e) {
         e.firstDue = "03/07/1996";
         e.oddDays = "1";
       },
       {},
       {},
       C::Name,
       true},
      {"the normal first due date typed another way is no different",
       [](LoanEntry& e) { e.firstDue = " 3/6/1996"; },
       {},
       {},
       C::Name,
       true},
      {"exact days never warn about odd days",
       [](LoanEntry& e) {
         e.method = 1;
         e.firstDue = "03/07/1996";
       },
       {},
       {},
       C::Name,
       true},
      {"a semi-monthly date off the pair, not corrected",
       [](LoanEntry& e) { e = SemiMonthlyLoan("03/12/1996", "02/06/1996"); },
       {kNo},
       {DateConflict("03/12/1996", "1st & 16th")},
       C::FirstDue,
       false},
      {"a level payment the formula cannot give",
       [](LoanEntry& e) { e.rate = "-12"; },
       {},
       {"beep", Box("ERROR", "[OK]", "Illegal function call")},
       C::Payment,
       false},
      {"a derived term too large to hold",
       [](LoanEntry& e) {
         e.amount = "1E+300";
         e.term = "0";
         e.payment = "1E-300";
         e.fixedPrincipal = 1;
       },
       {kYes},
       {"beep", kPaymentTooLow, "beep", Box("ERROR", "[OK]", "Overflow")},
       C::Term,
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    terms = LoanTerms();
    walk = DueDateWalk();
    dueDays = SemiMonthlyDueDays();
    LoanEntry entry = PlainLoan();
    c.change(entry);
    const LoanEntryOutcome outcome = Confirm(entry, c.answers);
    EXPECT_EQ(events, c.expected);
    EXPECT_EQ(outcome.focus, c.focus);
    EXPECT_EQ(outcome.complete, c.complete);
    if (outcome.complete) {
      EXPECT_EQ(FindBrokenInvariant(terms), std::nullopt);
    }
  }
}

// An empty optional in the table means the step must not rewrite that field. The shown text and
// the stored value are checked apart, because the field shows whole months while the terms keep
// the fraction.
TEST_F(ConfirmLoanEntryTest, DerivesTheTermOrThePaymentLeftAtZero) {
  struct Case {
    const char* amount;
    const char* rate;
    const char* term;
    const char* payment;
    int optFreq;
    int chkFix;
    const char* firstDue;  // the normal one, so nothing is asked
    std::optional<std::string> termShown, paymentShown;
    float termMonths;
    double paymentValue, fixedPrincipalAmount;
  };
  // The level payment on 10000 at 1% a month over 12 months is 888.49. With fixed principal, 12
  // months quarterly are 4 payments, so 1200 / 4 = 300. The other way round, 1000 / 30 gives 33.33
  // payments: 33.33 months if monthly, shown as 33, and 33.33 * 3 = 99.99 if quarterly, shown as
  // 100.
  const Case cases[] = {
      {"10000.00", "12.00", "12", "0.00", 1, 0, "03/06/1996", {}, "888.49", 12, 888.49, 0},
      {"1200.00", "10.00", "12", "0.00", 2, 1, "05/06/1996", {}, "300.00", 12, 300, 300},
      {"1000.00", "12.00", "", "30.00", 1, 1, "03/06/1996", "33", {}, 33.33f, 30, 30},
      {"1000.00", "12.00", "0", "30.00", 2, 1, "05/06/1996", "100", {}, 99.99f, 30, 30},
      // A payment the user typed is used as typed, not rounded to cents.
      {"10000.00", "12.00", "12", "900.005", 1, 0, "03/06/1996", {}, {}, 12, 900.005, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.amount) + " " + c.payment);
    LoanEntry entry = PlainLoan();
    entry.amount = c.amount;
    entry.rate = c.rate;
    entry.term = c.term;
    entry.payment = c.payment;
    entry.frequency = c.optFreq;
    entry.fixedPrincipal = c.chkFix;
    entry.firstDue = c.firstDue;
    const LoanEntryOutcome outcome = Confirm(entry);
    EXPECT_EQ(events, Events{});
    ASSERT_TRUE(outcome.complete);
    EXPECT_EQ(outcome.term, c.termShown);
    EXPECT_EQ(outcome.payment, c.paymentShown);
    // The date typed is already the normal one, so it is not written back.
    EXPECT_EQ(outcome.firstDue, std::nullopt);
    EXPECT_EQ(terms.termMonths, c.termMonths);
    EXPECT_EQ(terms.payment, c.paymentValue);
    EXPECT_EQ(terms.fixedPrincipalAmount, c.fixedPrincipalAmount);
    EXPECT_EQ(FindBrokenInvariant(terms), std::nullopt);
  }
}

TEST_F(ConfirmLoanEntryTest, ADerivedTermPast360StartsAgainFromTheTop) {
  // 100000 at 250 a month is 400 months: the field shows it and the second
  // reading ends at the maximum, before the questions of the first reading
  // come round again.
  LoanEntry entry = PlainLoan();
  // A month's interest is 1000 against a payment of 250, and 9 March is a Saturday: these are the
  // two questions of the first reading. The three odd days keep the date itself from being a
  // third.
  entry.amount = "100000.00";
  entry.term = "0";
  entry.payment = "250.00";
  entry.fixedPrincipal = 1;
  entry.firstDue = "03/09/1996";
  entry.oddDays = "3";
  // Two answers are enough only because the second reading stops at the maximum term. Asking the
  // Saturday question again would run past the script and fail.
  LoanEntryOutcome outcome = Confirm(entry, {kYes, kYes});
  EXPECT_EQ(events, (Events{kNotWeekday, "beep", kPaymentTooLow, "beep", kMaxTerm}));
  EXPECT_FALSE(outcome.complete);
  EXPECT_EQ(outcome.focus, EntryField::Term);
  EXPECT_EQ(outcome.term, "400");

  // 360.3 payments show as 360, which the second reading takes as the term.
  entry = PlainLoan();
  // 36030 / 100 = 360.3 payments. Interest at 1% a year is about 30 a month, well under the
  // payment, so no question is asked.
  entry.amount = "36030.00";
  entry.rate = "1.00";
  entry.term = "";
  entry.payment = "100.00";
  entry.fixedPrincipal = 1;
  outcome = Confirm(entry);
  EXPECT_EQ(events, Events{});
  ASSERT_TRUE(outcome.complete);
  EXPECT_EQ(outcome.term, "360");
  // Exactly 360 and not 360.3: the fraction is lost because the second reading takes the term from
  // the rewritten field.
  EXPECT_EQ(terms.termMonths, 360);
  EXPECT_EQ(terms.payment, 100);
}

// Each field the step writes is reported the moment it is written, before
// the box that follows, so that a screen can show it under that box; the
// outcome keeps the last text of each.
TEST_F(ConfirmLoanEntryTest, EachRewriteIsReportedBeforeTheNextBox) {
  LoanEntry pastMaximum = PlainLoan();
  pastMaximum.amount = "1000.00";
  pastMaximum.rate = "1.00";
  pastMaximum.term = "0";
  pastMaximum.payment = "2.00";
  pastMaximum.fixedPrincipal = 1;
  LoanEntryOutcome outcome = Confirm(pastMaximum, {}, true);
  EXPECT_EQ(events, (Events{"wrote Term 500", "beep", kMaxTerm}));
  EXPECT_EQ(outcome.term, "500");

  // The pair applied for a first due date left blank, the date filled in,
  // then corrected onto the pair after the question, before the error.
  dueDays = SemiMonthlyDueDays();
  LoanEntry corrected = SemiMonthlyLoan("03/10/1996", "02/06/1996");
  corrected.term = "0";
  corrected.fixedPrincipal = 1;
  outcome = Confirm(corrected, {kYes}, true);
  EXPECT_EQ(events, (Events{"wrote DayPair 1st && 16th", DateConflict("03/10/1996", "1st & 16th"),
                            "wrote FirstDue 03/01/1996", "beep", kNoTermNorPayment}));
  EXPECT_EQ(outcome.firstDue, "03/01/1996");

  LoanEntry blank = PlainLoan();
  blank.firstDue = "";
  blank.amount = "0";
  outcome = Confirm(blank, {}, true);
  EXPECT_EQ(events, (Events{"wrote FirstDue 03/06/1996", "beep", kNoAmount}));

  outcome = Confirm(PlainLoan(), {}, true);
  EXPECT_EQ(events, (Events{"wrote Payment 888.49"}));
  EXPECT_EQ(outcome.payment, "888.49");
}

// Each date typed is off its pair and the answer is Yes. The corrected date must reach the
// outcome, the terms and the walk alike, and lastHalf must say which day of the pair it is: 1 for
// the first, 2 for the second.
TEST_F(ConfirmLoanEntryTest, SemiMonthlyFirstDueDateIsCorrectedToThePair) {
  struct Case {
    const char* typed;
    const char* funded;
    int pairIndex;
    const char* corrected;
    int lastHalf;
  };
  const Case cases[] = {
      // More than 2 days after funding: back to the first day of its month.
      {"03/10/1996", "02/25/1996", 1, "03/01/1996", 1},
      // Close to funding: on to the second day.
      {"03/10/1996", "03/09/1996", 1, "03/16/1996", 2},
      // The first day of the month lies before funding: the second day.
      {"03/20/1996", "03/05/1996", 1, "03/16/1996", 2},
      // Both days of the month lie before funding: the next month's first.
      {"03/21/1996", "03/20/1996", 1, "04/01/1996", 1},
      // Not a payment on the very day of funding either.
      {"03/20/1996", "03/01/1996", 1, "03/16/1996", 2},
      // The 30th of the fourth pair in February is its last day.
      {"02/20/1997", "02/19/1997", 4, "02/28/1997", 2},
      {"02/20/1996", "02/19/1996", 4, "02/29/1996", 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.typed) + " funded " + c.funded);
    // The pair is applied anew for each row and lastHalf cleared, so the half checked below is the
    // one this step set.
    ApplyDayPair(dueDays, c.pairIndex);
    dueDays.lastHalf = 0;
    const LoanEntryOutcome outcome = Confirm(SemiMonthlyLoan(c.typed, c.funded), {kYes});
    // Pairs count from 1, the names from 0.
    EXPECT_EQ(events, Events{DateConflict(c.typed, kDayPairNames[c.pairIndex - 1].data())});
    ASSERT_TRUE(outcome.complete);
    EXPECT_EQ(outcome.firstDue, c.corrected);
    EXPECT_EQ(terms.firstDueDate, D(c.corrected));
    EXPECT_EQ(terms.firstDueMonth, MonthOf(D(c.corrected)));
    EXPECT_EQ(walk.serial, D(c.corrected));
    EXPECT_EQ(dueDays.lastHalf, c.lastHalf);
    EXPECT_EQ(terms.dueDays.lastHalf, c.lastHalf);
    // The nominal due day stays the day that was typed, and the loan is
    // still complete: its schedule can be shown.
    EXPECT_EQ(terms.nominalDueDay, DayOf(D(c.typed)));
    EXPECT_EQ(FindBrokenInvariant(terms), std::nullopt);
  }
}

TEST_F(ConfirmLoanEntryTest, FebruarysLastDayIsTheFourthPairsSecondDay) {
  struct Case {
    const char* firstDue;
    int lastHalf;
  };
  const Case cases[] = {{"02/28/1997", 2}, {"02/29/1996", 2}, {"02/15/1997", 1}, {"03/30/1996", 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.firstDue);
    ApplyDayPair(dueDays, 4);
    const LoanEntryOutcome outcome = Confirm(SemiMonthlyLoan(c.firstDue, "02/01/1996"));
    EXPECT_EQ(events, Events{});
    EXPECT_TRUE(outcome.complete);
    EXPECT_EQ(dueDays.lastHalf, c.lastHalf);
    EXPECT_EQ(FindBrokenInvariant(terms), std::nullopt);
  }
  // In a leap year the 28th is not the last day of February.
  Confirm(SemiMonthlyLoan("02/28/1996", "02/01/1996"), {kNo});
  EXPECT_EQ(events, Events{DateConflict("02/28/1996", "15th & 30th")});
}

// Text that cannot be read as a date is treated like a blank field: the step proposes a date
// without a message. The rows include a one-digit year, a month of 13 and a date with no year.
TEST_F(ConfirmLoanEntryTest, AFirstDueDateThatIsNoDateIsFilledIn) {
  for (const char* text : {"", "   ", "mm/dd/yyyy", "13/45/1996", "1/5/9", "03/06"}) {
    SCOPED_TRACE(text);
    LoanEntry entry = PlainLoan();
    entry.firstDue = text;
    const LoanEntryOutcome outcome = Confirm(entry);
    EXPECT_EQ(events, Events{});
    ASSERT_TRUE(outcome.complete);
    EXPECT_EQ(outcome.firstDue, "03/06/1996");
    EXPECT_EQ(terms.firstDueDate, D("03/06/1996"));
    EXPECT_EQ(walk.serial, D("03/06/1996"));
  }

  // Semi-monthly: the date the window proposes from the funded date, the
  // pair's first day more than six days after it, so the pair check has
  // nothing to say; a pair never chosen is applied for the label.
  dueDays = SemiMonthlyDueDays();
  // Index 0 means no pair chosen; the step is expected to turn it into pair 1 and report its
  // caption.
  dueDays.pairIndex = 0;
  LoanEntryOutcome outcome = Confirm(SemiMonthlyLoan("", "02/10/1996"));
  EXPECT_EQ(events, Events{});
  ASSERT_TRUE(outcome.complete);
  EXPECT_EQ(outcome.firstDue, "03/01/1996");
  EXPECT_EQ(outcome.dayPairCaption, "1st && 16th");
  EXPECT_EQ(dueDays.pairIndex, 1);
  EXPECT_EQ(dueDays.lastHalf, 1);

  // After a first half the proposal stays in the funded month: February's
  // last day for the fourth pair, which the check takes as its 30th.
  ApplyDayPair(dueDays, 4);
  // With the first half last used, the second day comes next: 28 February 1997 for the fourth
  // pair, 18 days after funding.
  dueDays.lastHalf = 1;
  outcome = Confirm(SemiMonthlyLoan("", "02/10/1997"));
  EXPECT_EQ(events, Events{});
  ASSERT_TRUE(outcome.complete);
  EXPECT_EQ(outcome.firstDue, "02/28/1997");
  // The pair was applied beforehand, so its caption needs no rewrite.
  EXPECT_EQ(outcome.dayPairCaption, std::nullopt);
  EXPECT_EQ(dueDays.lastHalf, 2);
  EXPECT_EQ(FindBrokenInvariant(terms), std::nullopt);
}

// A typed rate of 1 or more is a percentage, so "1" is 0.01 a year; the ones below 1 here are
// fractions, so "0.5" is 50%. The heading repeats a percentage as typed and shows a fraction as a
// percentage with two decimals, "0.09" as "9.00".
TEST_F(ConfirmLoanEntryTest, TheHeadingShowsTheRateCharged) {
  struct Case {
    const char* typed;
    double annualRate;
    const char* rateText;
  };
  const Case cases[] = {
      {"8.50", 0.085, "8.50"}, {"1", 0.01, "1"}, {"0.5", 0.5, "50.00"}, {"0.75", 0.75, "75.00"}, {"0.09", 0.09, "9.00"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    // A stale text, so a step that forgot to set the heading would show up.
    terms.rateText = "12.00";  // from an earlier Okay
    LoanEntry entry = PlainLoan();
    entry.rate = c.typed;
    entry.payment = "5000.00";  // the rate of the fractions would want more than a level payment
    EXPECT_TRUE(Confirm(entry).complete);
    EXPECT_DOUBLE_EQ(terms.annualRate, c.annualRate);
    EXPECT_EQ(terms.rateText, c.rateText);
  }
}

TEST_F(ConfirmLoanEntryTest, TheWalkKeepsTheTypedFirstDueDate) {
  // The step works out the normal first due date on the shared walk; a step
  // that stops afterwards must not leave that date where the window will
  // write it over the user's.
  LoanEntry entry = PlainLoan();
  // 12 March is off the normal 6 March, so a walk left on the normal date can be told from one put
  // back. The zero amount stops the step after that date was worked out.
  entry.firstDue = "03/12/1996";
  entry.amount = "0";
  walk.serial = D("03/12/1996");
  walk.nominalDay = 12;
  Confirm(entry);
  EXPECT_EQ(events, (Events{"beep", kNoAmount}));
  EXPECT_EQ(walk.serial, D("03/12/1996"));
  // The nominal day is today's, as Clear expects it after an Okay.
  EXPECT_EQ(walk.nominalDay, 6);
}

// From 15 December 2078 the normal first due date would be 15 January 2079, and a second payment
// after 20 December also falls in 2079. Both lie past the last date the calendar holds, which must
// end in a box with the focus on the first due date, not in an exception leaving the step.
TEST_F(ConfirmLoanEntryTest, TheEndOfTheCalendarIsAMessageNotACrash) {
  SetTodayOverride(D("12/15/2078"));
  LoanEntry entry = PlainLoan();
  entry.firstDue = "12/20/2078";
  entry.funded = "12/15/2078";
  const LoanEntryOutcome outcome = Confirm(entry);
  EXPECT_EQ(events, (Events{"beep", Box("ERROR", "[OK]",
                                        "A due date falls after 12/31/2078, past the end of "
                                        "the calendar")}));
  EXPECT_FALSE(outcome.complete);
  EXPECT_EQ(outcome.focus, EntryField::FirstDue);
}

// The published seasonal loan: 75,000.00 at 8.75% for 48 months from
// 03/15, no payments in July and August: 40 payments of 2,232.10.
TEST_F(ConfirmLoanEntryTest, APaymentLeftAtZeroIsWorkedOutForThePlan) {
  LoanEntry entry = PlainLoan();
  entry.amount = "75000.00";
  entry.rate = "8.75";
  entry.term = "48";
  entry.firstDue = "03/15/1996";
  entry.plan.skipMonths = (1 << 6) | (1 << 7);
  const LoanEntryOutcome outcome = Confirm(entry, {kYes});  // the date is not the normal one
  EXPECT_EQ(events, (Events{"beep", NoOddDaysWarning("03/15/1996")}));
  ASSERT_TRUE(outcome.complete);
  EXPECT_EQ(outcome.payment, "2232.10");
  EXPECT_EQ(terms.payment, 2232.10);
  EXPECT_EQ(terms.plan, entry.plan);
  EXPECT_EQ(outcome.planPart, std::nullopt);

  // A plan that does not shape the payment leaves the one of the term.
  entry = PlainLoan();
  entry.plan.balloonPayment = 6;
  ASSERT_TRUE(Confirm(entry).complete);
  EXPECT_EQ(terms.payment, 888.49);
  // And without a plan the record carries none.
  ASSERT_TRUE(Confirm(PlainLoan()).complete);
  EXPECT_EQ(terms.plan, PaymentPlan{});
}

// A plan the loan cannot meet stops the step with a box like the other
// checks, once the term and the first due date are settled.
TEST_F(ConfirmLoanEntryTest, APlanTheLoanCannotMeetStopsTheStep) {
  struct Case {
    const char* what;
    std::function<void(LoanEntry&)> change;
    Events expected;
    EntryField focus;
    std::optional<PlanPart> part;
  };
  const Case cases[] = {
      {"every month skipped", [](LoanEntry& e) { e.plan.skipMonths = kEveryMonth; },
       Events{"beep", Box("ERROR", "[OK]", "A payment plan cannot skip every month!")}, EntryField::Plan,
       PlanPart::SkipMonths},
      {"a balloon after the twelfth payment", [](LoanEntry& e) { e.plan.balloonPayment = 13; },
       Events{"beep", Box("ERROR", "[OK]",
                          "The balloon is planned with payment 13,\r\nafter the loan's last payment (payment 12)!")},
       EntryField::Plan, PlanPart::BalloonAfter},
      {"counted on the term derived for a fixed principal: 1,200.00 at 300.00 is 4 payments",
       [](LoanEntry& e) {
         e.amount = "1200.00";
         e.term = "0";
         e.payment = "300.00";
         e.fixedPrincipal = 1;
         e.plan.extra = {5, 100};
       },
       Events{"beep", Box("ERROR", "[OK]",
                          "Extra principal is planned with payment 5,\r\nafter the loan's last payment (payment 4)!")},
       EntryField::Plan, PlanPart::Extra},
      {"without a term or a payment that is what the step says",
       [](LoanEntry& e) {
         e.term = "0";
         e.fixedPrincipal = 1;
         e.plan.balloonPayment = 2;
       },
       Events{"beep", kNoTermNorPayment}, EntryField::Payment, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    LoanEntry entry = PlainLoan();
    c.change(entry);
    const LoanEntryOutcome outcome = Confirm(entry);
    EXPECT_EQ(events, c.expected);
    EXPECT_FALSE(outcome.complete);
    EXPECT_EQ(outcome.focus, c.focus);
    EXPECT_EQ(outcome.planPart, c.part);
  }
}

// Extra principal refused for its amount sends the user to the amount, not
// to the payment number.
TEST_F(ConfirmLoanEntryTest, ARefusalOfAnAmountNamesTheAmount) {
  LoanEntry entry = PlainLoan();
  entry.plan.extraFrom = {3, 20000};
  LoanEntryOutcome outcome = Confirm(entry);
  EXPECT_EQ(outcome.planPart, PlanPart::ExtraFrom);
  EXPECT_TRUE(outcome.planAmount);
  entry.plan.extraFrom = {13, 100};
  outcome = Confirm(entry);
  EXPECT_EQ(outcome.planPart, PlanPart::ExtraFrom);
  EXPECT_FALSE(outcome.planAmount);
}

// A term worked out from a fixed principal counts the payments it takes:
// the months a plan skips lengthen it, so that every payment pays its
// fixed part and the loan is paid when they are made.
TEST_F(ConfirmLoanEntryTest, ATermWorkedOutForAFixedPrincipalHoldsItsPaymentsPastTheMonthsSkipped) {
  struct Case {
    const char* what;
    const char* amount;
    const char* payment;
    std::uint16_t skipMonths;
    const char* term;  // as the field is rewritten
    float termMonths;
  };
  const Case cases[] = {
      // March 1996 on: July and August fall in the first twelve payments.
      {"twelve payments of 1,000.00 skip July and August: 14 months", "12000.00", "1000.00", (1 << 6) | (1 << 7), "14",
       14},
      // 33.33 payments: 33 whole ones past two summers, and a third of a period.
      {"a fraction of a payment stays at the end", "10000.00", "300.00", (1 << 6) | (1 << 7), "39", 39.33f},
      {"no month skipped among them: the term of the payments", "3000.00", "1000.00", 1 << 11, "3", 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    LoanEntry entry = PlainLoan();
    entry.amount = c.amount;
    entry.term = "0";
    entry.payment = c.payment;
    entry.fixedPrincipal = 1;
    entry.plan.skipMonths = c.skipMonths;
    const LoanEntryOutcome outcome = Confirm(entry);
    ASSERT_TRUE(outcome.complete);
    EXPECT_EQ(outcome.term, c.term);
    EXPECT_FLOAT_EQ(terms.termMonths, c.termMonths);
  }
  // Past 360 months the term is refused as a typed one is.
  LoanEntry entry = PlainLoan();
  entry.amount = "358000.00";
  entry.rate = "1.00";
  entry.term = "0";
  entry.payment = "1000.00";
  entry.fixedPrincipal = 1;
  entry.plan.skipMonths = 1 << 6;
  const LoanEntryOutcome outcome = Confirm(entry);
  EXPECT_FALSE(outcome.complete);
  EXPECT_EQ(outcome.focus, EntryField::Term);
  EXPECT_EQ(events, (Events{"beep", Box("ERROR", "[OK]", "Maximum term is 360 months!")}));
}

}  // namespace
}  // namespace quarlo
