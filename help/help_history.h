// The topics the reader has seen, for Back and the History list.
#pragma once

#include <deque>
#include <optional>
#include <string>
#include <vector>

namespace quarlo {

// At most kMaxEntries names, the oldest dropped first. Every topic shown is
// recorded, under its name as the index holds it, each time it is shown, so
// the list may hold repeats.
class HelpHistory {
 public:
  static constexpr int kMaxEntries = 20;

  void Record(const std::string& topicName);
  void Clear() { entries_.clear(); }
  int Count() const { return static_cast<int>(entries_.size()); }

  // Back: drops the current topic and the one before it and returns the
  // one before, which is recorded again once it is shown. Nothing without
  // a topic before the current one.
  std::optional<std::string> TakeBack();

  // For the History list: the most recent first. The list opens on its
  // second entry, the topic seen before the current one.
  std::vector<std::string> MostRecentFirst() const;

  bool BackEnabled() const { return Count() >= 2; }
  bool HistoryEnabled() const { return Count() >= 3; }

 private:
  std::deque<std::string> entries_;  // the oldest first
};

}  // namespace quarlo
