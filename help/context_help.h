// The help topic F1 opens: the topic of the window or dialog in front, as
// each window declares it.
#pragma once

#include <string>
#include <vector>

namespace quarlo {

// A window as the screen shows it: its name and the help topic it declares
// ("" none: a message or input box, a notice).
struct WindowInFront {
  std::string name;
  std::string topic;
};

// The topic of the first of `frontToBack` that declares one, so that a box
// stands for the window that asked it; "Contents" when none does.
std::string ContextHelpTopic(const std::vector<WindowInFront>& frontToBack);

}  // namespace quarlo
