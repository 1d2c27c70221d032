// "quarlo schedule" at work: ten thousand loans through the library call in
// one process; the same loans as a table through the batch, on one thread
// and on every processor, in the process and as a whole process, each
// beside cat writing the same bytes to the same place; a 360-payment
// schedule as a whole process of its own against cat of a file of the same
// size, the floor of starting a program that writes that much; and the
// table's summary with its APR columns beside the same summary without
// them, in turns.
//
//   cli_bench [benchmark flags]
//   cli_bench --write-loan-mix FILE.csv    the ten thousand loans as a table
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "cli/batch_schedule.h"
#include "cli/command_options.h"
#include "cli/csv_reader.h"
#include "cli/form_writers.h"
#include "cli/loan_batch.h"
#include "cli/output_forms.h"
#include "cli/schedule_command.h"
#include "cli/schedule_csv.h"
#include "files/loan_file.h"
#include "loan/calendar.h"
#include "schedule/number_picture.h"

extern char** environ;

namespace quarlo::cli {
namespace {

// Loans of one to thirty years, monthly and quarterly, level and fixed
// principal, the payment derived: what a batch of a lending company holds.
struct MixLoan {
  std::string amount, rate, term, firstDue;
  bool quarterly = false;
  bool fixedPrincipal = false;
};

std::vector<MixLoan> TenThousandMix() {
  std::vector<MixLoan> loans;
  for (int k = 0; k < 10000; ++k) {
    MixLoan loan;
    loan.amount = FormatNumber(5000 + 97.0 * k, "########0.00");
    loan.rate = FormatNumber(6 + (k % 80) / 10.0, "#0.00");
    loan.term = std::to_string(12 * (1 + k % 30));
    loan.quarterly = k % 7 == 0;
    loan.firstDue = loan.quarterly ? "05/06/1996" : "03/06/1996";
    loan.fixedPrincipal = k % 5 == 0;
    loans.push_back(loan);
  }
  return loans;
}

std::vector<ScheduleRequest> TenThousandLoans() {
  std::vector<ScheduleRequest> loans;
  for (const MixLoan& loan : TenThousandMix()) {
    ScheduleRequest r;
    r.entry.name = "QUARLO LENDING COMPANY";
    r.entry.amount = loan.amount;
    r.entry.rate = loan.rate;
    r.entry.term = loan.term;
    r.entry.frequency = loan.quarterly ? 2 : 1;
    r.entry.firstDue = loan.firstDue;
    r.entry.payment = "0.00";
    r.entry.oddDays = "0";
    r.entry.funded = "02/06/1996";
    r.entry.fixedPrincipal = loan.fixedPrincipal ? 1 : 0;
    loans.push_back(r);
  }
  return loans;
}

// The same loans as a table of loans, every question answered beforehand
// by its dates (today is 02/06/1996 in every run of the table).
std::string TenThousandAsATable() {
  std::string table = "name,amount,rate,term,frequency,first-due,payment,odd-days,funded,fixed-principal\r\n";
  for (const MixLoan& loan : TenThousandMix()) {
    table += "QUARLO LENDING COMPANY," + loan.amount + "," + loan.rate + "," + loan.term + "," +
             (loan.quarterly ? "quarterly," : "monthly,") + loan.firstDue + ",0.00,0,02/06/1996," +
             (loan.fixedPrincipal ? "yes" : "no") + "\r\n";
  }
  return table;
}

void TenThousandThroughTheLibrary(benchmark::State& state, std::string_view form) {
  SetTodayOverride(MakeDate(1996, 2, 6));
  const std::vector<ScheduleRequest> loans = TenThousandLoans();
  const OutputForm& writer = *FindOutputForm(form);
  std::size_t bytes = 0;
  for (auto _ : state) {
    bytes = 0;
    for (const ScheduleRequest& loan : loans) {
      std::string out;
      if (writer.write({.request = loan}, out)) state.SkipWithError("a loan was refused");
      bytes += out.size();
    }
    benchmark::DoNotOptimize(bytes);
  }
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(loans.size()));
  state.counters["bytes"] = static_cast<double>(bytes);
  SetTodayOverride(std::nullopt);
}

void BM_TenThousandLoansAsReports(benchmark::State& state) { TenThousandThroughTheLibrary(state, "text"); }
BENCHMARK(BM_TenThousandLoansAsReports)->Unit(benchmark::kMillisecond);

void BM_TenThousandLoansAsCsv(benchmark::State& state) { TenThousandThroughTheLibrary(state, "csv"); }
BENCHMARK(BM_TenThousandLoansAsCsv)->Unit(benchmark::kMillisecond);

// A saved thirty-year loan, a file as large as its schedule, and the table
// of ten thousand loans.
struct BenchFiles {
  std::filesystem::path dir;
  std::string loan;
  std::string sameSize;
  std::string table;
  std::string batchOutput;  // where the batch writes, and cat after it
  std::string batchBytes;   // a file of what the batch writes
  BenchFiles() {
    dir = std::filesystem::temp_directory_path() / ("quarlo-cli-bench-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    loan = (dir / "LOAN.qrl").string();
    files::LoanFileFields f;
    f.name = "QUARLO LENDING COMPANY";
    f.amount = "100000.00";
    f.rate = "8.50";
    f.term = "360";
    f.firstDueDate = "03/01/1996";
    f.payment = "0.00";
    f.oddDays = "12";
    f.fundedDate = "02/06/1996";
    files::WriteLoanFields(loan, f);
    const std::vector<std::string> args = {loan};
    sameSize = (dir / "SAME-SIZE.txt").string();
    std::ofstream(sameSize, std::ios::binary) << RunScheduleCommand(args).out;
    table = (dir / "MIX.csv").string();
    std::ofstream(table, std::ios::binary) << TenThousandAsATable();
    batchOutput = (dir / "OUT.csv").string();
    batchBytes = (dir / "BATCH-BYTES.csv").string();
  }
  ~BenchFiles() { std::filesystem::remove_all(dir); }
};

BenchFiles& Files() {
  static BenchFiles files;
  return files;
}

// Starts a program with its output to `output` (replaced) and waits for it.
void RunProcess(benchmark::State& state, const std::vector<std::string>& argv, const std::string& output = "/dev/null",
                const std::vector<std::string>& extraEnvironment = {}) {
  std::vector<char*> args;
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  std::vector<char*> env;
  for (char** e = environ; *e != nullptr; ++e) env.push_back(*e);
  for (const std::string& e : extraEnvironment) env.push_back(const_cast<char*>(e.c_str()));
  env.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  pid_t pid = 0;
  if (posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), env.data()) != 0) {
    state.SkipWithError("the program cannot be started");
  } else {
    int status = 0;
    waitpid(pid, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) state.SkipWithError("the program failed");
  }
  posix_spawn_file_actions_destroy(&actions);
}

