// The help engine on large help files: registering (one pass over the whole
// file to index it) and showing the last topic of the file, which should
// cost the same whatever the file's size.
//
//   help_bench                           runs the benchmarks
//   help_bench --write-help-file=PATH    writes the 50 MB file and stops, so
//                                        other tools can read the same bytes
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "help/help_engine.h"

namespace quarlo {
namespace {

constexpr std::size_t kSmallFile = 1 << 20;
constexpr std::size_t kLargeFile = 50 << 20;

class SilentViewer final : public HelpViewer {
 public:
  void ShowHelpMessage(const std::string& text) override { failure = text; }
  void CloseViewer() override {}
  void EnableTopicButtons() override {}
  void PresentTopic(const std::string&, const std::string&) override {}
  std::string failure;
};

struct GeneratedFile {
  std::string path;
  std::string lastTopic;
  std::size_t bytes = 0;
};

// Topics of 30 lines of about 60 characters, with links and a TAB now and
// then, as a long hand-written help text would be.
GeneratedFile WriteHelpFile(const std::string& path, std::size_t size) {
  std::ofstream out(path, std::ios::binary);
  GeneratedFile file{path, {}, 0};
  std::string topic;
  for (int number = 1; file.bytes < size; ++number) {
    char name[32];
    std::snprintf(name, sizeof name, "Topic %05d", number);
    topic = ".TOPIC:\r\n";
    topic += name;
    topic += "\r\n";
    for (int line = 1; line <= 30; ++line) {
      if (line % 10 == 0) {
        topic +=
            "\tSee also \x11"
            "Topic 00001\x10"
            " and \x11"
            "Contents\x10"
            " for more.\r\n";
      } else {
        topic += "The amount, the rate and the term decide the payment (";
        topic += std::to_string(line);
        topic += ").\r\n";
      }
    }
    out << topic;
    file.bytes += topic.size();
    file.lastTopic = name;
  }
  return file;
}

// The files live in a directory of their own, removed when the run ends.
struct BenchDirectory {
  BenchDirectory() {
    std::string pattern = (std::filesystem::temp_directory_path() / "quarlo-help-bench-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) std::abort();
    path = pattern;
  }
  ~BenchDirectory() {
    std::error_code ignored;
    std::filesystem::remove_all(path, ignored);
  }
  std::filesystem::path path;
};

const GeneratedFile& File(std::size_t size) {
  static const BenchDirectory directory;
  static const GeneratedFile small = WriteHelpFile((directory.path / "SMALL.HLP").string(), kSmallFile);
  static const GeneratedFile large = WriteHelpFile((directory.path / "LARGE.HLP").string(), kLargeFile);
  return size == kSmallFile ? small : large;
}

void BM_RegisterHelpFile(benchmark::State& state) {
  const GeneratedFile& file = File(static_cast<std::size_t>(state.range(0)));
  HelpEngine engine({});
  SilentViewer viewer;
  for (auto _ : state) {
    if (!engine.HelpRegister(file.path, viewer)) state.SkipWithError(viewer.failure.c_str());
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * file.bytes));
  state.counters["topics"] = static_cast<double>(engine.Index().size());
}
BENCHMARK(BM_RegisterHelpFile)->Arg(kSmallFile)->Arg(kLargeFile)->Unit(benchmark::kMillisecond);

void BM_ShowLastTopic(benchmark::State& state) {
  const GeneratedFile& file = File(static_cast<std::size_t>(state.range(0)));
  HelpEngine engine({});
  SilentViewer viewer;
  if (!engine.HelpRegister(file.path, viewer)) state.SkipWithError(viewer.failure.c_str());
  for (auto _ : state) {
    engine.HelpShowTopic(file.lastTopic, viewer);
    benchmark::DoNotOptimize(engine.TopicLines().data());
  }
  if (engine.TopicLines().size() != 30) state.SkipWithError("the last topic was not shown");
}
BENCHMARK(BM_ShowLastTopic)->Arg(kSmallFile)->Arg(kLargeFile)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace quarlo

int main(int argc, char** argv) {
  constexpr std::string_view kWrite = "--write-help-file=";
  for (int arg = 1; arg < argc; ++arg) {
    const std::string_view option = argv[arg];
    if (option.substr(0, kWrite.size()) == kWrite) {
      const auto file = quarlo::WriteHelpFile(std::string(option.substr(kWrite.size())), quarlo::kLargeFile);
      std::printf("%s: %zu bytes, last topic \"%s\"\n", file.path.c_str(), file.bytes, file.lastTopic.c_str());
      return 0;
    }
  }
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
