#include "windows/help/help_main_window.h"

#include <algorithm>
#include <cctype>
#include <utility>

#include "toolkit/toolkit.h"
#include "windows/help/help_print.h"
#include "windows/help/help_utils_dialog.h"

namespace quarlo {
namespace {

// The lines an empty viewer scrolls through before any topic is shown.
constexpr int kEmptyViewerLines = 50;

}  // namespace

HelpMainWindow::HelpMainWindow(std::vector<std::string> dataDirectories)
    : tk::Window("frmHelpMain"), engine_(std::move(dataDirectories)) {}

void HelpMainWindow::build() {
  // clang-format off
  declare({.caption = "Help", .at = {3, 7}, .size = {19, 66}, .bg = tk::kLightGrey, .fg = tk::kBlack,
           .helpTopic = "Using Help"});
  cmdButtonBar[0] = &put<tk::CommandButton>({.name = "cmdButtonBar", .index = 0, .at = {0, 0}, .size = {3, 12}, .tab = 1, .caption = "&Contents", .enabled = false, .tabStop = false});
  cmdButtonBar[1] = &put<tk::CommandButton>({.name = "cmdButtonBar", .index = 1, .at = {0, 13}, .size = {3, 12}, .tab = 2, .caption = "&Search...", .enabled = false, .tabStop = false});
  cmdButtonBar[2] = &put<tk::CommandButton>({.name = "cmdButtonBar", .index = 2, .at = {0, 26}, .size = {3, 12}, .tab = 3, .caption = "&Back", .enabled = false, .tabStop = false});
  cmdButtonBar[3] = &put<tk::CommandButton>({.name = "cmdButtonBar", .index = 3, .at = {0, 39}, .size = {3, 12}, .tab = 4, .caption = "His&tory...", .enabled = false, .tabStop = false});
  cmdButtonBar[4] = &put<tk::CommandButton>({.name = "cmdButtonBar", .index = 4, .at = {0, 52}, .size = {3, 12}, .tab = 5, .caption = "&Print", .tabStop = false});
  pctBackground = &put<tk::PictureBox>({.name = "pctBackground", .at = {3, 0}, .size = {14, 64}, .tab = 0});
  vscHelp = &put<tk::VScrollBar>({.name = "vscHelp", .at = {3, 72}, .size = {16, 1}, .tab = 6, .tabStop = false});
  // clang-format on

  // The text area holds the keyboard focus; the buttons answer to letters.
  pctBackground->takesFocus = true;
  pctBackground->tabStop = true;
  // A fresh load starts at the top, before the change handler is set.
  vscHelp->min = 1;
  vscHelp->setValue(1);

  for (int index = 0; index < kHelpButtonCount; ++index) {
    cmdButtonBar[index]->onClick = [this, index] { cmdButtonBar_Click(index); };
  }
  vscHelp->onChange = [this] {
    HelpDisplayPage(vscHelp->value(), leftColumn_);
    pctBackground->setFocus();
  };
  pctBackground->onKeyDown = [this](int& keyCode, int shift) { pctBackground_KeyDown(keyCode, shift); };
  pctBackground->onKeyPress = [this](int& ascii) { pctBackground_KeyPress(ascii); };
  pctBackground->onMouseUp = [this](int /*button*/, int /*shift*/, int y, int x) { FollowClick(x, y); };
}

void HelpMainWindow::onLoad() {
  topicShown_ = false;
  topLine_ = 1;
  leftColumn_ = 1;
  selected_ = {};
  // The window appears once it has loaded, so a help file that is not
  // there is reported without an empty viewer behind the message.
  loading_ = true;
  struct Loading {
    bool& flag;
    ~Loading() { flag = false; }
  } loading{loading_};

  move((tk::ScreenHeight() - height) / 2, (tk::ScreenWidth() - width) / 2, height, width);
  // A missing file or a lack of memory has closed the window already; a
  // file without topics leaves it open and empty.
  if (!engine_.HelpRegister("QUARLO.HLP", *this) || !isLoaded()) return;
  if (!HelpSetOptions({.textBack = 3,
                       .textFore = 0,
                       .dialogBack = 7,
                       .dialogFore = 0,
                       .barColour = 7,
                       .linkColour = 15,
                       .flags = kHelpEscCloses | kHelpUnloadOnClose}))
    return;
  HelpShowTopic(tk::ClipboardText());
}

void HelpMainWindow::onUnload(bool& cancel) {
  if (!engine_.Options().unloadOnClose && !unloadRequested_) {
    // Closing only hides: the file, the topic, its page and the history stay.
    cancel = true;
    hide();
    return;
  }
  engine_.CloseFile();
}

void HelpMainWindow::onResize() {
  if (!pctBackground) return;
  const tk::Rect inner = innerRect();
  if (inner.height > 3) {
    const int bar = engine_.Options().barHeight;
    pctBackground->move(bar, 0, inner.height - bar, inner.width);
    vscHelp->largeChange = pctBackground->height;
    vscHelp->max = std::max(static_cast<int>(Lines().size()) - pctBackground->height + 1, 1);
  }
  HelpDisplayPage(topLine_, leftColumn_);
  pctBackground->setFocus();
}

const std::vector<std::string>& HelpMainWindow::Lines() const {
  static const std::vector<std::string> kEmpty(kEmptyViewerLines);
  return topicShown_ ? engine_.TopicLines() : kEmpty;
}

void HelpMainWindow::HelpShowTopic(const std::string& topicName) {
  // A copy: presenting the topic clears the selected link it may come from.
  const std::string name = topicName;
  engine_.HelpShowTopic(name, *this);
}

bool HelpMainWindow::HelpSetOptions(const HelpOptionValues& values) {
  if (!engine_.HelpSetOptions(values, *this)) return false;
  ApplyOptions();
  return true;
}

void HelpMainWindow::ApplyOptions() {
  const HelpViewerOptions& options = engine_.Options();
  pctBackground->bg = options.textBack;
  pctBackground->fg = options.textFore;
  bg = options.barColour;
  const auto columns = HelpButtonColumns(options);
  for (int index = 0; index < kHelpButtonCount; ++index) {
    tk::CommandButton& button = *cmdButtonBar[index];
    button.bg = options.barColour;
    button.visible = !options.buttonHidden[index];
    if (columns[index] >= 0) button.col = columns[index];
  }
  // The page is drawn in the text area's colours.
  HelpDisplayPage(topLine_, leftColumn_);
}

void HelpMainWindow::HelpClose() {
  unloadRequested_ = true;
  unload();
}

void HelpMainWindow::ShowHelpMessage(const std::string& text) { tk::MsgBox(text, tk::kOkOnly, "Help"); }

void HelpMainWindow::EnableTopicButtons() {
  cmdButtonBar[0]->enabled = true;
  cmdButtonBar[1]->enabled = true;
}

void HelpMainWindow::PresentTopic(const std::string& askedName, const std::string& indexName) {
  topicShown_ = true;
  topicName_ = indexName;
  const int lineCount = static_cast<int>(Lines().size());
  const int pageHeight = pctBackground->height;
  // The old selection goes first, so no page is drawn with it over the new text.
  selected_ = {};
  vscHelp->min = 1;
  vscHelp->max = std::max(lineCount - pageHeight + 1, 1);
  vscHelp->setValue(1);
  caption = "Help: " + askedName;
  if (innerRect().height > 3) vscHelp->largeChange = pageHeight;
  // The engine has recorded the topic already.
  const HelpHistory& history = engine_.History();
  cmdButtonBar[2]->enabled = history.BackEnabled();
  cmdButtonBar[3]->enabled = history.HistoryEnabled();
  HelpDisplayPage(1, 1);
}

void HelpMainWindow::HelpDisplayPage(int topLine, int leftColumn) {
  const std::vector<std::string>& lines = Lines();
  const int lineCount = static_cast<int>(lines.size());
  // A topic without lines is shown as an empty page.
  if (lineCount < topLine && !(lineCount == 0 && topLine == 1)) return;
  leftColumn = std::max(leftColumn, 1);
  const int width = pctBackground->width;
  const int height = pctBackground->height;
  const int fore = pctBackground->foreColour();
  const int back = pctBackground->backColour();
  tk::PrintSurface& page = pctBackground->surface;
  page.resize(height, width);
  page.cls();
  for (int row = 0; row < height; ++row) {
    std::string text;
    const int number = topLine + row;
    if (number >= 1 && number <= lineCount) {
      const std::string& line = lines[static_cast<std::size_t>(number - 1)];
      if (static_cast<std::size_t>(leftColumn - 1) < line.size()) text = line.substr(leftColumn - 1, width);
    }
    text.resize(static_cast<std::size_t>(width), ' ');
    page.currentRow = row;
    page.currentCol = 0;
    page.print(text, fore, back);
  }
  topLine_ = topLine;
  leftColumn_ = leftColumn;

  const int c = selected_.column;
  const std::string& name = selected_.name;
  if (selected_.line != 0 && selected_.line >= topLine && selected_.line < topLine + height) {
    page.currentRow = selected_.line - topLine;
    const int linkColour = engine_.Options().linkColour;
    if (leftColumn <= c && c <= leftColumn + width) {
      page.currentCol = c - leftColumn;
      page.print(name, linkColour, back);
    } else if (c + static_cast<int>(name.size()) >= leftColumn && leftColumn + width >= c) {
      // The link starts left of the page: the part of it still in view.
      page.currentCol = 0;
      page.print(name.substr(static_cast<std::size_t>(leftColumn - c)), linkColour, back);
    }
  }
  vscHelp->setValue(topLine);
  if (!loading_) show();
}

void HelpMainWindow::SelectNextLink(bool backwards) {
  const LinkSearchResult found = NextLink(Lines(), selected_, backwards);
  if (found.status == LinkSearch::None) return;
  if (found.status == LinkSearch::NoEndMarker) {
    ShowHelpMessage("No topic end marker found.");
    return;
  }
  const HelpPagePosition page =
      BringLinkIntoView({topLine_, leftColumn_}, pctBackground->height, pctBackground->width, found.link);
  selected_ = found.link;
  HelpDisplayPage(page.topLine, page.leftColumn);
}

void HelpMainWindow::FollowClick(int x, int y) {
  if (x < 0 || y < 0 || x >= pctBackground->width || y >= pctBackground->height) return;  // let go elsewhere
  const LinkClickResult click = LinkAtCell(Lines(), topLine_ + y, leftColumn_ + x);
  switch (click.kind) {
    case LinkClick::BeyondText:
      return;
    case LinkClick::NotOnLink:
      selected_.name.clear();
      HelpDisplayPage(topLine_, leftColumn_);
      return;
    case LinkClick::OnLink:
      // The link clicked becomes the selection as a whole, so the page
      // highlights the name Enter would follow if this topic is not there.
      selected_ = click.link;
      HelpDisplayPage(topLine_, leftColumn_);
      HelpShowTopic(click.link.name);
      return;
  }
}

int HelpMainWindow::RightmostColumn() const {
  std::size_t longest = 0;
  for (const std::string& line : Lines()) longest = std::max(longest, line.size());
  return std::max(static_cast<int>(longest) - pctBackground->width + 1, 1);
}

// A terminal reports no key release: Tab and the movement keys, which act
// as they are let go elsewhere, act as they are pressed here.
void HelpMainWindow::pctBackground_KeyDown(int& keyCode, int shift) {
  const int value = vscHelp->value();
  const bool ctrl = (shift & tk::CtrlMask) != 0;
  switch (keyCode) {
    case tk::key::Tab:
      SelectNextLink((shift & tk::ShiftMask) != 0);
      break;
    case tk::key::Up:
      if (value > 1) vscHelp->setValue(value - 1);
      break;
    case tk::key::Down:
      if (value < vscHelp->max) vscHelp->setValue(value + 1);
      break;
    case tk::key::PageUp:
      vscHelp->setValue(std::max(value - vscHelp->largeChange, 1));
      break;
    case tk::key::PageDown:
      vscHelp->setValue(std::min(value + vscHelp->largeChange, vscHelp->max));
      break;
    // Without Ctrl, Home and End and the side arrows move the page sideways,
    // for the lines of a help file wider than the text area.
    case tk::key::Home:
      if (ctrl)
        vscHelp->setValue(1);
      else
        HelpDisplayPage(topLine_, 1);
      break;
    case tk::key::End:
      if (ctrl)
        vscHelp->setValue(vscHelp->max);
      else
        HelpDisplayPage(topLine_, RightmostColumn());
      break;
    case tk::key::Left:
      if (leftColumn_ > 1) HelpDisplayPage(topLine_, leftColumn_ - 1);
      break;
    case tk::key::Right:
      if (leftColumn_ < RightmostColumn()) HelpDisplayPage(topLine_, leftColumn_ + 1);
      break;
    default:
      return;
  }
  keyCode = 0;
}

void HelpMainWindow::pctBackground_KeyPress(int& ascii) {
  if (ascii == 13) {
    ascii = 0;
    if (!selected_.name.empty()) HelpShowTopic(selected_.name);
    return;
  }
  if (ascii == 27) {
    ascii = 0;
    const HelpViewerOptions& options = engine_.Options();
    if (!options.escCloses) return;
    if (options.unloadOnClose)
      HelpClose();
    else
      hide();
    return;
  }
  static constexpr char kButtonLetters[kHelpButtonCount] = {'C', 'S', 'B', 'T', 'P'};
  if (ascii <= 0 || ascii >= 128) return;
  const char letter = static_cast<char>(std::toupper(ascii));
  for (int index = 0; index < kHelpButtonCount; ++index) {
    if (kButtonLetters[index] != letter) continue;
    ascii = 0;
    tk::CommandButton& button = *cmdButtonBar[index];
    if (button.visible && button.enabled) button.fireClick();
    return;
  }
}

void HelpMainWindow::cmdButtonBar_Click(int index) {
  switch (index) {
    case 0:
      pctBackground->setFocus();
      HelpShowTopic("Contents");
      break;
    case 1:
      HelpSearch();
      break;
    case 2:
      HelpBack();
      break;
    case 3:
      HelpHistoryList();
      break;
    case 4:
      HelpPrint();
      break;
    default:
      break;
  }
}

void HelpMainWindow::HelpSearch() {
  const std::optional<std::vector<std::string>> names = engine_.HelpSearchTopics(*this);
  if (!names || !isLoaded()) return;
  const std::string chosen = ChooseHelpTopic(HelpUtilsMode::Search, *names, engine_.Options());
  if (isVisible()) pctBackground->setFocus();
  if (!chosen.empty()) HelpShowTopic(chosen);
}

void HelpMainWindow::HelpHistoryList() {
  const std::string chosen =
      ChooseHelpTopic(HelpUtilsMode::History, engine_.History().MostRecentFirst(), engine_.Options());
  pctBackground->setFocus();
  if (!chosen.empty()) HelpShowTopic(chosen);
}

void HelpMainWindow::HelpBack() {
  pctBackground->setFocus();
  engine_.HelpBack(*this);
}

void HelpMainWindow::HelpPrint() {
  if (const auto failure = PrintHelpTopic(Lines(), tk::PrinterDestination(), topicName_, printWaitNotice)) {
    const HelpPrintBox box = HelpPrintBoxOf(*failure);
    tk::MsgBox(box.text, tk::kOkOnly, box.title);
  }
  pctBackground->setFocus();
}

}  // namespace quarlo
