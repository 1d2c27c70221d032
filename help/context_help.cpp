/*
 * Picks a help topic by matching the windows on screen, front to back, against a fixed table of
 * window names and captions. The same table supplies the list of topics to check.
 */
#include "help/context_help.h"

#include <array>

namespace quarlo {
namespace {

struct WindowTopic {
  std::string_view window;
  std::string_view caption;  // empty: any caption
  std::string_view topic;
};

// First match wins, so a window's captioned rows stand before its plain one.
constexpr std::array<WindowTopic, 9> kWindowTopics{{
    {"Amort", "", "Amortization Schedule"},
    {"Lncalc", "", "Loan Calculator"},
    {"Prefs", "", "Program Preferences"},
    {"Prtwhere", "", "Print Destination"},
    {"frmCmnDlg", "Print", "Print Dialog"},
    {"frmCmnDlg", "", "File Dialogs"},
    {"frmHelpMain", "", "Using Help"},
    {"frmHelpUtils", "", "Search and History"},
    {"Quarlo", "", "Contents"},
}};

constexpr std::string_view kNoTopic = "Contents";

}  // namespace

std::string ContextHelpTopic(const std::vector<WindowInFront>& frontToBack) {
  for (const WindowInFront& window : frontToBack) {
    // The front window tries the whole table before the next window is looked at: frmCmnDlg
    // captioned "Open" passes over the "Print" row and gets "File Dialogs".
    for (const WindowTopic& row : kWindowTopics) {
      if (row.window == window.name && (row.caption.empty() || row.caption == window.caption))
        return std::string(row.topic);
    }
  }
  return std::string(kNoTopic);
}

std::vector<std::string_view> ContextHelpTopics() {
  // "Contents" comes twice: here and from the Quarlo row.
  std::vector<std::string_view> topics{kNoTopic};
  for (const WindowTopic& row : kWindowTopics) topics.push_back(row.topic);
  return topics;
}

}  // namespace quarlo
