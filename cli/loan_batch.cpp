#include "cli/loan_batch.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <deque>
#include <functional>
#include <memory>
#include <set>
#include <system_error>
#include <thread>
#include <utility>

#include <fcntl.h>
#include <malloc.h>
#include <sched.h>
#include <sys/stat.h>
#include <unistd.h>

#include "charset/cp437.h"
#include "cli/batch_output.h"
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

// How many loans a thread is handed at a time: at first a few, so that the
// writing starts at once, then as many as make about a set number of bytes
// of output. On many threads each handful costs a thread woken for it (in
// a virtual machine a dear step): thousands of small ones would cost the
// processors more than the loans. The handfuls in hand on all threads
// together make at most about kBytesInHand. A lone thread wakes no one:
// its handfuls are small, and so is its memory.
constexpr std::size_t kFirstHandful = 8;
constexpr std::size_t kMostInHandful = 1024;
constexpr std::size_t kMostHandfulBytes = 1 << 20;
constexpr std::size_t kBytesInHand = 8 << 20;
constexpr std::size_t kLoneHandfulBytes = 64 << 10;

class HandfulSize {
 public:
  // With at most `handfuls` in hand at once; one is a lone thread's.
  explicit HandfulSize(std::size_t handfuls)
      : bytes_(handfuls > 1 ? std::min(kMostHandfulBytes, kBytesInHand / handfuls) : kLoneHandfulBytes) {}

  // A loan's output, as it is written.
  void Delivered(std::size_t bytes) {
    loansDelivered_.fetch_add(1, std::memory_order_relaxed);
    bytesDelivered_.fetch_add(bytes, std::memory_order_relaxed);
  }
  std::size_t Next() const {
    const std::size_t loans = loansDelivered_.load(std::memory_order_relaxed);
    if (loans < kFirstHandful) return kFirstHandful;
    const std::size_t each = bytesDelivered_.load(std::memory_order_relaxed) / loans;
    return std::clamp(bytes_ / std::max<std::size_t>(each, 1), kFirstHandful, kMostInHandful);
  }

 private:
  const std::size_t bytes_;
  std::atomic<std::size_t> loansDelivered_{0};
  std::atomic<std::size_t> bytesDelivered_{0};
};

// A handful in work on each thread, and a few ready to be taken or to be
// worked on, so that no thread waits long for the reader or the taking.
std::size_t HandfulsInHand(unsigned jobs) { return std::size_t{jobs} + 4; }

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
    const std::string digits = std::to_string(value);
    std::string grouped;
    for (std::size_t k = 0; k < digits.size(); ++k) {
      if (k > 0 && (digits.size() - k) % 3 == 0) grouped += ',';
      grouped += digits[k];
    }
    return grouped;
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
  // A table's row still to be read (CompleteRow), on the thread that makes
  // the loan: no request yet. The tables stay with the sources to the end
  // of the run.
  const LoanTable* table = nullptr;
  std::vector<std::string> cells;
};

