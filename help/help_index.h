// The topic index of a help file: one entry per marker line, in file order.
//
// The file is lines of text. A marker line reads ".TOPIC:" once its trailing
// blanks are taken off (exactly so: a leading blank or small letters make it
// an ordinary line). The line after a marker is the topic's name, whatever it
// reads, even ".TOPIC:". The lines after the name, up to the next marker or
// the end of the file, are the topic's body. Lines before the first marker
// belong to no topic. A marker on the last line of the file has no name
// after it and gives no topic.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "help/help_file.h"

namespace quarlo {

// Topic and line numbers are 16-bit: a file holds at most this many topics
// and a topic at most this many lines. What lies beyond is not indexed: the
// index stops at the last topic that fits, and a longer topic keeps its
// first kMaxHelpTopicLines lines. Likewise nothing beyond the first
// kMaxHelpFileSize bytes of the file is read.
inline constexpr int kMaxHelpTopics = 32767;
inline constexpr int kMaxHelpTopicLines = 32767;

struct HelpTopicEntry {
  std::string name;               // the name line as read
  std::int32_t bodyPosition = 0;  // byte position just after the name line's end
  std::int16_t lineCount = 0;     // number of body lines
};

bool IsMarkerLine(std::string_view line);

// Topic names are looked up with the letters a to z upper-cased on both
// sides; other characters (accented letters too) compare as they are.
std::string HelpUpperCase(std::string_view name);

enum class HelpIndexStatus {
  Ok,        // at least one topic
  NoTopics,  // no marker line: not a help file
  ReadFailed,
  OutOfMemory,
};

// Reads the whole file once from its start and fills `topics` (emptied
// first). A line cut at kMaxHelpLineLength is never a marker line.
HelpIndexStatus IndexHelpFile(int fd, std::vector<HelpTopicEntry>& topics);

}  // namespace quarlo
