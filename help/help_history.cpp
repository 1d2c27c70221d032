/*
 * Keeps topic names in a deque, newest at the back, trimmed from the front.
 */
#include "help/help_history.h"

#include <utility>

namespace quarlo {

void HelpHistory::Record(const std::string& topicName) {
  entries_.push_back(topicName);
  while (Count() > kMaxEntries) entries_.pop_front();
}

std::optional<std::string> HelpHistory::TakeBack() {
  if (Count() < 2) return std::nullopt;
  entries_.pop_back();
  // From A, B, C this takes B and leaves A; showing B makes it A, B.
  std::string previous = std::move(entries_.back());
  entries_.pop_back();
  return previous;
}

std::vector<std::string> HelpHistory::MostRecentFirst() const { return {entries_.rbegin(), entries_.rend()}; }

}  // namespace quarlo
