/*
 * Runs the file-open, file-save and print dialogs on one form that holds a file panel and a print
 * panel. FileOpen, FileSave and FilePrint each reload the form, fill in and show the panel they
 * need, run it modally and read the controls before unloading it. The drive, directory and file
 * lists keep one another in step through their change handlers, with syncing_ stopping the
 * handlers from going round in circles. Accept alone sets accepted_, and the callers take over a
 * name or a copy count only when it is set.
 */
#include "dialogs/common_dialog.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <new>

#include "schedule/number_reader.h"
#include "toolkit/toolkit.h"

namespace quarlo {
namespace {

std::string Upper(std::string s) {
  // The cast to unsigned char is needed because toupper is undefined for the negative values a
  // plain char can have.
  for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

bool HasWildcard(const std::string& s) { return s.find_first_of("*?") != std::string::npos; }

}  // namespace

// Makes both panels hidden; the caller shows one of them. The flags are cleared here, so `saving`
// has to be set after the form is loaded, as RunFileDialog does.
void CommonDialog::build() {
  saving = accepted_ = false;
  // Cancel and Esc close it, so the frame has no close box. Each call sizes
  // and places it to the panel it shows.
  // clang-format off
  // The file panels' help; the print panel names its own when it shows.
  declare({.caption = "Common Dialog", .bg = tk::kLightGrey, .fg = tk::kBlack, .controlBox = false,
           .helpTopic = "File Dialogs"});
  // clang-format on
  buildFilePanel();
  buildPrintPanel();
}

void CommonDialog::buildFilePanel() {
  // clang-format off
  pctFileOpen = &put<tk::PictureBox>({.name = "pctFileOpen", .at = {0, 0}, .size = {17, 50}, .tab = 0, .visible = false});
  tk::PictureBox* p = pctFileOpen;
  lblOpenFile = &put<tk::Label>({.name = "lblOpenFile", .in = p, .at = {2, 1}, .size = {1, 11}, .tab = 1, .caption = "File &Name:"});
  txtOpenFile = &put<tk::TextBox>({.name = "txtOpenFile", .in = p, .at = {1, 12}, .size = {3, 23}, .tab = 2, .border = true});
  lblOpenPath = &put<tk::Label>({.name = "lblOpenPath", .in = p, .at = {4, 2}, .size = {1, 33}, .tab = 3});
  filOpenList = &put<tk::FileList>({.name = "filOpenList", .in = p, .at = {5, 1}, .size = {11, 16}, .tab = 4});
  drvOpenList = &put<tk::DriveList>({.name = "drvOpenList", .in = p, .at = {6, 19}, .size = {1, 16}, .tab = 5});
  dirOpenList = &put<tk::DirList>({.name = "dirOpenList", .in = p, .at = {7, 19}, .size = {9, 16}, .tab = 6});
  cmdOpenOK = &put<tk::CommandButton>({.name = "cmdOpenOK", .in = p, .at = {1, 37}, .size = {3, 12}, .tab = 7, .caption = "OK"});
  cmdOpenCancel = &put<tk::CommandButton>({.name = "cmdOpenCancel", .in = p, .at = {4, 37}, .size = {3, 12}, .tab = 8, .caption = "Cancel"});
  // clang-format on

  drvOpenList->onChange = [this] {
    // The file list's handler moves the drive while it holds syncing_. Without this test that move
    // would send the directory list back to the drive's root.
    if (syncing_) return;
    // A drive's current directory is its root here.
    if (auto e = dirOpenList->setPath(drvOpenList->drive())) {
      ReportFailure(*e);
      // The directory did not change, so the drive list returns to the one still shown; the flag
      // keeps this correction from running the handler again.
      syncing_ = true;
      drvOpenList->setDrive(dirOpenList->path());
      syncing_ = false;
    }
  };
  dirOpenList->onChange = [this] {
    // The file list follows the directory. The label and the name box change only after that has
    // worked, so after a failure they still show the old place.
    if (auto e = filOpenList->setPath(dirOpenList->path())) {
      ReportFailure(*e);
      return;
    }
    lblOpenPath->setCaption(filOpenList->path());
    // A name from the directory just left no longer applies, so the box goes back to the pattern.
    txtOpenFile->setText(filOpenList->pattern());
  };
  dirOpenList->onPathError = [this](int e) {
    ReportFailure(e);
    txtOpenFile->setFocus();
  };
  filOpenList->onPathChange = [this] {
    lblOpenPath->setCaption(filOpenList->path());
    // Setting the directory below runs its handler, which sets this list's path again. A change
    // coming back that way refreshes the label and stops here.
    if (syncing_) return;
    syncing_ = true;
    drvOpenList->setDrive(filOpenList->path());
    if (auto e = dirOpenList->setPath(filOpenList->path())) {
      ReportFailure(*e);
      txtOpenFile->setFocus();
    }
    // Reached after a failure too. A return before this line would leave the drive list's handler
    // switched off.
    syncing_ = false;
  };
  // Turns the pattern into capitals, "*.qrl" into "*.QRL". Doing so twice gives the same text, so
  // the handler asks for nothing new on a second round.
  filOpenList->onPatternChange = [this] { filOpenList->setPattern(Upper(filOpenList->pattern())); };
  filOpenList->onClick = [this] {
    if (filOpenList->listIndex() >= 0) txtOpenFile->setText(filOpenList->fileName());
  };
  filOpenList->onDblClick = [this] {
    // A negative index means no entry is chosen. A chosen one is a listed file, so it is accepted
    // without the checks OpenOK_Click makes on typed text.
    if (filOpenList->listIndex() >= 0) {
      txtOpenFile->setText(filOpenList->fileName());
      Accept();
    }
  };
  txtOpenFile->onGotFocus = [this] { txtOpenFile->select(0, static_cast<int>(txtOpenFile->text().size())); };
  cmdOpenCancel->onClick = [this] {
    // Only hides the form: accepted_ stays false, which the caller takes as a cancel.
    txtOpenFile->setFocus();
    hide();
  };
  cmdOpenOK->onClick = [this] { OpenOK_Click(); };
}

void CommonDialog::buildPrintPanel() {
  // clang-format off
  pctFilePrint = &put<tk::PictureBox>({.name = "pctFilePrint", .at = {0, 0}, .size = {10, 60}, .tab = 22, .visible = false});
  tk::PictureBox* p = pctFilePrint;
  fraPrintTarget = &put<tk::Frame>({.name = "fraPrintTarget", .in = p, .at = {1, 1}, .size = {8, 43}, .tab = 23, .caption = "Print Target"});
  tk::Frame* f = fraPrintTarget;
  optPrintTarget[0] = &put<tk::OptionButton>({.name = "optPrintTarget", .index = 0, .in = f, .at = {0, 1}, .size = {1, 9}, .tab = 24, .caption = "LPT&1", .value = 1});
  optPrintTarget[1] = &put<tk::OptionButton>({.name = "optPrintTarget", .index = 1, .in = f, .at = {1, 1}, .size = {1, 9}, .tab = 25, .caption = "LPT&2"});
  optPrintTarget[2] = &put<tk::OptionButton>({.name = "optPrintTarget", .index = 2, .in = f, .at = {2, 1}, .size = {1, 9}, .tab = 26, .caption = "LPT&3"});
  optPrintTarget[3] = &put<tk::OptionButton>({.name = "optPrintTarget", .index = 3, .in = f, .at = {3, 1}, .size = {1, 9}, .tab = 27, .caption = "&File:"});
  // Starts disabled to match LPT1 being chosen at first; the target options' handlers switch it
  // together with the append row.
  txtPrintFile = &put<tk::TextBox>({.name = "txtPrintFile", .in = f, .at = {2, 11}, .size = {3, 29}, .tab = 28, .enabled = false, .border = true});
  // A container of its own keeps these two options a group apart from the targets: one of each
  // group is chosen at the start.
  pctPrintAppend = &put<tk::PictureBox>({.name = "pctPrintAppend", .in = f, .at = {5, 0}, .size = {1, 41}, .tab = 29, .enabled = false});
  tk::PictureBox* a = pctPrintAppend;
  lblPrintAppend = &put<tk::Label>({.name = "lblPrintAppend", .in = a, .at = {0, 1}, .size = {1, 16}, .tab = 30, .caption = "If file exists:"});
  optPrintAppend[0] = &put<tk::OptionButton>({.name = "optPrintAppend", .index = 0, .in = a, .at = {0, 17}, .size = {1, 11}, .tab = 31, .caption = "A&ppend"});
  optPrintAppend[1] = &put<tk::OptionButton>({.name = "optPrintAppend", .index = 1, .in = a, .at = {0, 29}, .size = {1, 11}, .tab = 32, .caption = "&Replace", .value = 1});
  cmdPrintOK = &put<tk::CommandButton>({.name = "cmdPrintOK", .in = p, .at = {1, 46}, .size = {3, 13}, .tab = 33, .caption = "OK"});
  cmdPrintCancel = &put<tk::CommandButton>({.name = "cmdPrintCancel", .in = p, .at = {4, 46}, .size = {3, 13}, .tab = 34, .caption = "Cancel"});
  lblPrintCopies = &put<tk::Label>({.name = "lblPrintCopies", .in = p, .at = {8, 46}, .size = {1, 7}, .tab = 35, .caption = "&Copies:"});
  txtPrintCopies = &put<tk::TextBox>({.name = "txtPrintCopies", .in = p, .at = {8, 54}, .size = {1, 5}, .tab = 36});
  // clang-format on

  for (int i = 0; i < 4; ++i)
    optPrintTarget[i]->onClick = [this, i] {
      // Only the fourth target, "File:", uses the file name and the append or replace choice.
      bool file = i == 3;
      txtPrintFile->enabled = file;
      pctPrintAppend->enabled = file;
    };
  for (tk::TextBox* t : std::initializer_list<tk::TextBox*>{txtPrintCopies, txtPrintFile})
    t->onGotFocus = [t] { t->select(0, static_cast<int>(t->text().size())); };
  cmdPrintCancel->onClick = [this] { hide(); };
  cmdPrintOK->onClick = [this] {
    if (optPrintTarget[3]->value()) {
      const std::string name = txtPrintFile->text();
      // A name that is empty or all blanks is refused and the dialog stays open, before any
      // printer setting is touched.
      if (name.find_first_not_of(' ') == std::string::npos) {
        tk::Beep();
        txtPrintFile->setFocus();
        return;
      }
      // The destination changes only with an accepted dialog, so Cancel
      // after a refused empty name leaves it as it was.
      tk::SetPrinterDestination(name);
      // Replace empties a plain file of that name, but only once the new
      // printout is complete, so a full disk keeps the old one whole; a
      // directory, a device or a link is passed over, as a file that is
      // not there is.
      tk::SetFileToReplace(optPrintAppend[1]->value() && tk::IsRegularFilePath(name) ? name : "");
    } else {
      // The options count from 0 and the ports from 1, so option 1 gives "LPT2".
      for (int i = 0; i < 3; ++i)
        if (optPrintTarget[i]->value()) tk::SetPrinterDestination("LPT" + std::to_string(i + 1));
      // Clears a file set by an earlier printout, so that printing to a port does not replace it.
      tk::SetFileToReplace("");
    }
    Accept();
  };
}

// Centres the form around the panel, with one row or column on each side for the frame, then moves
// it up two rows. The file panel, 17 rows by 50 columns, needs 19 by 52; on a screen of 25 by 80
// it goes to row 1, column 14.
void CommonDialog::FitTo(tk::PictureBox& panel) {
  int w = panel.width + 2, h = panel.height + 2;
  move((tk::ScreenHeight() - h) / 2 - 2, (tk::ScreenWidth() - w) / 2, h, w);
}

void CommonDialog::ReportFailure(int osError) {
  tk::MsgBox(tk::ErrorDescription(tk::ErrorFromErrno(osError)), tk::kOkOnly, caption);
}

void CommonDialog::Accept() {
  // The print panel's OK comes through here as well, and then the name box is on the hidden panel
  // and must not get the focus.
  if (pctFileOpen->visible) txtOpenFile->setFocus();
  hide();
  accepted_ = true;
}

// Tries the text in turn as the name already chosen in the list, a directory, a wildcard pattern,
// a listed file, and last an unlisted or new file. Only the file cases accept; a directory or a
// pattern updates the lists and leaves the dialog open for another choice.
void CommonDialog::OpenOK_Click() {
  cmdOpenOK->setFocus();
  // A directory highlighted with the arrow keys is opened first.
  if (auto e = dirOpenList->openHighlighted()) {
    ReportFailure(*e);
    txtOpenFile->setFocus();
    return;
  }
  // Blanks around a typed name are never meant as part of it.
  std::string typed = txtOpenFile->text();
  // For a text without any other character the search gives npos, which min cuts to the length, so
  // all of it is erased.
  typed.erase(0, std::min(typed.find_first_not_of(' '), typed.size()));
  while (!typed.empty() && typed.back() == ' ') typed.pop_back();
  // The test for an empty text keeps an empty box from matching a list that has no file chosen.
  if (!typed.empty() && typed == filOpenList->fileName()) {
    txtOpenFile->setText(typed);
    Accept();
    return;
  }
  const std::string oldPattern = filOpenList->pattern();
  // Apply the text as a path and name: a directory part moves the
  // lists, a wildcard name becomes the pattern, an existing name is chosen.
  std::string dirPart, name = typed;
  // Splits at the last slash: "sub/a.qrl" gives "sub" and "a.qrl", and "sub/" leaves the name
  // empty. For "/a.qrl" the slash itself is kept as the directory, since an empty part means that
  // none was typed.
  if (auto slash = typed.rfind('/'); slash != std::string::npos) {
    dirPart = slash == 0 ? "/" : typed.substr(0, slash);
    name = typed.substr(slash + 1);
  }
  auto moveTo = [this](const std::string& dir) {
    // Moving the file list is enough: its change handler brings the directory and drive lists
    // along.
    if (auto e = filOpenList->setPath(dir)) {
      ReportFailure(*e);
      txtOpenFile->setFocus();
      return false;
    }
    return true;
  };
  auto showPattern = [this] {
    txtOpenFile->setText(filOpenList->pattern());
    txtOpenFile->setFocus();
  };
  // A directory without a leading slash is taken from the one shown. The move has to come before
  // `named` is built, which joins the name to the list's new path.
  if (!dirPart.empty() && !moveTo(dirPart[0] == '/' ? dirPart : tk::JoinPath(filOpenList->path(), dirPart))) return;
  const std::string named = tk::JoinPath(filOpenList->path(), name);
  // An empty box also ends here and gets the pattern back. A name with a wildcard is not tried as
  // a directory.
  if (name.empty() || (!HasWildcard(name) && tk::IsDirectoryPath(named))) {
    // Only a directory was named: open it and show its files.
    if (name.empty() || moveTo(named)) showPattern();
    return;
  }
  // Comes before the test for saving, so a pattern typed in the save dialog filters the list and
  // is not taken as a new file's name.
  if (HasWildcard(name)) {
    filOpenList->setPattern(name);
    showPattern();
    return;
  }
  if (filOpenList->selectFile(name)) {
    txtOpenFile->setText(filOpenList->fileName());
    Accept();
    return;
  }
  // An existing file the list does not show (a hidden one), or in
  // FileSave the name of a new file.
  if (tk::IsRegularFilePath(named) || saving) {
    // Only the bare name goes into the box, as its directory is already the list's path. When
    // saving, any name that gets this far is accepted, so the messages below appear only when
    // opening.
    txtOpenFile->setText(name);
    Accept();
    return;
  }
  // A pipe or a device (or a link to one) is there, but it is no file to
  // open: "not found" would send the user looking for it.
  if (tk::IsOtherThanFilePath(named))
    tk::MsgBox("Unable to open file " + named + tk::NL + "(not a regular file)", tk::kOkOnly, caption);
  else
    tk::MsgBox("File not found", tk::kOkOnly, caption);
  // A name that was not found leaves the list with the pattern it had before.
  filOpenList->setPattern(oldPattern);
  txtOpenFile->setFocus();
}

namespace {

// A negative text colour keeps the control's own; the background is set in any case.
void Colour(tk::Control* c, int textColour, int backColour) {
  if (textColour >= 0) c->fg = textColour;
  c->bg = backColour;
}

std::string RunFileDialog(CommonDialog& dlg, bool save, std::string& fileName, std::string& pathName,
                          const std::string& pattern, const std::string& title, int textColour, int backColour,
                          bool& cancelled) {
  // Set first, so that a failed load and a closed dialog both count as cancelled.
  cancelled = true;
  std::string spec;
  try {
    // Unloading first gives each call fresh controls, whatever the last dialog left on the form.
    dlg.unload();
    dlg.load();
  } catch (const std::bad_alloc&) {
    tk::MsgBox("Out of memory.  Can't load dialog.", tk::kOkOnly, save ? "FileSave" : "FileOpen");
    return spec;
  }
  dlg.caption = title.empty() ? (save ? "Save As" : "Open") : title;
  dlg.saving = save;
  dlg.filOpenList->setPattern(pattern.empty() ? "*.*" : pattern);
  // The path is set before the name box is filled, because the directory list's handler writes the
  // pattern into that box and would overwrite the name.
  if (!pathName.empty()) {
    if (!save) {
      (void)dlg.dirOpenList->setPath(pathName);  // a start that fails is passed over
    } else {
      // Drops a final slash, "/loans/" becoming "/loans"; the size test leaves the root "/" whole.
      if (pathName.size() > 1 && pathName.back() == '/') pathName.pop_back();
      (void)dlg.filOpenList->setPath(pathName);
    }
  }
  dlg.lblOpenPath->setCaption(dlg.filOpenList->path());
  // The name keeps the case it was given: names differ by case here.
  dlg.txtOpenFile->setText(fileName.empty() ? dlg.filOpenList->pattern() : fileName);
  // The form has an OK and a Cancel on each panel, so the pair that answers the keyboard is chosen
  // for each call.
  dlg.defaultButton = dlg.cmdOpenOK;
  dlg.cancelButton = dlg.cmdOpenCancel;
  dlg.pctFileOpen->visible = true;
  dlg.FitTo(*dlg.pctFileOpen);
  dlg.fg = textColour;
  dlg.bg = backColour;
  for (tk::Control* c :
       std::initializer_list<tk::Control*>{dlg.pctFileOpen, dlg.lblOpenFile, dlg.lblOpenPath, dlg.txtOpenFile,
                                           dlg.filOpenList, dlg.drvOpenList, dlg.dirOpenList})
    Colour(c, textColour, backColour);
  dlg.cmdOpenOK->bg = dlg.cmdOpenCancel->bg = backColour;
  dlg.setFocusedControl(dlg.txtOpenFile);
  dlg.showModal();

  // The controls are read before the unload below, and only if the form is still loaded after the
  // modal run.
  if (dlg.isLoaded() && dlg.Accepted()) {
    cancelled = false;
    fileName = dlg.txtOpenFile->text();
    // With "*.qrl" the name "loan" becomes "loan.qrl", while "loan.old" has a dot and stays. The
    // extension comes from the caller's pattern, not from one typed in the dialog, and must be a
    // dot and three characters; "*.*" is too short to give one.
    if (save && fileName.find('.') == std::string::npos && pattern.size() >= 4) {
      // The pattern's extension (".qrl" of "*.qrl"), never a wildcard.
      std::string ext = pattern.substr(pattern.size() - 4);
      if (ext[0] == '.' && !HasWildcard(ext)) fileName += ext;
    }
    pathName = dlg.filOpenList->path();
    spec = pathName + "|" + fileName;
  }
  dlg.unload();
  return spec;
}

}  // namespace

std::string FileOpen(CommonDialog& dialog, std::string& fileName, std::string& pathName, const std::string& pattern,
                     const std::string& title, int textColour, int backColour, bool& cancelled) {
  return RunFileDialog(dialog, false, fileName, pathName, pattern, title, textColour, backColour, cancelled);
}

std::string FileSave(CommonDialog& dialog, std::string& fileName, std::string& pathName, const std::string& pattern,
                     const std::string& title, int textColour, int backColour, bool& cancelled) {
  return RunFileDialog(dialog, true, fileName, pathName, pattern, title, textColour, backColour, cancelled);
}

// Keeps the count within 1 to 99 before the cast, so it always fits. The test written as !(v >= 1)
// sends a value that is not a number to 1 as well. 2.5 gives 2 and 3.5 gives 4.
std::int16_t CopiesFromText(const std::string& text) {
  double v = ReadLeadingNumber(text);
  if (v > 99) return 99;
  if (!(v >= 1)) return 1;
  return static_cast<std::int16_t>(std::nearbyint(v));  // halves to the even neighbour
}

// Hands back only the number of copies; the printer destination and the file to replace are set by
// the panel's OK handler before the dialog closes.
void FilePrint(CommonDialog& dlg, std::int16_t& copies, int textColour, int backColour, bool& cancelled) {
  cancelled = true;
  try {
    dlg.unload();
    dlg.load();
  } catch (const std::bad_alloc&) {
    tk::MsgBox("Out of memory.  Can't load dialog.", tk::kOkOnly, "FindPrint");
    return;
  }
  dlg.caption = "Print";
  dlg.helpTopic = "Print Dialog";
  // Zero is shown as 1, and a positive count gets a blank where the minus sign would stand: 3 is
  // shown as " 3". A negative count is shown as it is, but comes back as 1 if accepted unchanged.
  dlg.txtPrintCopies->setText(copies == 0 ? "1" : (copies > 0 ? " " : "") + std::to_string(copies));
  dlg.defaultButton = dlg.cmdPrintOK;
  dlg.cancelButton = dlg.cmdPrintCancel;
  dlg.pctFilePrint->visible = true;
  dlg.FitTo(*dlg.pctFilePrint);
  dlg.fg = textColour;
  dlg.bg = backColour;
  for (tk::Control* c : std::initializer_list<tk::Control*>{
           dlg.pctFilePrint, dlg.lblPrintCopies, dlg.txtPrintCopies, dlg.txtPrintFile, dlg.fraPrintTarget,
           dlg.optPrintTarget[0], dlg.optPrintTarget[1], dlg.optPrintTarget[2], dlg.optPrintTarget[3],
           dlg.optPrintAppend[0], dlg.optPrintAppend[1], dlg.lblPrintAppend, dlg.pctPrintAppend})
    Colour(c, textColour, backColour);
  dlg.cmdPrintOK->bg = dlg.cmdPrintCancel->bg = backColour;
  dlg.setFocusedControl(dlg.optPrintTarget[0]);
  dlg.showModal();
  if (dlg.isLoaded() && dlg.Accepted()) {
    cancelled = false;
    copies = CopiesFromText(dlg.txtPrintCopies->text());
  }
  dlg.unload();
}

}  // namespace quarlo
