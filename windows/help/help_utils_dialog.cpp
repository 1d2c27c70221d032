/*
 * Runs one modal choice from a list of topic names and returns the name picked. ChooseHelpTopic
 * loads the dialog, fills one of two lists laid over the same place, shows it modally, then reads
 * the tag and unloads. The button handlers only set the tag and hide the window, which lets the
 * waiting call go on. The caption decides which list Okay reads, so it must change together with
 * the list shown.
 */
#include "windows/help/help_utils_dialog.h"

#include <initializer_list>

#include "toolkit/toolkit.h"

namespace quarlo {

void HelpUtilsDialog::build() {
  // clang-format off
  declare({.caption = "Search", .at = {3, 14}, .size = {18, 55}, .bg = tk::kLightGrey, .fg = tk::kBlack,
           .helpTopic = "Search and History"});
  txtCopyArea = &put<tk::TextBox>({.name = "txtCopyArea", .at = {2, 1}, .size = {14, 45}, .tab = 0, .visible = false});
  lstSearch = &put<tk::ListBox>({.name = "lstSearch", .at = {2, 1}, .size = {14, 37}, .tab = 1});
  lblSelectText = &put<tk::Label>({.name = "lblSelectText", .at = {1, 3}, .size = {1, 38}, .tab = 5, .caption = "Select text to copy to the Clipboard:", .visible = false});
  lblSelectTopic = &put<tk::Label>({.name = "lblSelectTopic", .at = {1, 3}, .size = {1, 26}, .tab = 6, .caption = "Select topic to display:"});
  lstHistory = &put<tk::ListBox>({.name = "lstHistory", .at = {2, 1}, .size = {14, 37}, .tab = 2, .visible = false});
  cmdOK = &put<tk::CommandButton>({.name = "cmdOK", .at = {2, 40}, .size = {3, 12}, .tab = 3, .caption = "&Okay", .isDefault = true});
  cmdCancel = &put<tk::CommandButton>({.name = "cmdCancel", .at = {5, 40}, .size = {3, 12}, .tab = 4, .caption = "&Cancel", .isCancel = true});
  // clang-format on
  lstSearch->sorted = true;

  cmdOK->onClick = [this] { cmdOK_Click(); };
  cmdCancel->onClick = [this] { cmdCancel_Click(); };
  // A double click chooses the name at once.
  lstSearch->onDblClick = [this] { cmdOK_Click(); };
  lstHistory->onDblClick = [this] { cmdOK_Click(); };
}

void HelpUtilsDialog::onLoad() {
  // Centres the dialog by whole cells: 18 by 55 on a screen of 25 by 80 goes to row 3, column 12.
  move((tk::ScreenHeight() - height) / 2, (tk::ScreenWidth() - width) / 2, height, width);
  bg = colours_.dialogBack;
  fg = colours_.dialogFore;
  const std::initializer_list<tk::Control*> coloured = {lstSearch, lstHistory, lblSelectText, lblSelectTopic,
                                                        txtCopyArea};
  for (tk::Control* c : coloured) {
    c->bg = colours_.dialogBack;
    c->fg = colours_.dialogFore;
  }
  cmdOK->bg = colours_.dialogBack;
  cmdCancel->bg = colours_.dialogBack;
}

// Hides instead of unloading, because ChooseHelpTopic still has to read the tag.
void HelpUtilsDialog::cmdOK_Click() {
  if (caption == "Search")
    tag = lstSearch->text();
  else if (caption == "History")
    tag = lstHistory->text();
  hide();
}

void HelpUtilsDialog::cmdCancel_Click() {
  tag.clear();
  hide();
}

std::string ChooseHelpTopic(HelpUtilsMode mode, const std::vector<std::string>& names,
                            const HelpViewerOptions& colours) {
  // The dialog lives for this call alone, and load must come before the lists are filled, since
  // build creates them.
  HelpUtilsDialog dialog(colours);
  dialog.load();
  if (mode == HelpUtilsMode::Search) {
    // Already in the sorted list's order, so each name goes in at the end.
    for (const std::string& name : names) dialog.lstSearch->addItem(name);
    dialog.lstSearch->setListIndex(0);
  } else {
    for (const std::string& name : names) dialog.lstHistory->addItem(name);
    dialog.caption = "History";
    // The topic seen before the current one: Okay goes back to it.
    dialog.lstHistory->setListIndex(1);
    dialog.lstHistory->visible = true;
    dialog.lstSearch->visible = false;
  }
  dialog.showModal();
  // Copied while the dialog is still loaded.
  std::string chosen = dialog.tag;
  dialog.unload();
  return chosen;
}

}  // namespace quarlo
