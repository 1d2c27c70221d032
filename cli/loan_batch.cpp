#include "cli/loan_batch.h"

#include <cerrno>
#include <chrono>
#include <cstring>
#include <functional>
#include <memory>
#include <set>
#include <system_error>
#include <thread>

#include <fcntl.h>
#include <malloc.h>
#include <sched.h>
#include <sys/stat.h>
#include <unistd.h>

#include "charset/cp437.h"
#include "cli/command_messages.h"
#include "cli/command_result.h"
#include "cli/csv_reader.h"
#include "cli/loan_options.h"
#include "cli/loan_table.h"
#include "cli/ordered_work.h"
#include "cli/print_report.h"
#include "cli/schedule_options.h"
#include "entry/loan_entry.h"
#include "files/file_stamp.h"
#include "files/loan_file.h"
#include "files/safe_file.h"
#include "loan/calendar.h"

namespace quarlo::cli {
namespace {

// Output is gathered into blocks of this size before it is written.
constexpr std::size_t kBlockBytes = 1 << 20;
// Loans handed to a thread at a time.
constexpr std::size_t kHandful = 8;

// ---------------------------------------------------------------------------
// Writing

int WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    if (n == 0) return ENOSPC;
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
  return 0;
}

// Where the run's one output goes.
class OutputSink {
 public:
  virtual ~OutputSink() = default;
  virtual int Write(std::string_view bytes) = 0;
  virtual int Finish() { return 0; }
  // The lines on standard error for a failed Write or Finish.
  virtual std::string FailureLines(int error) const = 0;
};

class DescriptorSink final : public OutputSink {
 public:
  explicit DescriptorSink(int fd) : fd_(fd) {}
  int Write(std::string_view bytes) override { return WriteAll(fd_, bytes); }
  std::string FailureLines(int error) const override {
    return std::string("quarlo: the output could not be written (") + std::strerror(error) + ")\n";
  }

 private:
  int fd_;
};

class ReplacementSink final : public OutputSink {
 public:
  explicit ReplacementSink(std::string pcPath) : path_(std::move(pcPath)) {}
  int Begin() { return replacement_.Begin(path_); }
  int Write(std::string_view bytes) override { return replacement_.Write(bytes); }
  int Finish() override { return replacement_.Commit(); }
  std::string FailureLines(int error) const override { return SaveFailureLines(error, path_); }

 private:
  std::string path_;
  files::FileReplacement replacement_;
};

// The output in large blocks, so that a run of small loans costs few writes.
class BlockWriter {
 public:
  explicit BlockWriter(OutputSink& sink) : sink_(sink) { pending_.reserve(kBlockBytes); }

  int Add(std::string_view bytes) {
    if (pending_.size() + bytes.size() > kBlockBytes) {
      if (const int error = Flush()) return error;
      if (bytes.size() >= kBlockBytes) return sink_.Write(bytes);
    }
    pending_.append(bytes);
    return 0;
  }
  int Flush() {
    const int error = pending_.empty() ? 0 : sink_.Write(pending_);
    pending_.clear();
    return error;
  }

 private:
  OutputSink& sink_;
  std::string pending_;
};

// ---------------------------------------------------------------------------
// The progress line

class Progress {
 public:
  Progress(int fd, bool shown, std::optional<std::size_t> total)
      : fd_(fd), shown_(shown), total_(total), start_(Clock::now()) {}

  void Done(std::size_t done) {
    if (!shown_) return;
    const auto now = Clock::now();
    if (now - start_ < std::chrono::seconds(1) || now - lastDrawn_ < std::chrono::milliseconds(200)) return;
    lastDrawn_ = now;
    std::string line = "quarlo: " + Grouped(done);
    if (total_) {
      line += " of " + Grouped(*total_) + " loans";
      const double seconds = std::chrono::duration<double>(now - start_).count();
      if (done > 0 && *total_ >= done) {
        const auto left = static_cast<long>(seconds / static_cast<double>(done) * static_cast<double>(*total_ - done));
        line += ", about " + std::to_string(left + 1) + " s left";
      }
    } else {
      line += " loans";
    }
    std::string bytes = "\r" + line;
    if (line.size() < width_) bytes.append(width_ - line.size(), ' ');
    width_ = std::max(width_, line.size());
    bytes += '\r';
    (void)WriteAll(fd_, bytes);
  }

  // Leaves the line empty, for a message or the end of the run.
  void Clear() {
    if (width_ == 0) return;
    (void)WriteAll(fd_, "\r" + std::string(width_, ' ') + "\r");
    width_ = 0;
  }

 private:
  using Clock = std::chrono::steady_clock;

