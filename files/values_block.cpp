/*
 * Turns the optional key and value lines at the end of a line file into a vector and back.
 * ReadValuesBlock fills the vector in file order, the find and set functions search it from the
 * front, and AddValuesBlock writes it out under a marker line. Reading keeps duplicate keys, so
 * the first entry of a key is the one that counts.
 */
#include "files/values_block.h"

#include <algorithm>
#include <utility>

namespace files {
namespace {

constexpr std::string_view kMarkerLead = "[values ";

// "[values N]" with N a whole number from 1: the block's version; 0 for
// any other line.
int MarkerVersion(std::string_view line) {
  if (!line.starts_with(kMarkerLead) || !line.ends_with(']')) return 0;
  const std::string_view digits = line.substr(kMarkerLead.size(), line.size() - kMarkerLead.size() - 1);
  // Four digits at most keep the sum below from overflowing an int. "[values 0]" passes here but
  // yields 0, so it counts as no marker.
  if (digits.empty() || digits.size() > 4 || digits.find_first_not_of("0123456789") != std::string_view::npos) return 0;
  int version = 0;
  for (char c : digits) version = version * 10 + (c - '0');
  return version;
}

}  // namespace

bool IsValueKey(std::string_view key) {
  if (key.empty()) return false;
  for (char c : key)
    if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-')) return false;
  return true;
}

std::string ValuesMarker(int version) { return std::string(kMarkerLead) + std::to_string(version) + "]"; }

const std::string* FindValue(const std::vector<FileValue>& values, std::string_view key) {
  for (const FileValue& v : values)
    if (v.key == key) return &v.value;
  return nullptr;
}

void SetValue(std::vector<FileValue>& values, std::string_view key, std::string value) {
  for (FileValue& v : values)
    if (v.key == key) {
      v.value = std::move(value);
      return;
    }
  values.push_back({std::string(key), std::move(value)});
}

void SetOnlyValue(std::vector<FileValue>& values, std::string_view key, std::optional<std::string> value) {
  const auto first = std::find_if(values.begin(), values.end(), [&](const FileValue& v) { return v.key == key; });
  // Kept as an index because the erase below invalidates the iterator. Nothing before the first
  // match is erased, so the index still holds: setting b in a, b, c, b gives 1, the erase leaves
  // a, c, and the insert makes a, b, c.
  const std::ptrdiff_t at = first - values.begin();
  // Later ones would read as the key's once the first is gone.
  std::erase_if(values, [&](const FileValue& v) { return v.key == key; });
  if (!value) return;
  values.insert(values.begin() + std::min<std::ptrdiff_t>(at, std::ssize(values)),
                {std::string(key), std::move(*value)});
}

void AddValuesBlock(LineFileWriter& writer, const std::vector<FileValue>& values, int version) {
  if (values.empty()) return;
  writer.AddText(ValuesMarker(version));
  for (const FileValue& v : values) writer.AddText(v.key + "=" + v.value);
}

ValuesBlockRead ReadValuesBlock(LineFileReader& reader) {
  ValuesBlockRead block;
  std::string line;
  if (reader.ReadText(line) != LineStatus::Ok) return block;
  const int version = MarkerVersion(line);
  if (version == 0) return block;
  block.lines = 1;
  for (;;) {
    const LineStatus status = reader.ReadText(line);
    if (status == LineStatus::EndOfFile) break;
    ++block.lines;
    if (status != LineStatus::Ok) {
      block.status = status;
      break;
    }
    // The first "=" splits the line, so a value may hold more of them: "note=a=b" gives the key
    // "note" and the value "a=b".
    const std::size_t equals = line.find('=');
    if (equals == std::string::npos || !IsValueKey(std::string_view(line).substr(0, equals))) continue;
    block.values.push_back({line.substr(0, equals), line.substr(equals + 1)});
  }
  // A block without values is no block: the file is its fixed lines.
  if (!block.values.empty()) block.version = version;
  return block;
}

}  // namespace files
