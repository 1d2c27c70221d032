// One topic's lines: read from the file by the topic's position, with TABs
// opened into blanks, and the same lines as they go to the printer.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "help/help_index.h"

namespace quarlo {

// Tab stops stand every 8 columns (columns 1, 9, 17, ...), for every topic.
inline constexpr int kHelpTabWidth = 8;

// Replaces each TAB by blanks up to the next tab stop. The result is cut
// at kMaxHelpLineLength characters, as any line of the file is.
std::string ExpandTabs(std::string_view line);

enum class HelpTopicStatus {
  Ok,
  ReadFailed,  // the file ended early or the read failed
  OutOfMemory,
};

// Reads the entry's lineCount lines from its bodyPosition in the open file,
// TABs expanded. `lines` is replaced only when the status is Ok.
HelpTopicStatus LoadTopicLines(int fd, const HelpTopicEntry& entry, std::vector<std::string>& lines);

// The topic as sent to the printer: every line followed by a carriage
// return and a line feed, so each prints on a line of its own. A topic
// without lines prints one empty line.
std::string HelpPrintText(const std::vector<std::string>& lines);

}  // namespace quarlo
