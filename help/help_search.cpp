/*
 * Copies the topic names out of the index and sorts the copy without regard to case, leaving the
 * index in its own order.
 */
#include "help/help_search.h"

#include <algorithm>
#include <cctype>

namespace quarlo {

std::vector<std::string> SortedTopicNames(const std::vector<HelpTopicEntry>& topics) {
  std::vector<std::string> names;
  names.reserve(topics.size());
  for (const HelpTopicEntry& topic : topics) names.push_back(topic.name);
  std::stable_sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
      // tolower is undefined for negative values, which a char above 127 can be, hence the casts.
      return std::tolower(static_cast<unsigned char>(x)) < std::tolower(static_cast<unsigned char>(y));
    });
  });
  return names;
}

}  // namespace quarlo