struct LoanDone {
  std::size_t size = 0;  // its part of the output: the bytes it added to its buffer
  std::string err;       // its lines on standard error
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

// `own` (a row's options), then the command line's, applied to the
// loan's request: false, with the job refused (or its mistake kept, for a
// batch of one), when they do not apply.
bool ApplyOptions(const LoanBatch& batch, LoanJob& job, ScheduleRequest request, const std::vector<GivenOption>& own) {
  ParsedCommand options;
  options.options = own;
  options.options.insert(options.options.end(), batch.loanOptions.begin(), batch.loanOptions.end());
  if (auto problem = ApplyLoanOptions(options, request.entry, request.dueDays)) {
    if (batch.single) {
      job.mistake = std::move(*problem);
      return false;
    }
    // The command line's options were read before the run: the row's are wrong.
    if (problem->starts_with("--")) problem->erase(0, 2);
    job.refusal = "quarlo: " + *problem + "\n";
    return false;
  }
  request.answerYes = batch.answerYes;
  job.request = std::move(request);
  return true;
}

// A table row's loan: a new entry with the row's options and the command
// line's.
void CompleteRow(const LoanBatch& batch, LoanJob& job) {
  const LoanTable* table = std::exchange(job.table, nullptr);
  std::string problem;
  const auto options = table->RowOptions(job.cells, problem);
  job.cells = {};
  if (!options) {
    job.refusal = "quarlo: " + problem + "\n";
    return;
  }
  ScheduleRequest request;
  request.entry = NewEntry(batch.defaults);
  ApplyOptions(batch, job, std::move(request), *options);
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
      Complete(job, std::move(request));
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
    Complete(job, std::move(request));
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
    auto header = LoanTable::FromHeader(record.fields, problem);
    if (!header) return take(Refused(tableName, "quarlo: the header row: " + problem + "\n"));
    const LoanTable* table = &tables_.emplace_back(std::move(*header));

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
      LoanJob job;
      job.source = source;
      job.table = table;
      job.cells = std::move(record.fields);
      // Reading a row is most of the work of this thread, which feeds all
      // the others: it is left to the thread that makes the loan, unless
      // the loan's file name hangs on it (a row refused takes no name).
      if (batch_.outputIsDirectory || batch_.single) {
        CompleteRow(batch_, job);
        if (job.request) ClaimOutput(job, filePrefix + std::to_string(record.row));
      }
      if (!take(std::move(job))) return false;
    }
  }

  // A loan file's or the options' loan: the command line's options, and
  // its output file.
  void Complete(LoanJob& job, ScheduleRequest request) {
    if (ApplyOptions(batch_, job, std::move(request), {})) ClaimOutput(job, {});
  }

  // The loan's own output file, if it has one: its name is taken in the
  // order of the loans.
  void ClaimOutput(LoanJob& job, std::string fileStem) {
    if (batch_.single && batch_.output) job.outputPath = PcName(*batch_.output).value_or("");
    if (!batch_.outputIsDirectory) return;
    if (fileStem.empty()) fileStem = StemOf(job.source);
    std::string directory = *batch_.output;
    if (!directory.ends_with('/')) directory += '/';
    const std::string name = directory + fileStem + std::string(batch_.form->extension);
    const auto path = PcName(name);
    if (!path) {
      job.refusal = UnnamableLines("Unable to save file", name);
      job.request.reset();
      return;
    }
    if (!outputNames_.insert(name).second) {
      job.refusal = "quarlo: " + Shown(name) + " is the file of an earlier loan already\n";
      job.request.reset();
      return;
    }
    job.outputPath = *path;
  }

  const LoanBatch& batch_;
  int inFd_;
  std::set<std::string> outputNames_;
  std::deque<LoanTable> tables_;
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

