// The CSV reader: the records RFC 4180 gives, in pieces of any size, the
// rows they start on, and damaged records reported and passed over.
#include "cli/csv_reader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace quarlo::cli {
namespace {

// A record, or "!" and the problem for a damaged one, or "read failed",
// with the row it starts on.
struct Read {
  // Counts lines of the text, not records, so a line end inside quotes moves it on too.
  long row;
  std::vector<std::string> fields;
  bool operator==(const Read&) const = default;
};

// Drives the reader to its end and keeps each result in order. The chunk size goes to the source,
// so one text can be read in different pieces and must give the same list.
std::vector<Read> ReadAll(std::string_view text, std::size_t chunk = 1 << 16) {
  TextSource source(text, chunk);
  CsvReader reader(source);
  std::vector<Read> reads;
  CsvRecord record;
  // The limit turns a reader that never reports End into a failed test instead of a hang. The
  // tables here hold a few records each, far below 1000.
  for (int guard = 0; guard < 1000; ++guard) {
    const CsvStatus status = reader.Next(record);
    if (status == CsvStatus::End) return reads;
    if (status == CsvStatus::Damaged)
      reads.push_back({record.row, {"!", reader.problem()}});
    else
      reads.push_back({record.row, record.fields});
  }
  ADD_FAILURE() << "the reader never ends";
  return reads;
}

constexpr const char* kTooLong = "a record longer than 64 KiB (the rest of the table is not read)";

TEST(CsvReader, ReadsTheRecordsOfRfc4180InPiecesOfAnySize) {
  struct Case {
    const char* what;
    std::string text;
    std::vector<Read> reads;
  };
  // Rows follow line ends: in "\r\n\r\na\r\n\n\nb\r\n", CR LF is one end, so "a" is on row 3 and
  // "b" on row 6. The bound covers separators and quotes but not the line end: kMaxCsvRecordBytes
  // - 2 letters in two quotes just fit, and one letter more is refused.
  const Case cases[] = {
      {"CR LF records, the last without its line end",
       "a,b,c\r\n1,2,3\r\n4,5,6",
       {{1, {"a", "b", "c"}}, {2, {"1", "2", "3"}}, {3, {"4", "5", "6"}}}},
      {"line feeds alone, and lone carriage returns",
       "a,b\n1,2\r3,4\n",
       {{1, {"a", "b"}}, {2, {"1", "2"}}, {3, {"3", "4"}}}},
      {"empty fields", ",a,,\r\n", {{1, {"", "a", "", ""}}}},
      {"blanks are kept", " a , b \r\n", {{1, {" a ", " b "}}}},
      {"quotes around commas, doubled quotes and line ends",
       "\"Smith, John\",\"say \"\"hi\"\"\",\"two\r\nlines\"\r\nnext,row\r\n",
       {{1, {"Smith, John", "say \"hi\"", "two\r\nlines"}}, {3, {"next", "row"}}}},
      {"a quoted empty field", "\"\",x\r\n", {{1, {"", "x"}}}},
      {"empty lines are passed over, and counted", "\r\n\r\na\r\n\n\nb\r\n", {{3, {"a"}}, {6, {"b"}}}},
      {"a byte order mark before the header", "\xEF\xBB\xBFname,amount\r\n", {{1, {"name", "amount"}}}},
      {"bytes pass as they are", "caf\xC3\xA9,\x82\r\n", {{1, {"caf\xC3\xA9", "\x82"}}}},
      {"nothing at all", "", {}},
      {"a quote inside a field that does not start with one",
       "a\"b,c\r\nnext\r\n",
       {{1, {"!", "a quote inside a field that does not start with one"}}, {2, {"next"}}}},
      {"text after the closing quote",
       "\"a\"b,c\r\nnext\r\n",
       {{1, {"!", "text after the closing quote of a field"}}, {2, {"next"}}}},
      {"a quoted field that never closes",
       "ok\r\n\"open,\r\nmore\r\n",
       {{1, {"ok"}}, {2, {"!", "a quoted field is not closed"}}}},
      // Nothing more is read: the line may have no end.
      {"a record too long ends the table",
       std::string(kMaxCsvRecordBytes + 1, 'x') + "\r\nnext\r\n",
       {{1, {"!", kTooLong}}}},
      // Its commas count: a cell for each, each of them empty.
      {"bare commas up to the bound",
       std::string(kMaxCsvRecordBytes - 1, ',') + "\r\n",
       {{1, std::vector<std::string>(kMaxCsvRecordBytes)}}},
      {"bare commas past the bound",
       "a\r\n" + std::string(kMaxCsvRecordBytes + 1, ',') + "\r\nnext\r\n",
       {{1, {"a"}}, {2, {"!", kTooLong}}}},
      {"quotes count too",
       "\"" + std::string(kMaxCsvRecordBytes - 2, 'x') + "\"\r\n" + "\"" + std::string(kMaxCsvRecordBytes - 1, 'x') +
           "\"\r\n",
       {{1, {std::string(kMaxCsvRecordBytes - 2, 'x')}}, {2, {"!", kTooLong}}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Pieces of one byte split every CR LF, doubled quote and byte order mark between reads, so
    // the reader must carry its state across them. Sizes 2 and 5 move the splits elsewhere.
    for (std::size_t chunk : {std::size_t{1} << 16, std::size_t{1}, std::size_t{2}, std::size_t{5}})
      EXPECT_EQ(ReadAll(c.text, chunk), c.reads) << "in pieces of " << chunk;
  }
}

// Gives one complete record and the start of a quoted field, then an error, so that the failure
// comes in the middle of a record.
class FailingSource final : public ByteSource {
 public:
  long Read(char* buffer, std::size_t size) override {
    if (given_) return -EIO;
    given_ = true;
    const std::string_view text = "a,b\r\n\"c";
    std::copy(text.begin(), text.end(), buffer);
    return static_cast<long>(std::min(size, text.size()));
  }

 private:
  // Set by the first Read and not cleared, so each later Read fails again.
  bool given_ = false;
};

TEST(CsvReader, AFailedReadEndsTheTable) {
  FailingSource source;
  CsvReader reader(source);
  CsvRecord record;
  // The record completed before the error must still be delivered.
  ASSERT_EQ(reader.Next(record), CsvStatus::Record);
  EXPECT_EQ(record.fields, (std::vector<std::string>{"a", "b"}));
  // The unfinished field is reported as a failed read, not as a quoted field left open, which is
  // what an ordinary end of input would give.
  EXPECT_EQ(reader.Next(record), CsvStatus::ReadFailed);
  EXPECT_EQ(reader.osError(), EIO);
  // The failure lasts: asking again must not turn it into a normal End.
  EXPECT_EQ(reader.Next(record), CsvStatus::ReadFailed);
}

// A line with no end (a device of zeros, a sparse file of a terabyte):
// refused at the bound, having read little more than it.
class EndlessSource final : public ByteSource {
 public:
  explicit EndlessSource(char byte) : byte_(byte) {}
  long Read(char* buffer, std::size_t size) override {
    if (given >= kGiveUpAt) return -EIO;  // so that a reader that would read on still ends
    std::fill(buffer, buffer + size, byte_);
    given += size;
    return static_cast<long>(size);
  }
  // 64 MiB, well past what the tests allow a reader to take, so reaching it already means a
  // failure.
  static constexpr std::size_t kGiveUpAt = 64 << 20;
  // Bytes handed out so far, public so that the tests can check how far the reader went.
  std::size_t given = 0;

 private:
  char byte_;
};

TEST(CsvReader, ALineWithNoEndIsRefusedAtTheBound) {
  // Commas start a new field at every byte, so a limit on the length of one field would not stop
  // them. A zero byte must count as data, not as an end.
  for (const char byte : {'\0', ',', 'x'}) {
    SCOPED_TRACE(static_cast<int>(byte));
    EndlessSource source(byte);
    CsvReader reader(source);
    CsvRecord record;
    ASSERT_EQ(reader.Next(record), CsvStatus::Damaged);
    EXPECT_EQ(reader.problem(), kTooLong);
    // Other damage is passed over and the next record read, but after this one the table ends,
    // since finding the next line could take forever.
    EXPECT_EQ(reader.Next(record), CsvStatus::End);
    // The slack allows for reading in blocks and a growing buffer. With the 64 KiB of the message
    // it comes to 196608 bytes.
    EXPECT_LE(source.given, 2 * kMaxCsvRecordBytes + 65536);
  }
  // Within quotes too.
  const std::string opened = "\"";
  TextSource start(opened);
  EndlessSource rest('x');
  // Reads the first source until it returns 0, its end, and then the second. A negative result is
  // not 0, so an error from the first is passed on.
  struct Joined final : ByteSource {
    ByteSource* first;
    ByteSource* second;
    long Read(char* buffer, std::size_t size) override {
      const long n = first->Read(buffer, size);
      return n != 0 ? n : second->Read(buffer, size);
    }
  } joined;
  joined.first = &start;
  joined.second = &rest;
  CsvReader quoted(joined);
  CsvRecord record;
  // An open quote makes line ends part of the field, so only the bound can stop the reader here.
  EXPECT_EQ(quoted.Next(record), CsvStatus::Damaged);
  EXPECT_EQ(quoted.Next(record), CsvStatus::End);
  EXPECT_LE(rest.given, 2 * kMaxCsvRecordBytes + 65536);
}

TEST(CsvReader, FieldsWrittenForCsvReadBackTheSame) {
  // The first field starts with a byte order mark, which must not be taken
  // for the file's own.
  const std::vector<std::string> fields = {"\xEF\xBB\xBFplain", "Smith, John", "say \"hi\"", "two\r\nlines", "",
                                           " blanks "};
  std::string line;
  for (const std::string& field : fields) {
    // Relies on the first field not being empty: the line is then never empty again, and the empty
    // field later in the list still gets its comma.
    if (!line.empty()) line += ',';
    AppendCsvField(line, field);
  }
  // Quotes appear only where reading back needs them: around a comma, a quote, a line end or a
  // leading byte order mark. The empty field and the one with outer blanks stay bare.
  EXPECT_EQ(line, "\"\xEF\xBB\xBFplain\",\"Smith, John\",\"say \"\"hi\"\"\",\"two\r\nlines\",, blanks ");
  EXPECT_EQ(ReadAll(line + "\r\n"), (std::vector<Read>{{1, fields}}));
}

}  // namespace
}  // namespace quarlo::cli
