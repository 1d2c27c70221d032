// The small modal dialog the viewer's Search... and History... share: a
// list of topic names to choose one from. It is loaded for one use, so each
// use starts from its design (caption "Search", the topic list shown), and
// it hands its answer back in its tag: the name chosen, or empty.
#pragma once

#include <string>
#include <vector>

#include "help/help_options.h"
#include "toolkit/window.h"

namespace quarlo {

enum class HelpUtilsMode {
  Search,   // every topic, sorted, the first selected
  History,  // the topics seen, most recent first, the one before the current selected
};

class HelpUtilsDialog : public tk::Window {
 public:
  // Coloured with the viewer's dialog colours each time it loads.
  explicit HelpUtilsDialog(const HelpViewerOptions& colours) : tk::Window("frmHelpUtils"), colours_(colours) {}

  tk::Ref<tk::TextBox> txtCopyArea;  // no mode shows it
  tk::Ref<tk::ListBox> lstSearch;
  tk::Ref<tk::Label> lblSelectText;  // no mode shows it
  tk::Ref<tk::Label> lblSelectTopic;
  tk::Ref<tk::ListBox> lstHistory;
  tk::Ref<tk::CommandButton> cmdOK;
  tk::Ref<tk::CommandButton> cmdCancel;

  void cmdOK_Click();
  void cmdCancel_Click();

 protected:
  void build() override;
  void onLoad() override;

 private:
  HelpViewerOptions colours_;
};

// Fills the dialog in its mode with `names` (for Search already in the
// sorted list's order, for History most recent first), shows it modally and
// returns the topic chosen, or an empty text when it was cancelled or
// closed.
std::string ChooseHelpTopic(HelpUtilsMode mode, const std::vector<std::string>& names,
                            const HelpViewerOptions& colours);

}  // namespace quarlo
