/*
 * Splits a help file into topics in one pass over its lines. A marker line closes the topic before
 * it, the next line is taken as a name, and the lines after that are only counted, so the index
 * holds names, positions and counts but no body text.
 */
#include "help/help_index.h"

#include <new>

namespace quarlo {
namespace {

constexpr std::string_view kMarker = ".TOPIC:";
// Large blocks: the whole file passes through here once at registration.
constexpr std::size_t kIndexBlockSize = 64 * 1024;

}  // namespace

bool IsMarkerLine(std::string_view line) {
  if (line.size() < kMarker.size() || line.compare(0, kMarker.size(), kMarker) != 0) return false;
  for (std::size_t at = kMarker.size(); at < line.size(); ++at) {
    if (line[at] != ' ') return false;
  }
  return true;
}

std::string HelpUpperCase(std::string_view name) {
  std::string upper(name);
  for (char& ch : upper) {
    if (ch >= 'a' && ch <= 'z') ch = static_cast<char>(ch - 'a' + 'A');
  }
  return upper;
}

HelpIndexStatus IndexHelpFile(int fd, std::vector<HelpTopicEntry>& topics) {
  topics.clear();
  try {
    HelpLineReader reader(fd, 0, kIndexBlockSize);
    std::string_view line;
    bool cut = false;
    bool collecting = false;  // the last topic is still taking body lines
    int count = 0;            // lines since the last marker; those before the first are dropped
    HelpLineStatus status;
    while ((status = reader.Next(line, &cut)) == HelpLineStatus::Ok) {
      if (line.empty() || line[0] != '.' || cut || !IsMarkerLine(line)) {
        // Stops at 32767, the largest value the 16-bit lineCount can hold, so the casts below lose
        // nothing.
        if (count < kMaxHelpTopicLines) ++count;
        continue;
      }
      if (collecting) topics.back().lineCount = static_cast<std::int16_t>(count);
      // Stays false until a name is read: if the file ends right after this marker, or the index
      // is full, the final store below must not overwrite the finished count with 0.
      collecting = false;
      count = 0;
      if (static_cast<int>(topics.size()) == kMaxHelpTopics) break;
      status = reader.Next(line);
      if (status != HelpLineStatus::Ok) break;
      // The count stays 0 until the next marker or the end of the file supplies it.
      topics.push_back({std::string(line), static_cast<std::int32_t>(reader.Position()), 0});
      collecting = true;
    }
    if (status == HelpLineStatus::ReadFailed) {
      topics.clear();
      return HelpIndexStatus::ReadFailed;
    }
    if (collecting) topics.back().lineCount = static_cast<std::int16_t>(count);
    if (topics.empty()) return HelpIndexStatus::NoTopics;
    topics.shrink_to_fit();
  } catch (const std::bad_alloc&) {
    topics.clear();
    topics.shrink_to_fit();
    return HelpIndexStatus::OutOfMemory;
  }
  return HelpIndexStatus::Ok;
}

}  // namespace quarlo
