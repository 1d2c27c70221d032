#include "help/help_topic.h"

#include <new>
#include <utility>

namespace quarlo {
namespace {

// Most topics fit a block or two; a topic is read from its own position.
constexpr std::size_t kTopicBlockSize = 16 * 1024;

}  // namespace

std::string ExpandTabs(std::string_view line) {
  std::string out;
  out.reserve(line.size());
  for (char ch : line) {
    if (out.size() >= kMaxHelpLineLength) break;
    if (ch == '\t') {
      const std::size_t stop = (out.size() / kHelpTabWidth + 1) * kHelpTabWidth;
      out.resize(stop, ' ');
    } else {
      out += ch;
    }
  }
  if (out.size() > kMaxHelpLineLength) out.resize(kMaxHelpLineLength);
  return out;
}

HelpTopicStatus LoadTopicLines(int fd, const HelpTopicEntry& entry, std::vector<std::string>& lines) {
  try {
    std::vector<std::string> loaded;
    loaded.reserve(entry.lineCount > 0 ? static_cast<std::size_t>(entry.lineCount) : 0);
    HelpLineReader reader(fd, entry.bodyPosition, kTopicBlockSize);
    std::string_view line;
    for (int number = 0; number < entry.lineCount; ++number) {
      // A file that has lost its end since it was indexed fails here too.
      if (reader.Next(line) != HelpLineStatus::Ok) return HelpTopicStatus::ReadFailed;
      loaded.push_back(ExpandTabs(line));
    }
    lines = std::move(loaded);
  } catch (const std::bad_alloc&) {
    return HelpTopicStatus::OutOfMemory;
  }
  return HelpTopicStatus::Ok;
}

std::string HelpPrintText(const std::vector<std::string>& lines) {
  if (lines.empty()) return "\r\n";
  std::string text;
  for (const std::string& line : lines) {
    text += line;
    text += "\r\n";
  }
  return text;
}

}  // namespace quarlo
