// The help viewer: a bar of five buttons over a text area in which the
// topic on show is drawn from its top line and left column. Links are
// selected with Tab and Shift+Tab and followed with Enter or a click.
//
// The window is thin above the help engine, which it owns for the whole
// run: loading the window registers the help file afresh and shows the
// topic the caller left in the clipboard text; unloading it closes the
// file. The engine may close the viewer from inside any of its calls (a
// file gone, no memory), so every handler here stops touching the window
// once it is unloaded.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "help/help_engine.h"
#include "help/help_links.h"
#include "help/help_location.h"
#include "help/help_options.h"
#include "toolkit/window.h"
#include "windows/shared/print_job_stream.h"

namespace quarlo {

class HelpMainWindow : public tk::Window, public HelpViewer {
 public:
  // `dataDirectories` are where the help file is looked for when the
  // current directory has none (the program's DefaultHelpDirectories()).
  explicit HelpMainWindow(std::vector<std::string> dataDirectories = DefaultHelpDirectories());

  // 0 Contents, 1 Search..., 2 Back, 3 History..., 4 Print.
  std::array<tk::Ref<tk::CommandButton>, kHelpButtonCount> cmdButtonBar;
  tk::Ref<tk::PictureBox> pctBackground;
  // Lies beyond the right edge, unseen: it only carries the scroll position.
  tk::Ref<tk::VScrollBar> vscHelp;

  void HelpShowTopic(const std::string& topicName);
  // False, with the engine's message, when no help file is open.
  bool HelpSetOptions(const HelpOptionValues& values);
  // Unloads the viewer for good: every later close unloads it too.
  void HelpClose();
  // Draws the page from topic line `topLine` and text column `leftColumn`.
  void HelpDisplayPage(int topLine, int leftColumn);

  // The button bar's commands.
  void cmdButtonBar_Click(int index);
  void HelpSearch();
  void HelpBack();
  void HelpHistoryList();
  void HelpPrint();
  // What the user sees while a Print waits for its printer (the program
  // gives the printing notice; without one nothing is shown).
  PrintWaitNotice printWaitNotice;

  HelpEngine& Engine() { return engine_; }
  // The topic on show, or 50 empty lines before the first one.
  const std::vector<std::string>& Lines() const;
  int TopLine() const { return topLine_; }
  int LeftColumn() const { return leftColumn_; }
  const HelpLink& SelectedLink() const { return selected_; }

  // What the engine asks of the viewer.
  void ShowHelpMessage(const std::string& text) override;
  void CloseViewer() override { HelpClose(); }
  void EnableTopicButtons() override;
  void PresentTopic(const std::string& askedName, const std::string& indexName) override;

 protected:
  void build() override;
  void onLoad() override;
  void onUnload(bool& cancel) override;
  void onResize() override;

 private:
  void ApplyOptions();
  void SelectNextLink(bool backwards);
  void FollowClick(int x, int y);
  void pctBackground_KeyDown(int& keyCode, int shift);
  void pctBackground_KeyPress(int& ascii);
  // The left column at which the longest line ends at the right edge.
  int RightmostColumn() const;

  HelpEngine engine_;
  bool loading_ = false;     // the caller shows the window once it has loaded
  bool topicShown_ = false;  // since this load
  std::string topicName_;    // the topic on show, as the help file names it
  int topLine_ = 1;
  int leftColumn_ = 1;
  HelpLink selected_;
  bool unloadRequested_ = false;  // set by HelpClose for the rest of the run
};

}  // namespace quarlo
