// Tables of loans of any bytes, read as CSV. Whatever the pieces the bytes
// come in, the reader gives the same records, damaged ones and rows; rows
// only go forward; no record is larger than the limit; and every record,
// written back as CSV, reads back as the same fields.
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

struct Read {
  CsvStatus status;
  long row;
  std::vector<std::string> fields;  // the problem, for a damaged record
  bool operator==(const Read&) const = default;
};

std::vector<Read> ReadAll(std::string_view text, std::size_t chunk) {
  TextSource source(text, chunk);
  CsvReader reader(source);
  std::vector<Read> reads;
  CsvRecord record;
  for (;;) {
    const CsvStatus status = reader.Next(record);
    if (status == CsvStatus::End) return reads;
    reads.push_back({status, record.row, status == CsvStatus::Damaged ? std::vector{reader.problem()} : record.fields});
    fuzz::Require(reads.size() <= text.size() + 1, "every record takes at least a byte");
  }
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
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const std::vector<Read> whole = ReadAll(text, 1 << 16);
  const std::size_t chunk = size > 0 ? 1 + data[0] % 7 : 1;
  fuzz::Require(ReadAll(text, chunk) == whole, "the pieces the bytes come in change nothing",
                [&] { return fuzz::Shown(text) + " in pieces of " + std::to_string(chunk); });

  long lastRow = 0;
  for (const Read& read : whole) {
    fuzz::Require(read.row > lastRow, "rows go forward", [&] { return fuzz::Shown(text); });
    lastRow = read.row;
    if (read.status != CsvStatus::Record) continue;
    std::size_t bytes = 0;
    for (const std::string& field : read.fields) bytes += field.size();
    fuzz::Require(bytes <= quarlo::cli::kMaxCsvRecordBytes, "no record beyond the limit");
    const std::vector<Read> back = ReadAll(Written(read.fields), 1 << 16);
    fuzz::Require(back.size() == 1 && back[0].status == CsvStatus::Record && back[0].fields == read.fields,
                  "a record written back reads back the same", [&] { return Shown(read.fields); });
  }
  return 0;
}
