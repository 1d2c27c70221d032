// Reading the program's small files when they are anything but small: the
// preferences file as the start-up reads it, a good one beside a sparse file
// of 16 GiB and one of 1 TiB with no line end in it (a disk image, a file
// truncated to a size). The readers stop at the bound on a line, so the
// three should cost about the same; a reader that walked the line to its end
// would take minutes for the first and hours for the second.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "files/loan_file.h"
#include "files/preferences.h"

namespace {

// A scratch file of the size asked, removed at exit; sparse beyond its
// first bytes, so it takes no room on the disk.
std::string ScratchFile(const char* name, const std::string& bytes, off_t size) {
  const char* tmp = std::getenv("TMPDIR");
  std::string path =
      std::string(tmp != nullptr && *tmp ? tmp : "/tmp") + "/quarlo-bench-" + std::to_string(::getpid()) + "-" + name;
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (f == nullptr) return {};
  std::fwrite(bytes.data(), 1, bytes.size(), f);
  std::fclose(f);
  if (size > static_cast<off_t>(bytes.size()) && ::truncate(path.c_str(), size) != 0) return {};
  return path;
}

struct Files {
  std::string good, sparse16g, sparse1t, loanSparse1t;
  Files() {
    good = ScratchFile("good.ini", "Acme Lending\r\n8.50\r\n 1 \r\n 0 \r\n 1 \r\n 0 \r\n", 0);
    sparse16g = ScratchFile("16g.ini", "", off_t{16} << 30);
    sparse1t = ScratchFile("1t.ini", "", off_t{1} << 40);
    loanSparse1t = ScratchFile("1t.qrl", "Acme\r\n", off_t{1} << 40);
  }
  ~Files() {
    for (const std::string* p : {&good, &sparse16g, &sparse1t, &loanSparse1t})
      if (!p->empty()) std::remove(p->c_str());
  }
};

Files& TheFiles() {
  static Files files;
  return files;
}

void Preferences(benchmark::State& state, const std::string Files::*which) {
  const std::string& path = TheFiles().*which;
  if (path.empty()) {
    state.SkipWithError("cannot make the scratch file");
    return;
  }
  for (auto _ : state) benchmark::DoNotOptimize(ReadPreferences(path));
}

void BM_PreferencesGood(benchmark::State& state) { Preferences(state, &Files::good); }
void BM_PreferencesSparse16GiB(benchmark::State& state) { Preferences(state, &Files::sparse16g); }
void BM_PreferencesSparse1TiB(benchmark::State& state) { Preferences(state, &Files::sparse1t); }

void BM_LoanFileSparse1TiB(benchmark::State& state) {
  const std::string& path = TheFiles().loanSparse1t;
  if (path.empty()) {
    state.SkipWithError("cannot make the scratch file");
    return;
  }
  for (auto _ : state) benchmark::DoNotOptimize(files::ReadLoanFields(path));
}

BENCHMARK(BM_PreferencesGood);
BENCHMARK(BM_PreferencesSparse16GiB);
BENCHMARK(BM_PreferencesSparse1TiB);
BENCHMARK(BM_LoanFileSparse1TiB);

}  // namespace

BENCHMARK_MAIN();
