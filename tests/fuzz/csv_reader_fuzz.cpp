// Tables of loans of any bytes, read as CSV. Whatever the pieces the bytes
// come in, the reader gives the same records, damaged ones and rows; rows
// only go forward; no record is larger than the limit, its commas counted;
// a record too long is the last one read, and the reader has read little
// past the bound for it; and every record, written back as CSV, reads back
// as the same fields.
//
// An input may ask for a run of one byte far longer than the bound
// (0xFF, the run's length in KiB less one, the byte, then the table; the
// run stands after the table's first line), so that records of hundreds of
// kilobytes are tried, not only the few kilobytes the fuzzer makes.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "cli/csv_reader.h"
#include "property.h"

namespace {

using quarlo::cli::CsvReader;
using quarlo::cli::CsvRecord;
using quarlo::cli::CsvStatus;
using quarlo::cli::TextSource;

using quarlo::cli::ByteSource;
using quarlo::cli::kMaxCsvRecordBytes;

constexpr std::string_view kTooLong = "a record longer than 64 KiB (the rest of the table is not read)";

struct Read {
  CsvStatus status;
  long row;
  std::vector<std::string> fields;  // the problem, for a damaged record
  bool operator==(const Read&) const = default;
};

// Counts what the reader takes from the text.
class CountedSource final : public ByteSource {
 public:
  CountedSource(std::string_view text, std::size_t chunk) : source_(text, chunk) {}
  long Read(char* buffer, std::size_t size) override {
    const long n = source_.Read(buffer, size);
    if (n > 0) given += static_cast<std::size_t>(n);
    return n;
  }
  std::size_t given = 0;

 private:
  TextSource source_;
};

std::vector<Read> ReadAll(std::string_view text, std::size_t chunk) {
  CountedSource source(text, chunk);
  CsvReader reader(source);
  std::vector<Read> reads;
  CsvRecord record;
  bool ended = false;
  for (;;) {
    const std::size_t before = source.given;
    const CsvStatus status = reader.Next(record);
    if (status == CsvStatus::End) return reads;
    fuzz::Require(!ended, "nothing is read after a record too long");
    reads.push_back({status, record.row, status == CsvStatus::Damaged ? std::vector{reader.problem()} : record.fields});
    fuzz::Require(reads.size() <= text.size() + 1, "every record takes at least a byte");
    if (status == CsvStatus::Damaged && reader.problem() == kTooLong) {
      ended = true;
      // The bound, and at most a buffer's worth of reading ahead.
      fuzz::Require(source.given - before <= kMaxCsvRecordBytes + 2 * 65536, "a record too long is refused at once",
                    [&] { return std::to_string(source.given - before) + " bytes read for it"; });
    }
  }
}

// The input as the table to read: itself, or with a long run of one byte.
std::string TableOf(const std::uint8_t* data, std::size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  if (size < 3 || data[0] != 0xFF) return std::string(input);
  const std::size_t run = (static_cast<std::size_t>(data[1]) + 1) * 1024;
  const std::string_view table = input.substr(3);
  const std::size_t lineEnd = table.find_first_of("\r\n");
  const std::size_t cut = lineEnd == std::string_view::npos ? 0 : lineEnd + 1;
  std::string text(table.substr(0, cut));
  text.append(run, static_cast<char>(data[2]));
  text.append(table.substr(cut));
  return text;
}

std::string Written(const std::vector<std::string>& fields) {
  // A record of one empty field would be an empty line, which is passed over.
  if (fields.size() == 1 && fields[0].empty()) return "\"\"\r\n";
  std::string line;
  for (std::size_t k = 0; k < fields.size(); ++k) {
    if (k > 0) line += ',';
    quarlo::cli::AppendCsvField(line, fields[k]);
  }
  return line + "\r\n";
}

std::string Shown(const std::vector<std::string>& fields) {
  std::string shown;
  for (const std::string& field : fields) shown += fuzz::Shown(field) + " ";
  return shown;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string table = TableOf(data, size);
  const std::string_view text(table);
  const std::vector<Read> whole = ReadAll(text, 1 << 16);
  const std::size_t chunk = size > 0 ? 1 + data[size - 1] % 7 : 1;
  fuzz::Require(ReadAll(text, chunk) == whole, "the pieces the bytes come in change nothing",
                [&] { return fuzz::Shown(text) + " in pieces of " + std::to_string(chunk); });

  long lastRow = 0;
  for (const Read& read : whole) {
    fuzz::Require(read.row > lastRow, "rows go forward", [&] { return fuzz::Shown(text); });
    lastRow = read.row;
    if (read.status != CsvStatus::Record) continue;
    // Each field's bytes and the commas between them, quotes aside.
    std::size_t bytes = read.fields.size() - 1;
    for (const std::string& field : read.fields) bytes += field.size();
    fuzz::Require(bytes <= kMaxCsvRecordBytes, "no record beyond the limit, its commas counted");
    const std::vector<Read> back = ReadAll(Written(read.fields), 1 << 16);
    fuzz::Require(back.size() == 1 && back[0].status == CsvStatus::Record && back[0].fields == read.fields,
                  "a record written back reads back the same", [&] { return Shown(read.fields); });
  }
  return 0;
}
