// "quarlo schedule" at work: ten thousand loans through the library call in
// one process, and a 360-payment schedule as a whole process of its own
// against cat of a file of the same size, the floor of starting a program
// that writes that much.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "cli/batch_schedule.h"
#include "cli/schedule_command.h"
#include "files/loan_file.h"
#include "loan/calendar.h"
#include "schedule/number_picture.h"

extern char** environ;

namespace quarlo::cli {
namespace {

// Loans of one to thirty years, monthly and quarterly, level and fixed
// principal, the payment derived: what a batch of a lending company holds.
std::vector<ScheduleRequest> TenThousandLoans(ScheduleFormat format) {
  std::vector<ScheduleRequest> loans;
  for (int k = 0; k < 10000; ++k) {
    ScheduleRequest r;
    r.format = format;
    r.entry.name = "QUARLO LENDING COMPANY";
    r.entry.amount = FormatNumber(5000 + 97.0 * k, "########0.00");
    r.entry.rate = FormatNumber(6 + (k % 80) / 10.0, "#0.00");
    r.entry.term = std::to_string(12 * (1 + k % 30));
    r.entry.frequency = k % 7 == 0 ? 2 : 1;
    r.entry.firstDue = r.entry.frequency == 2 ? "05/06/1996" : "03/06/1996";
    r.entry.payment = "0.00";
    r.entry.oddDays = "0";
    r.entry.funded = "02/06/1996";
    r.entry.fixedPrincipal = k % 5 == 0 ? 1 : 0;
    loans.push_back(r);
  }
  return loans;
}

void TenThousandThroughTheLibrary(benchmark::State& state, ScheduleFormat format) {
  SetTodayOverride(MakeDate(1996, 2, 6));
  const std::vector<ScheduleRequest> loans = TenThousandLoans(format);
  std::size_t bytes = 0;
  for (auto _ : state) {
    bytes = 0;
    for (const ScheduleRequest& loan : loans) {
      const ScheduleResult result = ProduceSchedule(loan);
      if (!result.bytes) state.SkipWithError("a loan was refused");
      bytes += result.bytes ? result.bytes->size() : 0;
    }
    benchmark::DoNotOptimize(bytes);
  }
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(loans.size()));
  state.counters["bytes"] = static_cast<double>(bytes);
  SetTodayOverride(std::nullopt);
}

void BM_TenThousandLoansAsReports(benchmark::State& state) {
  TenThousandThroughTheLibrary(state, ScheduleFormat::PlatformText);
}
BENCHMARK(BM_TenThousandLoansAsReports)->Unit(benchmark::kMillisecond);

void BM_TenThousandLoansAsCsv(benchmark::State& state) { TenThousandThroughTheLibrary(state, ScheduleFormat::Csv); }
BENCHMARK(BM_TenThousandLoansAsCsv)->Unit(benchmark::kMillisecond);

// A saved thirty-year loan, and a file as large as its schedule.
struct ProcessFiles {
  std::filesystem::path dir;
  std::string loan;
  std::string sameSize;
  ProcessFiles() {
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
    const std::string schedule = RunScheduleCommand(args).out;
    sameSize = (dir / "SAME-SIZE.txt").string();
    std::ofstream(sameSize, std::ios::binary) << schedule;
  }
  ~ProcessFiles() { std::filesystem::remove_all(dir); }
};

ProcessFiles& Files() {
  static ProcessFiles files;
  return files;
}

// Starts the program with its output thrown away and waits for it.
void RunProcess(benchmark::State& state, const std::vector<std::string>& argv) {
  std::vector<char*> args;
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  pid_t pid = 0;
  if (posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ) != 0) {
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

}  // namespace
}  // namespace quarlo::cli

BENCHMARK_MAIN();