  static std::string Grouped(std::size_t value) {
    std::string digits = std::to_string(value);
    for (std::size_t at = digits.size(); at > 3; at -= 3) digits.insert(at - 3, ",");
    return digits;
  }

  int fd_;
  bool shown_;
  std::optional<std::size_t> total_;
  Clock::time_point start_;
  Clock::time_point lastDrawn_{};
  std::size_t width_ = 0;
};

// ---------------------------------------------------------------------------
// The loans

struct LoanJob {
  std::string source;                      // UTF-8, as the output names it
  std::optional<ScheduleRequest> request;  // none: refused before the checks
  std::string refusal;                     // then the lines saying why
  std::optional<std::string> mistake;      // or, for a batch of one, its bad loan option
  std::string outputPath;                  // the loan's own file (PC characters): -o DIR/, or -o of a batch of one
};

struct LoanDone {
  std::string bytes;  // the loan's part of the output
  std::string err;    // its lines on standard error
  bool refused = false;
  bool outsideTolerance = false;  // refused for its disclosed APR
  std::string source;             // --print: as messages name the loan
  std::string loanName;           // --print: its job's title (PC characters)
};

// Every line of a message with the loan's source after "quarlo: ". A line
// may quote a table's cell or header as it stands: it is shown as typed
// text is, so that no cell can reach the terminal as a control sequence.
std::string Labelled(std::string_view lines, std::string_view source) {
  std::string out;
  std::size_t start = 0;
  while (start < lines.size()) {
    std::size_t end = lines.find('\n', start);
    if (end == std::string_view::npos) end = lines.size();
    std::string_view line = lines.substr(start, end - start);
    if (line.starts_with("quarlo: ")) line.remove_prefix(8);
    out.append("quarlo: ").append(Shown(source)).append(": ").append(Shown(line)).append("\n");
    start = end + 1;
  }
  return out;
}

// The last part of a path without its extension: "a/LOAN1.qrl" gives "LOAN1".
std::string StemOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  const std::size_t dot = name.rfind('.');
  if (dot != std::string::npos && dot > 0) name.erase(dot);
  return name;
}

// Walks the loan files and the tables in order and makes a job of each loan.
class LoanSources {
 public:
  using Take = std::function<bool(LoanJob&&)>;

  LoanSources(const LoanBatch& batch, int inFd) : batch_(batch), inFd_(inFd) {}

  void ForEach(const Take& take) {
    if (batch_.loanOfOptions) {
      LoanJob job;
      job.source = "options";
      ScheduleRequest request;
      request.entry = NewEntry(batch_.defaults);
      Complete(job, std::move(request), {});
      if (!take(std::move(job))) return;
    }
    for (const std::string& word : batch_.loanFiles)
      if (!take(FromFile(word))) return;
    for (const std::string& word : batch_.loanTables)
      if (!FromTable(word, take)) return;
  }

 private:
  static LoanJob Refused(std::string source, std::string lines) {
    LoanJob job;
    job.source = std::move(source);
    job.refusal = std::move(lines);
    return job;
  }

  LoanJob FromFile(const std::string& word) {
    ScheduleRequest request;
    std::string path;
    if (auto refusal = StartFromNamedLoanFile(request, word, batch_.defaults, path))
      return Refused(word, std::move(*refusal));
    // The output names the very file the loan is read from (the same name,
    // a link to it, another name for it). A run of many checks its inputs
    // before it starts.
    if (batch_.single && batch_.output && !batch_.outputIsDirectory) {
      const auto output = PcName(*batch_.output);
      if (output && files::SameFile(*output, path)) return Refused(word, OutputIsInputLines(*batch_.output));
    }
    LoanJob job;
    job.source = word;
    Complete(job, std::move(request), {});
    return job;
  }

