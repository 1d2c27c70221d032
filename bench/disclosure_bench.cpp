// The Truth in Lending figures at work: the APR and the APRC of a 30-year
// monthly loan's 360 payments, and a loan's whole disclosure beside the run
// of its schedule alone, for one loan and for a portfolio of 10,000 loans
// (one to thirty years, monthly and quarterly, some with odd days), the
// way a summary with the APR columns would run them.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <random>
#include <vector>

#include "disclosure/annual_percentage_rate.h"
#include "disclosure/loan_disclosure.h"
#include "loan/calendar.h"
#include "loan/derived_terms.h"
#include "loan/loan_terms.h"
#include "schedule/generate_schedule.h"

namespace quarlo {
namespace {

// Builds one loan without the entry step. Every loan is funded on 01/15/1996 and first due on
// 02/15/1996, quarterly ones too, so only the arguments make loans differ.
LoanTerms Loan(double principal, double rate, float termMonths, PaymentFrequency frequency, double oddDays) {
  LoanTerms terms;
  terms.name = "QUARLO LENDING COMPANY";
  terms.principal = principal;
  terms.rateText = "8.50";
  terms.annualRate = rate;
  terms.termMonths = termMonths;
  SetFrequency(terms, frequency);
  // Reads periodicRate and periodsPerYear, which no assignment here fills in, so SetFrequency has
  // to stay ahead of this line.
  terms.payment = DerivedPayment(terms.principal, terms.periodicRate, terms.termMonths, terms.periodsPerYear, false);
  terms.firstDueDate = MakeDate(1996, 2, 15);
  // Month, year and nominal day repeat firstDueDate by hand; change all four together.
  terms.firstDueMonth = 2;
  terms.firstDueYear = 1996;
  terms.nominalDueDay = 15;
  terms.fundedDate = MakeDate(1996, 1, 15);
  terms.oddDays = oddDays;
  return terms;
}

// Takes the schedule's rows and keeps none, so the timings hold no formatting or output.
// DoNotOptimize marks the figures as used, so the compiler cannot drop the work behind them.
class DiscardingWriter final : public ScheduleWriter {
 public:
  bool WriteHeading(const ScheduleHeading&) override { return true; }
  bool WritePaymentLine(const PaymentLine& line) override {
    benchmark::DoNotOptimize(line.balance);
    return true;
  }
  bool WriteYearInterest(const YearInterestLine&) override { return true; }
  bool WriteTotals(const ScheduleTotals& totals) override {
    benchmark::DoNotOptimize(totals.totalInterest);
    return true;
  }
};

// Runs a whole disclosure just to obtain its payment list, so callers do this before their timed
// loop.
std::vector<Payment> PaymentsOf(const LoanTerms& terms) { return DiscloseLoan(terms).payments; }

void BM_SolveAprThirtyYears(benchmark::State& state) {
  const LoanTerms terms = Loan(100000, 0.085, 360, PaymentFrequency::Monthly, 12);
  const std::vector<Payment> payments = PaymentsOf(terms);
  const PaymentStream stream{terms.principal, ConsummationDate(terms), payments};
  // The contract rate, 0.085, goes in as the third argument; the next benchmark leaves it out, and
  // the gap between the two timings is what that argument is worth.
  for (auto _ : state) benchmark::DoNotOptimize(SolveApr(stream, UnitPeriod::Monthly, terms.annualRate).rate);
}
BENCHMARK(BM_SolveAprThirtyYears);

void BM_SolveAprThirtyYearsWithoutAStart(benchmark::State& state) {
  const LoanTerms terms = Loan(100000, 0.085, 360, PaymentFrequency::Monthly, 12);
  const std::vector<Payment> payments = PaymentsOf(terms);
  const PaymentStream stream{terms.principal, ConsummationDate(terms), payments};
  for (auto _ : state) benchmark::DoNotOptimize(SolveApr(stream, UnitPeriod::Monthly).rate);
}
BENCHMARK(BM_SolveAprThirtyYearsWithoutAStart);

void BM_SolveAprcThirtyYears(benchmark::State& state) {
  const LoanTerms terms = Loan(100000, 0.085, 360, PaymentFrequency::Monthly, 12);
  const std::vector<Payment> payments = PaymentsOf(terms);
  const PaymentStream stream{terms.principal, ConsummationDate(terms), payments};
  // The 0.0885 is a literal, not derived from terms, so it stays put if the loan above is changed.
  for (auto _ : state) benchmark::DoNotOptimize(SolveAprc(stream, AprcYear::Days, 0.0885L).rate);
}
BENCHMARK(BM_SolveAprcThirtyYears);

// The schedule alone, then the schedule with the disclosure: their ratio is
// what the APR columns add to a summary's engine time.
void BM_ScheduleThirtyYears(benchmark::State& state) {
  const LoanTerms terms = Loan(100000, 0.085, 360, PaymentFrequency::Monthly, 12);
  DiscardingWriter writer;
  for (auto _ : state) {
    // The walk and lastHalf are handed over as modifiable state, so each run gets fresh ones and
    // starts like the first.
    DueDateWalk walk;
    std::int16_t lastHalf = 0;
    GenerateSchedule(terms, "", "", walk, lastHalf, writer);
  }
}
BENCHMARK(BM_ScheduleThirtyYears);

void BM_DiscloseThirtyYears(benchmark::State& state) {
  const LoanTerms terms = Loan(100000, 0.085, 360, PaymentFrequency::Monthly, 12);
  for (auto _ : state) benchmark::DoNotOptimize(DiscloseLoan(terms).apr.rate);
}
BENCHMARK(BM_DiscloseThirtyYears);

std::vector<LoanTerms> Portfolio() {
  // The fixed seed gives both portfolio benchmarks the same loans, which makes their times
  // comparable. Adding, removing or reordering a draw changes the loans that follow.
  std::mt19937 draw(29);
  std::vector<LoanTerms> loans;
  for (int k = 0; k < 10000; ++k) {
    const auto years = static_cast<float>(std::uniform_int_distribution<int>(1, 30)(draw));
    const bool quarterly = draw() % 4 == 0;
    // Whole hundredths of a percent from 4 to 18: a draw of 850 gives 0.085.
    const double rate = std::uniform_int_distribution<int>(400, 1800)(draw) / 10000.0;
    // About one loan in three gets 0 to 19 odd days, at the price of a second draw; the others get
    // 0.
    const double odd = static_cast<double>(draw() % 3 == 0 ? draw() % 20 : 0);
    loans.push_back(Loan(1000.0 * std::uniform_int_distribution<int>(5, 500)(draw), rate, years * 12,
                         quarterly ? PaymentFrequency::Quarterly : PaymentFrequency::Monthly, odd));
  }
  return loans;
}

void BM_PortfolioSchedules(benchmark::State& state) {
  const std::vector<LoanTerms> loans = Portfolio();
  DiscardingWriter writer;
  // One iteration covers the whole portfolio, so 20 ms reported would mean 2 microseconds a loan.
  for (auto _ : state) {
    for (const LoanTerms& terms : loans) {
      DueDateWalk walk;
      std::int16_t lastHalf = 0;
      GenerateSchedule(terms, "", "", walk, lastHalf, writer);
    }
  }
  state.counters["loans"] = static_cast<double>(loans.size());
}
BENCHMARK(BM_PortfolioSchedules)->Unit(benchmark::kMillisecond);

void BM_PortfolioDisclosures(benchmark::State& state) {
  const std::vector<LoanTerms> loans = Portfolio();
  // The loans are drawn before this loop, so only the disclosures are timed.
  for (auto _ : state)
    for (const LoanTerms& terms : loans) benchmark::DoNotOptimize(DiscloseLoan(terms).aprc.rate);
  state.counters["loans"] = static_cast<double>(loans.size());
}
BENCHMARK(BM_PortfolioDisclosures)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace quarlo

// Defines main, so it has to stand outside the namespaces.
BENCHMARK_MAIN();