// The loan made, its output added to the end of `out`.
LoanDone Produce(const LoanBatch& batch, LoanJob& job, std::string& out) {
  if (job.table) CompleteRow(batch, job);
  LoanDone done;
  const auto refuse = [&](const std::string& lines) {
    done.err = batch.single ? lines : Labelled(lines, job.source);
    done.refused = true;
    return std::move(done);
  };
  if (!job.request) return refuse(job.refusal);
  // A loan of its own file is its own output, as a loan alone writes it.
  const bool ownFile = !job.outputPath.empty();
  const std::size_t start = out.size();
  if (const auto refusal = batch.form->write(
          {*job.request, batch.printerBytes, batch.single || ownFile, job.source, batch.defaults.disclosureAtHead != 0},
          out)) {
    done.outsideTolerance = refusal->outsideTolerance;
    return refuse(RefusalLines(*refusal));
  }
  if (ownFile) {
    // A directory's names are the run's own: a link planted at one is
    // replaced, never written through. The one output of a batch of one is
    // replaced as the file it names.
    const std::string_view bytes = std::string_view(out).substr(start);
    const int error = batch.outputIsDirectory ? files::ReplaceFileAtName(job.outputPath, bytes)
                                              : files::ReplaceFileContents(job.outputPath, bytes);
    out.resize(start);
    if (error != 0) return refuse(SaveFailureLines(error, job.outputPath));
    return done;
  }
  done.size = out.size() - start;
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

// The run's threads as the system's batch work while they run: a thread
// woken for a handful then never takes the processor from the one that is
// writing (it waits for the next tick, or a free processor). Taken from
// the writing thread mid-write, the processor was the run's main loss when
// every processor makes loans. New threads inherit the choice; the caller
// gets its own back. Only a thread scheduled the ordinary way is changed.
class BatchScheduling {
 public:
  BatchScheduling() {
    const sched_param none{};
    changed_ = ::sched_getscheduler(0) == SCHED_OTHER && ::sched_setscheduler(0, SCHED_BATCH, &none) == 0;
  }
  ~BatchScheduling() {
    const sched_param none{};
    if (changed_) (void)::sched_setscheduler(0, SCHED_OTHER, &none);
  }
  BatchScheduling(const BatchScheduling&) = delete;
  BatchScheduling& operator=(const BatchScheduling&) = delete;

 private:
  bool changed_ = false;
};

using Handful = std::vector<LoanJob>;

// A handful's loans, their output one after the other in one buffer.
struct HandfulDone {
  std::string bytes;
  std::vector<LoanDone> loans;
};

HandfulDone ProduceHandful(const LoanBatch& batch, Handful& handful, OutputBuffers& buffers) {
  HandfulDone results{buffers.Take(), {}};
  results.loans.reserve(handful.size());
  for (LoanJob& job : handful) results.loans.push_back(Produce(batch, job, results.bytes));
  return results;
}

// The loans of `sources` in handfuls, until `take` wants no more.
void ForEachHandful(LoanSources& sources, const HandfulSize& size, const std::function<bool(Handful&&)>& take) {
  Handful handful;
  std::size_t wanted = size.Next();
  bool going = true;
  sources.ForEach([&](LoanJob&& job) {
    handful.push_back(std::move(job));
    if (handful.size() < wanted) return true;
    going = take(std::move(handful));
    handful = Handful();
    wanted = size.Next();
    handful.reserve(wanted);
    return going;
  });
  if (going && !handful.empty()) take(std::move(handful));
}

// The loans on `jobs` threads (or as many as the system will start), read
// on this one and handed to `deliver` in order, a handful at a time, on
// the threads that make them (cli/ordered_work.h). False, with nothing read
// yet, when not even one worker could be started: the caller then does it
// all alone.
bool RunOnThreads(unsigned jobs, const LoanBatch& batch, LoanSources& sources, const HandfulSize& size,
                  OutputBuffers& buffers, const std::function<bool(HandfulDone&)>& deliver) {
  std::optional<OrderedWork<Handful, HandfulDone>> work;
  const BatchScheduling batchScheduling;
  try {
    work.emplace(
        jobs, HandfulsInHand(jobs), [&](Handful& handful) { return ProduceHandful(batch, handful, buffers); }, deliver);
  } catch (const std::system_error&) {
    return false;
  }
  ForEachHandful(sources, size, [&](Handful&& handful) { return work->Submit(std::move(handful)); });
  work->Finish();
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

  const unsigned jobs = batch.jobs > 0 ? batch.jobs : ProcessorsAvailable();
  const std::size_t handfulsInHand = jobs > 1 ? HandfulsInHand(jobs) : 1;
  // One a handful in hand, and those the writing holds.
  OutputBuffers buffers(handfulsInHand + 4);
  std::unique_ptr<BlockWriter> writer;
  if (sink) writer = std::make_unique<BlockWriter>(*sink, &buffers);
  int outputError = 0;
  std::string printFailure;  // the first job the spooler did not take
  bool anyRefused = false;
  std::size_t done = 0;
  std::size_t accepted = 0;
  const std::string header = RunHeader(*batch.form);
  if (writer) outputError = writer->Add(std::string(header));

  LoanSources sources(batch, streams.in);
  HandfulSize handfulSize(handfulsInHand);
  // In the order of the loans, a handful at a time; its bytes go to the
  // writer whole, unless a loan's lines on standard error come between.
  const auto deliverHandful = [&](HandfulDone& handful) {
    std::size_t given = 0;  // the bytes before this are with the writer
    std::size_t at = 0;     // the loan's bytes start here
    for (LoanDone& loan : handful.loans) {
      if (!loan.err.empty()) {
        progress.Clear();
        // Next to the output it belongs with, where both reach one terminal.
        if (writer && toStandardOutput && outputError == 0) {
          outputError = writer->Add(handful.bytes.substr(given, at - given));
          given = at;
          if (outputError == 0) outputError = writer->Flush();
        }
        (void)WriteAll(streams.err, loan.err);
      }
      anyRefused = anyRefused || loan.refused;
      if (!loan.refused) ++accepted;
      if (!writer && batch.printQueue && loan.size > 0) {
        if (auto failure =
                PrintReport(*batch.printQueue, loan.loanName, std::string_view(handful.bytes).substr(at, loan.size))) {
          printFailure = Labelled(*failure, loan.source);
          break;
        }
      }
      handfulSize.Delivered(loan.size);
      progress.Done(++done);
      at += loan.size;
      if (outputError != 0) break;
    }
    if (writer && outputError == 0) {
      handful.bytes.erase(0, given);
      outputError = writer->Add(std::move(handful.bytes));
    } else {
      buffers.Give(std::move(handful.bytes));
    }
    return outputError == 0 && printFailure.empty();
  };

  if (outputError == 0 && !(jobs > 1 && RunOnThreads(jobs, batch, sources, handfulSize, buffers, deliverHandful)))
    ForEachHandful(sources, handfulSize, [&](Handful&& handful) {
      HandfulDone results = ProduceHandful(batch, handful, buffers);
      return deliverHandful(results);
    });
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
  std::string bytes;
  LoanDone done = Produce(batch, *one, bytes);
  if (done.refused) return {done.outsideTolerance ? kExitOutsideTolerance : kExitRefused, "", std::move(done.err)};
  if (batch.printQueue) {
    if (auto failure = PrintReport(*batch.printQueue, done.loanName, bytes)) return {kExitRefused, "", *failure};
    return {kExitOk, "", ""};
  }
  return {kExitOk, std::move(bytes), ""};
}

}  // namespace quarlo::cli
