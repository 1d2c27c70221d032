/*
 * Scans the windows from the front and falls back to a fixed topic.
 */
#include "help/context_help.h"

namespace quarlo {

std::string ContextHelpTopic(const std::vector<WindowInFront>& frontToBack) {
  for (const WindowInFront& window : frontToBack)
    if (!window.topic.empty()) return window.topic;
  return "Contents";
}

}  // namespace quarlo