  // False when `take` wants no more.
  bool FromTable(const std::string& word, const Take& take) {
    const bool standardInput = word == "-";
    const std::string tableName = standardInput ? "standard input" : word;
    int fd = inFd_;
    if (!standardInput) {
      fd = ::open(word.c_str(), O_RDONLY | O_CLOEXEC);
      if (fd < 0)
        return take(Refused(
            tableName, "quarlo: the table of loans cannot be opened (" + std::string(std::strerror(errno)) + ")\n"));
    }
    struct Closer {
      int fd;
      bool owned;
      ~Closer() {
        if (owned) ::close(fd);
      }
    } closer{fd, !standardInput};

    DescriptorSource source(fd);
    CsvReader reader(source);
    CsvRecord record;
    const auto readFailure = [&](const std::string& where) {
      return Refused(where, "quarlo: the table of loans could not be read (" +
                                std::string(std::strerror(reader.osError())) + ")\n");
    };
    CsvStatus status = reader.Next(record);
    if (status == CsvStatus::End) return take(Refused(tableName, "quarlo: no header row: the table is empty\n"));
    if (status == CsvStatus::ReadFailed) return take(readFailure(tableName));
    if (status == CsvStatus::Damaged)
      return take(Refused(tableName, "quarlo: the header row: " + reader.problem() + "\n"));
    std::string problem;
    const auto table = LoanTable::FromHeader(record.fields, problem);
    if (!table) return take(Refused(tableName, "quarlo: the header row: " + problem + "\n"));

    const std::string rowPrefix = standardInput ? "row " : word + " row ";
    const std::string filePrefix = standardInput ? "row-" : StemOf(word) + "-row-";
    for (;;) {
      status = reader.Next(record);
      if (status == CsvStatus::End) return true;
      const std::string source = rowPrefix + std::to_string(record.row);
      if (status == CsvStatus::ReadFailed) return take(readFailure(source));
      if (status == CsvStatus::Damaged) {
        if (!take(Refused(source, "quarlo: " + reader.problem() + "\n"))) return false;
        continue;
      }
      const auto options = table->RowOptions(record.fields, problem);
      if (!options) {
        if (!take(Refused(source, "quarlo: " + problem + "\n"))) return false;
        continue;
      }
      LoanJob job;
      job.source = source;
      ScheduleRequest request;
      request.entry = NewEntry(batch_.defaults);
      Complete(job, std::move(request), *options, filePrefix + std::to_string(record.row));
      if (!take(std::move(job))) return false;
    }
  }

  // The loan's own options (a row's), then the command line's; the output
  // file of an -o directory.
  void Complete(LoanJob& job, ScheduleRequest request, const std::vector<GivenOption>& own, std::string fileStem = {}) {
    ParsedCommand options;
    options.options = own;
    options.options.insert(options.options.end(), batch_.loanOptions.begin(), batch_.loanOptions.end());
    if (auto problem = ApplyLoanOptions(options, request.entry, request.dueDays)) {
      if (batch_.single) {
        job.mistake = std::move(*problem);
        return;
      }
      // The command line's options were read before the run: the row's are wrong.
      if (problem->starts_with("--")) problem->erase(0, 2);
      job.refusal = "quarlo: " + *problem + "\n";
      return;
    }
    request.answerYes = batch_.answerYes;
    if (batch_.single && batch_.output) job.outputPath = PcName(*batch_.output).value_or("");
    if (batch_.outputIsDirectory) {
      if (fileStem.empty()) fileStem = StemOf(job.source);
      std::string directory = *batch_.output;
      if (!directory.ends_with('/')) directory += '/';
      const std::string name = directory + fileStem + std::string(batch_.form->extension);
      const auto path = PcName(name);
      if (!path) {
        job.refusal = UnnamableLines("Unable to save file", name);
        return;
      }
      if (!outputNames_.insert(name).second) {
        job.refusal = "quarlo: " + Shown(name) + " is the file of an earlier loan already\n";
        return;
      }
      job.outputPath = *path;
    }
    job.request = std::move(request);
  }

  const LoanBatch& batch_;
  int inFd_;
  std::set<std::string> outputNames_;
};

// How many rows the tables hold, for the progress line; none when one of
// them is standard input (it can be read only once).
std::optional<std::size_t> CountLoans(const LoanBatch& batch) {
  std::size_t count = batch.loanFiles.size() + (batch.loanOfOptions ? 1 : 0);
  for (const std::string& word : batch.loanTables) {
    if (word == "-") return std::nullopt;
    const int fd = ::open(word.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) continue;
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
      ::close(fd);
      return std::nullopt;
    }
    DescriptorSource source(fd);
    CsvReader reader(source);
    CsvRecord record;
    std::size_t rows = 0;
    for (CsvStatus status = reader.Next(record); status == CsvStatus::Record || status == CsvStatus::Damaged;
         status = reader.Next(record))
      ++rows;
    ::close(fd);
    if (rows > 0) count += rows - 1;  // the header
  }
  return count;
}

