// The block of values that lets one of the program's line files grow: after
// the lines a file has always had, a marker line naming the block's version,
// "[values 1]", then one line a value, "key=value" (the key in small
// letters, digits and hyphens, the value a text as typed, in the PC
// character set), in the order written, to the end of the file. A file with
// no such value ends after its fixed lines, as it always did.
//
// The reader takes the block of any version (a later version adds keys and
// keeps the form of its lines) and keeps every value, known to this program
// or not, so that a save gives back what it does not know; a line of the
// block without a key and "=" is passed over, and anything after the fixed
// lines that does not start with a marker is passed over too. The writer
// writes the block only when there are values, under the later of the
// version read and its own.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "files/line_file.h"

namespace files {

// A value kept after the fixed lines.
struct FileValue {
  std::string key;  // small letters, digits and hyphens
  std::string value;

  bool operator==(const FileValue&) const = default;
};

// Whether `key` may name a value: one or more small letters, digits and
// hyphens.
bool IsValueKey(std::string_view key);

// "[values N]".
std::string ValuesMarker(int version);

// The first value of that key, if any.
const std::string* FindValue(const std::vector<FileValue>& values, std::string_view key);
// The first value of that key replaced, or added at the end.
void SetValue(std::vector<FileValue>& values, std::string_view key, std::string value);
// The key left with one value, `value`, in the place of its first (at the
// end when it had none), or with none when `value` is empty: what a reader
// taking the first then reads is exactly `value`.
void SetOnlyValue(std::vector<FileValue>& values, std::string_view key, std::optional<std::string> value);

// The block as `writer`'s next lines: nothing when there are no values.
void AddValuesBlock(LineFileWriter& writer, const std::vector<FileValue>& values, int version);

// What follows a file's fixed lines.
struct ValuesBlockRead {
  std::vector<FileValue> values;  // in the file's order
  int version = 0;                // the block's; 0 when it holds no values (or there is none)
  // Ok when the file ended (or the line after the fixed ones is no marker);
  // else why a line of the block could not be read (LineTooLong,
  // ReadFailed), `values` holding those before it.
  LineStatus status = LineStatus::Ok;
  int lines = 0;  // lines taken after the fixed ones, the marker and a failed line counted
};

// Reads on from the line after the fixed ones. A line there that cannot be
// read, or that is no marker, is no block (and no failure).
ValuesBlockRead ReadValuesBlock(LineFileReader& reader);

}  // namespace files
