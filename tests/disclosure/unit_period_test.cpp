// Unit periods: the due dates of a series, the count of whole periods and
// the fraction from an advance to a payment, the unit period of a stream
// and whether it is regular.
#include "disclosure/unit_period.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "disclosure/payment_series.h"

namespace quarlo {
namespace {

// Checks the calendar arithmetic behind unit periods against tables of hand-worked dates. Text
// dates become day numbers through D, which dereferences the parse result directly, so its
// argument must be a date that parses. The first tests step forward from a first due date and back
// from a payment to an advance. The later ones take lines of payments and the funding date, derive
// the unit period, and feed that period into the regular or irregular decision. The tables are
// independent rows, and a failed comparison prints the row's dates or title.
DayNumber D(const char* text) { return *ParseDate(text); }

// A day clipped by a short month comes back afterwards: 01/31 gives 02/29 and then 03/31. Stepping
// from the previous date instead would give 03/29, so the expected dates depend on the first date
// and the index. Week-based units count days: 12/29/1995 plus 14 is 01/12/1996.
TEST(UnitPeriod, WalksASeriesOnItsFirstDatesDays) {
  const struct {
    const char* first;
    UnitPeriod unit;
    std::vector<std::string> dates;
  } cases[] = {
      {"01/31/1996", UnitPeriod::Monthly, {"01/31/1996", "02/29/1996", "03/31/1996", "04/30/1996"}},
      {"11/30/1995", UnitPeriod::Quarterly, {"11/30/1995", "02/29/1996", "05/30/1996", "08/30/1996"}},
      {"03/01/1978", UnitPeriod::SemiMonthly, {"03/01/1978", "03/16/1978", "04/01/1978", "04/16/1978"}},
      // From the second day of its pair, and February's last day for a 30th.
      {"01/30/1995", UnitPeriod::SemiMonthly, {"01/30/1995", "02/15/1995", "02/28/1995", "03/15/1995"}},
      {"01/31/1995", UnitPeriod::SemiMonthly, {"01/31/1995", "02/16/1995", "02/28/1995", "03/16/1995"}},
      {"12/29/1995", UnitPeriod::BiWeekly, {"12/29/1995", "01/12/1996", "01/26/1996", "02/09/1996"}},
      {"12/29/1995", UnitPeriod::FourWeekly, {"12/29/1995", "01/26/1996", "02/23/1996", "03/22/1996"}},
      {"10/31/1995", UnitPeriod::BiMonthly, {"10/31/1995", "12/31/1995", "02/29/1996", "04/30/1996"}},
      {"02/29/1996", UnitPeriod::Annual, {"02/29/1996", "02/28/1997", "02/28/1998", "02/28/1999"}},
  };
  for (const auto& c : cases) {
    std::vector<std::string> dates;
    // Index 0 is the first due date itself, so four dates take only three steps.
    for (int k = 0; k < 4; ++k) dates.push_back(FormatDate(NthDueDate(D(c.first), c.unit, k)));
    EXPECT_EQ(dates, c.dates) << c.first << " " << LookupUnitPeriod(c.unit).name;
  }
  EXPECT_THROW(NthDueDate(D("12/01/2078"), UnitPeriod::Monthly, 1), CalendarError);
  // Five weeks from 12/01/2078 is 01/05/2079, past the calendar's end on 12/31/2078; four weeks
  // would still fit, on 12/29/2078.
  EXPECT_THROW(NthDueDate(D("12/01/2078"), UnitPeriod::Weekly, 5), CalendarError);
}

// Periods are stepped back from the payment while they do not pass the advance, and what is left
// is the fraction. From 04/16/1978 three half-months lead back to 03/01, and 02/23 lies 6 days
// before that: 3 and 6/15. The fraction can reach 1 without becoming a period: 03/31/1996 less a
// month is 02/29, before the advance of 03/01, so the result is 0 and 30/30.
TEST(UnitPeriod, CountsWholePeriodsBackFromThePayment) {
  const struct {
    const char* advance;
    const char* payment;
    UnitPeriod unit;
    int whole;
    // In the annual row with 6 over 12 this holds months, because whole months remain after the
    // year is taken off.
    int days;     // of the fraction's numerator
    int perUnit;  // and its denominator
  } cases[] = {
      // Appendix J's own counts: February 10 to March 1 is 19 days.
      {"02/10/1978", "04/01/1978", UnitPeriod::Monthly, 1, 19, 30},
      {"01/10/1978", "02/10/1978", UnitPeriod::Monthly, 1, 0, 30},
      {"02/23/1978", "03/01/1978", UnitPeriod::SemiMonthly, 0, 6, 15},
      {"02/23/1978", "04/16/1978", UnitPeriod::SemiMonthly, 3, 6, 15},
      // 4 months back and 9 days: 129 days of 30-day months.
      {"05/23/1978", "10/01/1978", UnitPeriod::Quarterly, 1, 39, 90},
      {"07/20/1978", "08/04/1978", UnitPeriod::Weekly, 2, 1, 7},
      {"07/20/1978", "08/04/1978", UnitPeriod::FourWeekly, 0, 15, 28},
      // Months back keep the payment's day or the month's last.
      {"01/31/1996", "03/31/1996", UnitPeriod::Monthly, 2, 0, 30},
      {"01/31/1996", "02/29/1996", UnitPeriod::Monthly, 0, 29, 30},
      {"01/30/1996", "03/31/1996", UnitPeriod::Monthly, 2, 1, 30},
      {"03/01/1996", "03/31/1996", UnitPeriod::Monthly, 0, 30, 30},
      // A year: whole months over 12, else days over 365.
      {"01/15/1995", "07/15/1996", UnitPeriod::Annual, 1, 6, 12},
      {"01/03/1978", "07/15/1979", UnitPeriod::Annual, 1, 193, 365},
  };
  for (const auto& c : cases) {
    const UnitTime time = UnitTimeBetween(D(c.advance), D(c.payment), c.unit);
    EXPECT_EQ(time.wholePeriods, c.whole) << c.advance << " to " << c.payment;
    // The cast keeps 19/30 from becoming 0 in integer division. The comparison is exact, with no
    // tolerance, so fraction() has to give the same long double quotient.
    EXPECT_EQ(time.fraction(), static_cast<long double>(c.days) / c.perUnit) << c.advance << " to " << c.payment;
  }
}

TEST(UnitPeriod, IsNamedAsTheCommandLineSpellsIt) {
  for (const char* name : {"weekly", "bi-weekly", "four-weekly", "semi-monthly", "monthly", "bi-monthly", "quarterly",
                           "semi-annual", "annual"}) {
    const auto unit = UnitPeriodNamed(name);
    // A fatal check, because the next line dereferences the result.
    ASSERT_TRUE(unit) << name;
    EXPECT_EQ(LookupUnitPeriod(*unit).name, name);
  }
  // Case is ignored but the hyphen counts, as the next expectation shows.
  EXPECT_EQ(UnitPeriodNamed("Semi-Monthly"), UnitPeriod::SemiMonthly);
  EXPECT_FALSE(UnitPeriodNamed("biweekly"));
  EXPECT_FALSE(UnitPeriodNamed(""));
  EXPECT_EQ(UnitPeriodOf(PaymentFrequency::BiWeekly), UnitPeriod::BiWeekly);
  EXPECT_EQ(UnitPeriodOf(PaymentFrequency::SemiAnnual), UnitPeriod::SemiAnnual);
}

// The unit comes from the spacing of the dates, not just from the unit written on a line: two
// single payments marked Monthly but three months apart give Quarterly. An odd first or last
// amount leaves a stream regular, while a gap in the dates or a new amount midway does not.
TEST(PaymentSeries, TellsTheUnitPeriodAndARegularStream) {
  const DayNumber funded = D("01/10/1978");
  const struct {
    const char* title;
    std::vector<PaymentSeries> lines;
    UnitPeriod unit;
    TransactionKind kind;
  } cases[] = {
      {"one level line",
       {{24, 230, D("02/10/1978"), UnitPeriod::Monthly}},
       UnitPeriod::Monthly,
       TransactionKind::Regular},
      {"an odd first and last payment",
       {{1, 250, D("02/10/1978"), UnitPeriod::Monthly},
        {22, 230, D("03/10/1978"), UnitPeriod::Monthly},
        {1, 100, D("01/10/1980"), UnitPeriod::Monthly}},
       UnitPeriod::Monthly,
       TransactionKind::Regular},
      {"a skipped month",
       {{5, 230, D("02/10/1978"), UnitPeriod::Monthly}, {18, 230, D("08/10/1978"), UnitPeriod::Monthly}},
       UnitPeriod::Monthly,
       TransactionKind::Irregular},
      {"a change of payment midway",
       {{12, 230, D("02/10/1978"), UnitPeriod::Monthly}, {12, 250, D("02/10/1979"), UnitPeriod::Monthly}},
       UnitPeriod::Monthly,
       TransactionKind::Irregular},
      {"monthly then quarterly, the monthly more often",
       {{12, 230, D("02/10/1978"), UnitPeriod::Monthly}, {4, 600, D("05/10/1979"), UnitPeriod::Quarterly}},
       UnitPeriod::Monthly,
       TransactionKind::Irregular},
      {"as often weekly as bi-weekly: the shorter",
       {{3, 50, D("01/17/1978"), UnitPeriod::Weekly}, {3, 50, D("02/21/1978"), UnitPeriod::BiWeekly}},
       UnitPeriod::Weekly,
       TransactionKind::Irregular},
      {"a line in the calendar's last month, then another",
       {{1, 250, D("12/10/2078"), UnitPeriod::Monthly}, {1, 250, D("12/20/2078"), UnitPeriod::Monthly}},
       UnitPeriod::Annual,
       TransactionKind::Irregular},
      {"single payments about a quarter apart",
       {{1, 500, D("04/10/1978"), UnitPeriod::Monthly}, {1, 600, D("07/12/1978"), UnitPeriod::Monthly}},
       UnitPeriod::Quarterly,
       TransactionKind::Irregular},
  };
  for (const auto& c : cases) {
    // A monthly step from 12/10/2078 would leave the calendar, where NthDueDate throws, yet this
    // call and the next must still return an answer for that row.
    EXPECT_EQ(TransactionUnitPeriod(funded, c.lines), c.unit) << c.title;
    // Takes the expected unit rather than the one just computed, so a wrong unit does not also
    // upset this check.
    EXPECT_EQ(ClassifySeries(c.lines, c.unit), c.kind) << c.title;
  }
}

TEST(PaymentSeries, AmountsAloneTellARegularLoan) {
  // One date serves for each payment, so the dates cannot influence the result.
  const DayNumber due = D("02/01/1996");
  // The first and last amounts differ from the 340.02 between them and are tolerated; in the
  // declining list the middle amounts, 322.50 and 315, already disagree.
  const std::vector<Payment> level{{due, 344.95}, {due, 340.02}, {due, 340.02}, {due, 340.03}};
  EXPECT_EQ(ClassifyPayments(level), TransactionKind::Regular);
  const std::vector<Payment> declining{{due, 330}, {due, 322.5}, {due, 315}, {due, 307.5}};
  EXPECT_EQ(ClassifyPayments(declining), TransactionKind::Irregular);
  // With three payments only one lies between the first and the last, so it has no other to differ
  // from.
  EXPECT_EQ(ClassifyPayments(std::vector<Payment>{{due, 1}, {due, 2}, {due, 3}}), TransactionKind::Regular);
}

}  // namespace
}  // namespace quarlo