LoanDone Produce(const LoanBatch& batch, LoanJob& job) {
  LoanDone done;
  const auto refuse = [&](const std::string& lines) {
    done.err = batch.single ? lines : Labelled(lines, job.source);
    done.refused = true;
    return std::move(done);
  };
  if (!job.request) return refuse(job.refusal);
  // A loan of its own file is its own output, as a loan alone writes it.
  const bool ownFile = !job.outputPath.empty();
  LoanOutput output = batch.form->write(
      {*job.request, batch.printerBytes, batch.single || ownFile, job.source, batch.defaults.disclosureAtHead != 0});
  if (output.refusal) {
    done.outsideTolerance = output.refusal->outsideTolerance;
    return refuse(RefusalLines(*output.refusal));
  }
  if (ownFile) {
    // A directory's names are the run's own: a link planted at one is
    // replaced, never written through. The one output of a batch of one is
    // replaced as the file it names.
    const int error = batch.outputIsDirectory ? files::ReplaceFileAtName(job.outputPath, output.bytes)
                                              : files::ReplaceFileContents(job.outputPath, output.bytes);
    if (error != 0) return refuse(SaveFailureLines(error, job.outputPath));
    return done;
  }
  done.bytes = std::move(output.bytes);
  if (batch.printQueue) {
    done.source = job.source;
    done.loanName = job.request->entry.name;
  }
  return done;
}

unsigned ProcessorsAvailable() {
  cpu_set_t set;
  CPU_ZERO(&set);
  if (::sched_getaffinity(0, sizeof set, &set) == 0 && CPU_COUNT(&set) > 0) return CPU_COUNT(&set);
  const unsigned count = std::thread::hardware_concurrency();
  return count > 0 ? count : 1;
}

// One day for every loan of the run, even one that runs past midnight.
class OneDay {
 public:
  OneDay() : saved_(TodayOverride()) { SetTodayOverride(Today()); }
  ~OneDay() { SetTodayOverride(saved_); }
  OneDay(const OneDay&) = delete;
  OneDay& operator=(const OneDay&) = delete;

 private:
  std::optional<DayNumber> saved_;
};

// The loans on `jobs` threads (or as many as the system will start), a
// reader among them, handed to `deliver` in order on this thread. False,
// with nothing read yet, when not even a reader and one worker could be
// started: the caller then does it all alone.
bool RunOnThreads(unsigned jobs, const LoanBatch& batch, LoanSources& sources,
                  const std::function<bool(LoanDone&&)>& deliver) {
  // Loans go out in handfuls: a thread woken for each loan would cost
  // more than the loan.
  using Handful = std::vector<LoanJob>;
  using HandfulDone = std::vector<LoanDone>;
  std::optional<OrderedWork<Handful, HandfulDone>> work;
  try {
    work.emplace(jobs, 2 * static_cast<std::size_t>(jobs) + 2, [&](Handful& handful) {
      HandfulDone results;
      results.reserve(handful.size());
      for (LoanJob& job : handful) results.push_back(Produce(batch, job));
      return results;
    });
  } catch (const std::system_error&) {
    return false;
  }
  std::thread reader;
  try {
    reader = std::thread([&] {
      Handful handful;
      const auto submit = [&] {
        const bool more = work->Submit(std::move(handful));
        handful = Handful();
        handful.reserve(kHandful);
        return more;
      };
      sources.ForEach([&](LoanJob&& job) {
        handful.push_back(std::move(job));
        return handful.size() < kHandful || submit();
      });
      if (!handful.empty()) submit();
      work->Close();
    });
  } catch (const std::system_error&) {
    return false;  // the workers end with `work`, having had nothing to do
  }
  bool going = true;
  while (going) {
    auto results = work->Next();
    if (!results) break;
    for (LoanDone& loan : *results)
      if (!(going = deliver(std::move(loan)))) break;
  }
  work->Cancel();
  reader.join();
  return true;
}

// Makes the -o directory when it is not there (not its parents). One that
// another run made a moment ago, between the look and the making, is as
// good as one made here.
int PrepareDirectory(const std::string& pcPath) {
  const std::string path = cp437::OsName(pcPath);
  struct stat info {};
  if (::stat(path.c_str(), &info) == 0) return S_ISDIR(info.st_mode) ? 0 : ENOTDIR;
  if (errno != ENOENT) return errno;
  if (::mkdir(path.c_str(), 0777) == 0) return 0;
  if (errno != EEXIST) return errno;
  if (::stat(path.c_str(), &info) != 0) return errno;
  return S_ISDIR(info.st_mode) ? 0 : ENOTDIR;
}

}  // namespace