void BM_ScheduleAsAProcess(benchmark::State& state) {
  const std::vector<std::string> argv = {QUARLO_PATH, "schedule", Files().loan};
  for (auto _ : state) RunProcess(state, argv);
  state.counters["bytes"] = static_cast<double>(std::filesystem::file_size(Files().sameSize));
}
BENCHMARK(BM_ScheduleAsAProcess)->Unit(benchmark::kMicrosecond)->UseRealTime();

void BM_CatOfTheSameSize(benchmark::State& state) {
  const std::vector<std::string> argv = {"cat", Files().sameSize};
  for (auto _ : state) RunProcess(state, argv);
}
BENCHMARK(BM_CatOfTheSameSize)->Unit(benchmark::kMicrosecond)->UseRealTime();

// The table through the batch in this process, its output to a file.
void BatchInProcess(benchmark::State& state, const char* jobs) {
  SetTodayOverride(MakeDate(1996, 2, 6));
  const std::vector<std::string> args = {"--loans", Files().table, "--format", "csv", "--jobs", jobs};
  for (auto _ : state) {
    const int out = ::open(Files().batchOutput.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    const CommandResult result = RunScheduleCommand(args, {0, out, 2});
    ::close(out);
    if (result.status != 0) state.SkipWithError("the batch failed");
  }
  SetTodayOverride(std::nullopt);
  state.SetItemsProcessed(state.iterations() * 10000);
  state.counters["bytes"] = static_cast<double>(std::filesystem::file_size(Files().batchOutput));
  std::filesystem::copy_file(Files().batchOutput, Files().batchBytes,
                             std::filesystem::copy_options::overwrite_existing);
}

void BM_BatchToCsvOneThread(benchmark::State& state) { BatchInProcess(state, "1"); }
BENCHMARK(BM_BatchToCsvOneThread)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_BatchToCsvEveryProcessor(benchmark::State& state) {
  BatchInProcess(state, std::to_string(std::thread::hardware_concurrency()).c_str());
}
BENCHMARK(BM_BatchToCsvEveryProcessor)->Unit(benchmark::kMillisecond)->UseRealTime();

// The same table as a whole process: the program with faked today would
// need a preloaded clock, so the loans' questions are answered Yes instead.
void BatchAsAProcess(benchmark::State& state, const char* jobs) {
  const std::vector<std::string> argv = {QUARLO_PATH, "schedule", "--loans", Files().table, "--format",
                                         "csv",       "--yes",    "--jobs",  jobs};
  for (auto _ : state) RunProcess(state, argv, Files().batchOutput);
  state.counters["bytes"] = static_cast<double>(std::filesystem::file_size(Files().batchOutput));
  std::filesystem::copy_file(Files().batchOutput, Files().batchBytes,
                             std::filesystem::copy_options::overwrite_existing);
}

void BM_BatchAsAProcessOneThread(benchmark::State& state) { BatchAsAProcess(state, "1"); }
BENCHMARK(BM_BatchAsAProcessOneThread)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_BatchAsAProcessEveryProcessor(benchmark::State& state) {
  BatchAsAProcess(state, std::to_string(std::thread::hardware_concurrency()).c_str());
}
BENCHMARK(BM_BatchAsAProcessEveryProcessor)->Unit(benchmark::kMillisecond)->UseRealTime();

// cat of what the batch wrote, from the page cache to the same place.
void BM_CatOfTheBatchBytes(benchmark::State& state) {
  if (!std::filesystem::exists(Files().batchBytes)) {
    state.SkipWithError("run a batch benchmark first");
    return;
  }
  const std::vector<std::string> argv = {"cat", Files().batchBytes};
  for (auto _ : state) RunProcess(state, argv, Files().batchOutput);
  state.counters["bytes"] = static_cast<double>(std::filesystem::file_size(Files().batchBytes));
}
BENCHMARK(BM_CatOfTheBatchBytes)->Unit(benchmark::kMillisecond)->UseRealTime();

// The summary as it was before its APR columns, for the cost of those
// columns: the same loans through the Okay step and their schedules, each
// row with the report's totals and no disclosure.
class TotalsOnly final : public ScheduleWriter {
 public:
  bool WriteHeading(const ScheduleHeading& heading) override {
    name = heading.name;
    return true;
  }
  bool WritePaymentLine(const PaymentLine& line) override {
    ++payments;
    lastDue = line.dueDate;
    return true;
  }
  bool WriteYearInterest(const YearInterestLine&) override { return true; }
  bool WriteTotals(const ScheduleTotals& t) override {
    totals = t;
    return true;
  }
  std::string name;
  int payments = 0;
  DayNumber lastDue = 0;
  ScheduleTotals totals;
};

std::optional<StoppingBox> WriteSummaryWithoutApr(const FormRequest& loan, std::string& row) {
  TotalsOnly figures;
  LoanTerms terms;
  if (auto refusal = WriteSchedule(loan.request, figures, &terms)) return refusal;
  AppendCsvField(row, loan.source);
  row += ',';
  AppendCsvField(row, figures.name);
  row += ',';
  AppendCents(row, terms.principal);
  row += ',';
  AppendCents(row, terms.annualRate * 100);
  row += ',';
  row += Lowered(terms.frequencyName);
  row += ',';
  row += std::to_string(figures.payments);
  row += ',';
  AppendCents(row, terms.payment);
  row += ',';
  AppendCents(row, figures.totals.totalInterest);
  row += ',';
  AppendCents(row, figures.totals.totalPayments);
  row += ',';
  if (figures.payments > 0) AppendIsoDate(row, figures.lastDue);
  row += "\r\n";
  return std::nullopt;
}

constexpr OutputForm kSummaryWithoutApr{.name = "summary-without-apr",
                                        .extension = ".csv",
                                        .header =
                                            "Source,Name,Amount,Rate,Frequency,Payments,Payment,Total Interest,"
                                            "Total Paid,Last Due Date",
                                        .manyLoans = true,
                                        .write = WriteSummaryWithoutApr};

// The ten thousand loans' summary with its APR columns and without them,
// the two runs side by side in each iteration, each first in turn, so that
// the machine's drift meets both; the counters give the median time of
// each and the median of the iterations' ratios.
// Today is fixed, so the table's first due dates ask nothing.
void SummaryAprCost(benchmark::State& state, unsigned jobs) {
  SetTodayOverride(MakeDate(1996, 2, 6));
  using Clock = std::chrono::steady_clock;
  const auto runOf = [&](const OutputForm& form) {
    LoanBatch batch;
    batch.loanTables = {Files().table};
    batch.form = &form;
    batch.output = Files().batchOutput;
    batch.jobs = jobs;
    const auto start = Clock::now();
    const int status = RunLoanBatch(batch, {});
    if (status != 0) state.SkipWithError("the batch failed");
    return std::chrono::duration<double>(Clock::now() - start).count();
  };
  std::vector<double> with, without;
  for (auto _ : state) {
    // Each goes first in turn.
    if (with.size() % 2 == 0) {
      with.push_back(runOf(*FindOutputForm("summary")));
      without.push_back(runOf(kSummaryWithoutApr));
    } else {
      without.push_back(runOf(kSummaryWithoutApr));
      with.push_back(runOf(*FindOutputForm("summary")));
    }
    state.SetIterationTime(with.back() + without.back());
  }
  SetTodayOverride(std::nullopt);
  const auto median = [](std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
  };
  std::vector<double> ratios;
  for (std::size_t k = 0; k < with.size(); ++k) ratios.push_back(with[k] / without[k]);
  state.counters["without_apr_ms"] = median(without) * 1000;
  state.counters["with_apr_ms"] = median(with) * 1000;
  state.counters["ratio"] = median(ratios);
}

void BM_SummaryAprCostOneThread(benchmark::State& state) { SummaryAprCost(state, 1); }
BENCHMARK(BM_SummaryAprCostOneThread)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(15);

void BM_SummaryAprCostEveryProcessor(benchmark::State& state) {
  SummaryAprCost(state, std::thread::hardware_concurrency());
}
BENCHMARK(BM_SummaryAprCostEveryProcessor)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(15);

}  // namespace
}  // namespace quarlo::cli

int main(int argc, char** argv) {
  if (argc == 3 && std::strcmp(argv[1], "--write-loan-mix") == 0) {
    std::ofstream(argv[2], std::ios::binary) << quarlo::cli::TenThousandAsATable();
    return 0;
  }
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
