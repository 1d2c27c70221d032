// The help topic F1 opens: the topic of the window or dialog in front.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace quarlo {

// A window as the screen shows it: its name and caption.
struct WindowInFront {
  std::string name;
  std::string caption;
};

// The help topic of the first of `frontToBack` that has one: a window by
// its name (the common dialog by its caption too: "Print" is the print
// panel, any other the file panel). Message and input boxes have none, so
// a box stands for the window that asked it. "Contents" when none has one.
std::string ContextHelpTopic(const std::vector<WindowInFront>& frontToBack);

// Every topic the table names, for a check against the help text.
std::vector<std::string_view> ContextHelpTopics();

}  // namespace quarlo