int RunLoanBatch(const LoanBatch& batch, const BatchStreams& streams) {
  const OneDay oneDay;
  // Memory freed by one loan is soon taken by the next: given back to the
  // system each time, it costs every processor of the run a pause (the
  // system must make them all forget the pages), far more than the loans.
  // The run's memory is bounded by the loans in hand, so it is kept, and
  // taken in large steps for the same reason.
  (void)::mallopt(M_TRIM_THRESHOLD, 256 << 20);
  (void)::mallopt(M_TOP_PAD, 4 << 20);
  std::unique_ptr<OutputSink> sink;
  if (batch.output) {
    const auto path = PcName(*batch.output);
    if (!path) {
      (void)WriteAll(streams.err, UnnamableLines("Unable to save file", *batch.output));
      return kExitRefused;
    }
    if (batch.outputIsDirectory) {
      if (const int error = PrepareDirectory(*path)) {
        (void)WriteAll(streams.err, SaveFailureLines(error, *path));
        return kExitRefused;
      }
    } else {
      auto replacement = std::make_unique<ReplacementSink>(*path);
      if (const int error = replacement->Begin()) {
        (void)WriteAll(streams.err, replacement->FailureLines(error));
        return kExitRefused;
      }
      sink = std::move(replacement);
    }
  } else if (!batch.printQueue) {
    sink = std::make_unique<DescriptorSink>(streams.out);
  }

  const bool toStandardOutput = !batch.output && !batch.printQueue;
  const bool progressShown = ::isatty(streams.err) == 1 && !(toStandardOutput && ::isatty(streams.out) == 1);
  Progress progress(streams.err, progressShown, progressShown ? CountLoans(batch) : std::nullopt);

  std::unique_ptr<BlockWriter> writer;
  if (sink) writer = std::make_unique<BlockWriter>(*sink);
  int outputError = 0;
  std::string printFailure;  // the first job the spooler did not take
  bool anyRefused = false;
  std::size_t done = 0;
  std::size_t accepted = 0;
  if (writer) outputError = writer->Add(RunHeader(*batch.form));

  // In the order of the loans, on this thread.
  const auto deliver = [&](LoanDone&& loan) {
    if (!loan.err.empty()) {
      progress.Clear();
      // Next to the output it belongs with, where both reach one terminal.
      if (writer && toStandardOutput && outputError == 0) outputError = writer->Flush();
      (void)WriteAll(streams.err, loan.err);
    }
    anyRefused = anyRefused || loan.refused;
    if (!loan.refused) ++accepted;
    if (writer && outputError == 0 && !loan.bytes.empty()) outputError = writer->Add(loan.bytes);
    if (batch.printQueue && !loan.bytes.empty()) {
      if (auto failure = PrintReport(*batch.printQueue, loan.loanName, loan.bytes)) {
        printFailure = Labelled(*failure, loan.source);
        return false;
      }
    }
    progress.Done(++done);
    return outputError == 0;
  };

  LoanSources sources(batch, streams.in);
  const unsigned jobs = batch.jobs > 0 ? batch.jobs : ProcessorsAvailable();
  if (outputError == 0 && !(jobs > 1 && RunOnThreads(jobs, batch, sources, deliver)))
    sources.ForEach([&](LoanJob&& job) { return deliver(Produce(batch, job)); });
  progress.Clear();

  // Loans there were, and none could be written: the file keeps what it
  // held rather than a bare header (a table of no loans writes its header).
  if (outputError == 0 && batch.output && !batch.outputIsDirectory && anyRefused && accepted == 0) {
    (void)WriteAll(streams.err, "quarlo: no loan could be written: " + Shown(*batch.output) + " is left as it was\n");
    return kExitSomeRefused;
  }
  if (writer && outputError == 0) outputError = writer->Flush();
  if (sink && outputError == 0) outputError = sink->Finish();
  if (outputError != 0) {
    (void)WriteAll(streams.err, sink->FailureLines(outputError));
    return kExitRefused;
  }
  if (!printFailure.empty()) {
    (void)WriteAll(streams.err, printFailure);
    return kExitRefused;
  }
  return anyRefused ? kExitSomeRefused : kExitOk;
}

CommandResult RunOneLoan(const LoanBatch& batch) {
  LoanSources sources(batch, 0);
  std::optional<LoanJob> one;
  sources.ForEach([&](LoanJob&& job) {
    one = std::move(job);
    return false;
  });
  if (!one) return {kExitRefused, "", "quarlo: no loan\n"};
  if (one->mistake) return ScheduleUsage(*one->mistake);
  LoanDone done = Produce(batch, *one);
  if (done.refused) return {done.outsideTolerance ? kExitOutsideTolerance : kExitRefused, "", std::move(done.err)};
  if (batch.printQueue) {
    if (auto failure = PrintReport(*batch.printQueue, done.loanName, done.bytes)) return {kExitRefused, "", *failure};
    return {kExitOk, "", ""};
  }
  return {kExitOk, std::move(done.bytes), ""};
}

}  // namespace quarlo::cli
