// The entry window's Okay on the headless screen, as the user meets it:
// from the click on Okay to the first page of a 30-year schedule on the
// screen (and back with Esc), and a 360-payment printout to a file. The
// terminal's own cost for a frame is measured by bench/screen.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <filesystem>
#include <string>

#include "loan/calendar.h"
#include "toolkit/testing/headless_session.h"
#include "toolkit/toolkit.h"
#include "windows/entry/amort_window.h"
#include "windows/shared/program_context.h"

namespace quarlo {
namespace {

// A Tuesday, so the proposed first due date asks nothing.
struct ThirtyYearEntry {
  tk::Session s;
  ProgramContext program;
  AmortWindow w{program};
  ThirtyYearEntry() {
    SetTodayOverride(MakeDate(1996, 2, 6));
    w.show();
    w.txtAmount->setText("100000.00");
    w.txtRate->setText("8.50");
    w.txtTerm->setText("360");
    s.run();
  }
  ~ThirtyYearEntry() { SetTodayOverride(std::nullopt); }
};

void BM_OkayToTheFirstScheduleScreen(benchmark::State& state) {
  ThirtyYearEntry entry;
  for (auto _ : state) {
    entry.w.txtPymt->setText("0.00");  // derived anew each time
    entry.program.Prtwhere().optScreen->setValue(true);
    entry.w.comOK->setFocus();
    entry.s.keys({"Space", "Enter", "Esc"}).run();  // Okay, Screen, the first page, Esc
    benchmark::DoNotOptimize(entry.s.backend.presents());
  }
}
BENCHMARK(BM_OkayToTheFirstScheduleScreen)->Unit(benchmark::kMicrosecond);

void BM_PrintThreeHundredSixtyPaymentsToAFile(benchmark::State& state) {
  ThirtyYearEntry entry;
  const std::string path =
      (std::filesystem::temp_directory_path() / ("quarlo-bench-" + std::to_string(::getpid()) + ".txt")).string();
  for (auto _ : state) {
    entry.program.Prtwhere().optPrinter->setValue(true);
    entry.w.comOK->setFocus();
    // Okay, Printer, File: with its name, Replace, OK.
    entry.s.keys({"Space", "Enter", "Down", "Down", "Down", "Tab"}).type(path).keys({"Alt+R", "Enter"}).run();
  }
  state.counters["bytes"] = static_cast<double>(std::filesystem::file_size(path));
  std::filesystem::remove(path);
}
BENCHMARK(BM_PrintThreeHundredSixtyPaymentsToAFile)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace quarlo

BENCHMARK_MAIN();
