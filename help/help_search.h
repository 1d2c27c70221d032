// The Search list: every topic of the index once per marker line, names
// that occur twice included.
#pragma once

#include <string>
#include <vector>

#include "help/help_index.h"

namespace quarlo {

// Sorted as the toolkit's sorted list box sorts (letters a to z without
// regard to case, equal names in index order), so the list can be filled
// in this order without the list box sorting each entry in again.
std::vector<std::string> SortedTopicNames(const std::vector<HelpTopicEntry>& topics);

}  // namespace quarlo
