#include "dialogs/common_dialog.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <new>

#include <unistd.h>

#include "schedule/number_reader.h"
#include "shell/program_state.h"
#include "charset/cp437.h"
#include "toolkit/toolkit.h"

namespace quarlo {
namespace {

std::string Upper(std::string s) {
  for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

bool HasWildcard(const std::string& s) { return s.find_first_of("*?") != std::string::npos; }

template <class T>
T& Put(tk::Window& w, const char* name, int r, int c, int h, int wd, tk::Control* in, int tab,
       int index = -1) {
  T& ctl = w.add<T>(name, r, c, h, wd, in, index);
  ctl.tabIndex = tab;
  return ctl;
}

}  // namespace

CommonDialog& frmCmnDlg() {
  static CommonDialog w;
  return w;
}

void CommonDialog::build() {
  caption = "Common Dialog";
  bg = tk::kLightGrey;
  fg = tk::kBlack;
  controlBox = false;  // Cancel and Esc close it
  tag.clear();
  buildFilePanel();
  buildPrintPanel();
}

void CommonDialog::buildFilePanel() {
  pctFileOpen = &Put<tk::PictureBox>(*this, "pctFileOpen", 0, 0, 17, 50, nullptr, 0);
  pctFileOpen->visible = false;
  tk::PictureBox* p = pctFileOpen;
  lblOpenFile = &Put<tk::Label>(*this, "lblOpenFile", 2, 1, 1, 11, p, 1);
  lblOpenFile->setCaption("File &Name:");
  txtOpenFile = &Put<tk::TextBox>(*this, "txtOpenFile", 1, 12, 3, 23, p, 2);
  txtOpenFile->border = true;
  lblOpenPath = &Put<tk::Label>(*this, "lblOpenPath", 4, 2, 1, 33, p, 3);
  filOpenList = &Put<tk::FileList>(*this, "filOpenList", 5, 1, 11, 16, p, 4);
  drvOpenList = &Put<tk::DriveList>(*this, "drvOpenList", 6, 19, 1, 16, p, 5);
  dirOpenList = &Put<tk::DirList>(*this, "dirOpenList", 7, 19, 9, 16, p, 6);
  cmdOpenOK = &Put<tk::CommandButton>(*this, "cmdOpenOK", 1, 37, 3, 12, p, 7);
  cmdOpenOK->setCaption("OK");
  cmdOpenCancel = &Put<tk::CommandButton>(*this, "cmdOpenCancel", 4, 37, 3, 12, p, 8);
  cmdOpenCancel->setCaption("Cancel");

  drvOpenList->onChange = [this] {
    if (syncing_) return;
    // A drive's current directory is its root here.
    if (auto e = dirOpenList->setPath(drvOpenList->drive())) {
      ReportFailure(*e);
      syncing_ = true;
      drvOpenList->setDrive(dirOpenList->path());
      syncing_ = false;
    }
  };
  dirOpenList->onChange = [this] {
    if (auto e = filOpenList->setPath(dirOpenList->path())) {
      ReportFailure(*e);
      return;
    }
    lblOpenPath->setCaption(filOpenList->path());
    txtOpenFile->setText(filOpenList->pattern());
  };
  dirOpenList->onPathError = [this](int e) {
    ReportFailure(e);
    txtOpenFile->setFocus();
  };
  filOpenList->onPathChange = [this] {
    lblOpenPath->setCaption(filOpenList->path());
    if (syncing_) return;
    syncing_ = true;
    drvOpenList->setDrive(filOpenList->path());
    if (auto e = dirOpenList->setPath(filOpenList->path())) {
      ReportFailure(*e);
      txtOpenFile->setFocus();
    }
    syncing_ = false;
  };
  filOpenList->onPatternChange = [this] { filOpenList->setPattern(Upper(filOpenList->pattern())); };
  filOpenList->onClick = [this] {
    if (filOpenList->listIndex() >= 0) txtOpenFile->setText(filOpenList->fileName());
  };
  filOpenList->onDblClick = [this] {
    if (filOpenList->listIndex() >= 0) {
      txtOpenFile->setText(filOpenList->fileName());
      Accept(*cmdOpenCancel);
    }
  };
  txtOpenFile->onGotFocus = [this] {
    txtOpenFile->select(0, static_cast<int>(txtOpenFile->text().size()));
  };
  cmdOpenCancel->onClick = [this] {
    txtOpenFile->setFocus();
    hide();
  };
  cmdOpenOK->onClick = [this] { OpenOK_Click(); };
}

void CommonDialog::buildPrintPanel() {
  pctFilePrint = &Put<tk::PictureBox>(*this, "pctFilePrint", 0, 0, 10, 60, nullptr, 22);
  pctFilePrint->visible = false;
  tk::PictureBox* p = pctFilePrint;
  fraPrintTarget = &Put<tk::Frame>(*this, "fraPrintTarget", 1, 1, 8, 43, p, 23);
  fraPrintTarget->setCaption("Print Target");
  const char* targets[4] = {"LPT&1", "LPT&2", "LPT&3", "&File:"};
  for (int i = 0; i < 4; ++i) {
    optPrintTarget[i] = &Put<tk::OptionButton>(*this, "optPrintTarget", i, 1, 1, 9, fraPrintTarget, 24 + i, i);
    optPrintTarget[i]->setCaption(targets[i]);
  }
  txtPrintFile = &Put<tk::TextBox>(*this, "txtPrintFile", 2, 11, 3, 29, fraPrintTarget, 28);
  txtPrintFile->border = true;
  txtPrintFile->enabled = false;
  pctPrintAppend = &Put<tk::PictureBox>(*this, "pctPrintAppend", 5, 0, 1, 41, fraPrintTarget, 29);
  pctPrintAppend->enabled = false;
  lblPrintAppend = &Put<tk::Label>(*this, "lblPrintAppend", 0, 1, 1, 16, pctPrintAppend, 30);
  lblPrintAppend->setCaption("If file exists:");
  optPrintAppend[0] = &Put<tk::OptionButton>(*this, "optPrintAppend", 0, 17, 1, 11, pctPrintAppend, 31, 0);
  optPrintAppend[0]->setCaption("A&ppend");
  optPrintAppend[1] = &Put<tk::OptionButton>(*this, "optPrintAppend", 0, 29, 1, 11, pctPrintAppend, 32, 1);
  optPrintAppend[1]->setCaption("&Replace");
  cmdPrintOK = &Put<tk::CommandButton>(*this, "cmdPrintOK", 1, 46, 3, 13, p, 33);
  cmdPrintOK->setCaption("OK");
  cmdPrintCancel = &Put<tk::CommandButton>(*this, "cmdPrintCancel", 4, 46, 3, 13, p, 34);
  cmdPrintCancel->setCaption("Cancel");
  lblPrintCopies = &Put<tk::Label>(*this, "lblPrintCopies", 8, 46, 1, 7, p, 35);
  lblPrintCopies->setCaption("&Copies:");
  txtPrintCopies = &Put<tk::TextBox>(*this, "txtPrintCopies", 8, 54, 1, 5, p, 36);

  optPrintTarget[0]->setValue(true);
  optPrintAppend[1]->setValue(true);
  for (int i = 0; i < 4; ++i)
    optPrintTarget[i]->onClick = [this, i] {
      bool file = i == 3;
      txtPrintFile->enabled = file;
      pctPrintAppend->enabled = file;
    };
  for (tk::TextBox* t : {txtPrintCopies, txtPrintFile})
    t->onGotFocus = [t] { t->select(0, static_cast<int>(t->text().size())); };
  cmdPrintCancel->onClick = [this] { hide(); };
  cmdPrintOK->onClick = [this] {
    tk::App& app = tk::App::current();
    if (optPrintTarget[3]->value()) {
      const std::string name = txtPrintFile->text();
      if (name.find_first_not_of(' ') == std::string::npos) {
        tk::Beep();
        txtPrintFile->setFocus();
        return;
      }
      // The destination changes only with an accepted dialog, so Cancel
      // after a refused empty name leaves it as it was.
      app.printerDestination = name;
      // Replace deletes a plain file of that name; a directory, a device
      // or a link is passed over, as a file that is not there is.
      if (optPrintAppend[1]->value() && tk::IsRegularFilePath(name))
        (void)::unlink(cp437::OsName(name).c_str());
    } else {
      for (int i = 0; i < 3; ++i)
        if (optPrintTarget[i]->value()) app.printerDestination = "LPT" + std::to_string(i + 1);
    }
    Accept(*cmdPrintCancel);
  };
}

void CommonDialog::FitTo(tk::PictureBox& panel) {
  tk::App& app = tk::App::current();
  int w = panel.width + 2, h = panel.height + 2;
  move((app.height() - h) / 2 - 2, (app.width() - w) / 2, h, w);
}

void CommonDialog::ReportFailure(int osError) {
  tk::MsgBox(tk::ErrorDescription(tk::ErrorFromErrno(osError)), tk::kOkOnly, caption);
}

void CommonDialog::Accept(tk::CommandButton& cancel) {
  if (pctFileOpen->visible) txtOpenFile->setFocus();
  hide();
  cancel.tag = "FALSE";
}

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
  typed.erase(0, std::min(typed.find_first_not_of(' '), typed.size()));
  while (!typed.empty() && typed.back() == ' ') typed.pop_back();
  if (!typed.empty() && typed == filOpenList->fileName()) {
    Accept(*cmdOpenCancel);
    return;
  }
  const std::string oldPattern = filOpenList->pattern();
  // Apply the text as a path and name: a directory part moves the
  // lists, a wildcard name becomes the pattern, an existing name is chosen.
  std::string dirPart, name = typed;
  if (auto slash = typed.rfind('/'); slash != std::string::npos) {
    dirPart = slash == 0 ? "/" : typed.substr(0, slash);
    name = typed.substr(slash + 1);
  }
  auto moveTo = [this](const std::string& dir) {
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
  if (!dirPart.empty() &&
      !moveTo(dirPart[0] == '/' ? dirPart : tk::JoinPath(filOpenList->path(), dirPart)))
    return;
  const std::string named = tk::JoinPath(filOpenList->path(), name);
  if (name.empty() || (!HasWildcard(name) && tk::IsDirectoryPath(named))) {
    // Only a directory was named: open it and show its files.
    if (name.empty() || moveTo(named)) showPattern();
    return;
  }
  if (HasWildcard(name)) {
    filOpenList->setPattern(name);
    showPattern();
    return;
  }
  if (filOpenList->selectFile(name)) {
    txtOpenFile->setText(filOpenList->fileName());
    Accept(*cmdOpenCancel);
    return;
  }
  // An existing file the list does not show (a hidden one), or in
  // FileSave the name of a new file.
  if (tk::IsRegularFilePath(named) || tag.find("SAVE") != std::string::npos) {
    txtOpenFile->setText(name);
    Accept(*cmdOpenCancel);
    return;
  }
  tk::MsgBox("File not found", tk::kOkOnly, caption);
  filOpenList->setPattern(oldPattern);
  txtOpenFile->setFocus();
}

namespace {

void Colour(tk::Control* c, int textColour, int backColour) {
  if (textColour >= 0) c->fg = textColour;
  c->bg = backColour;
}

void RunFileDialog(bool save, std::string& fileName, std::string& pathName, const std::string& pattern,
                   const std::string& title, int textColour, int backColour, bool& cancelled) {
  cancelled = true;
  CommonDialog& dlg = frmCmnDlg();
  try {
    dlg.unload();
    dlg.load();
  } catch (const std::bad_alloc&) {
    tk::MsgBox("Out of memory.  Can't load dialog.", tk::kOkOnly, save ? "FileSave" : "FileOpen");
    return;
  }
  dlg.caption = title.empty() ? (save ? "Save As" : "Open") : title;
  if (save) dlg.tag += "SAVE";
  dlg.filOpenList->setPattern(pattern.empty() ? "*.*" : pattern);
  if (!pathName.empty()) {
    if (!save) {
      (void)dlg.dirOpenList->setPath(pathName);  // a start that fails is passed over
    } else {
      if (pathName.size() > 1 && pathName.back() == '/') pathName.pop_back();
      (void)dlg.filOpenList->setPath(pathName);
    }
  }
  dlg.lblOpenPath->setCaption(dlg.filOpenList->path());
  // The name keeps the case it was given: names differ by case here.
  dlg.txtOpenFile->setText(fileName.empty() ? dlg.filOpenList->pattern() : fileName);
  dlg.defaultButton = dlg.cmdOpenOK;
  dlg.cancelButton = dlg.cmdOpenCancel;
  dlg.pctFileOpen->visible = true;
  dlg.FitTo(*dlg.pctFileOpen);
  dlg.fg = textColour;
  dlg.bg = backColour;
  for (tk::Control* c : std::initializer_list<tk::Control*>{dlg.pctFileOpen, dlg.lblOpenFile, dlg.lblOpenPath,
                                                            dlg.txtOpenFile, dlg.filOpenList, dlg.drvOpenList,
                                                            dlg.dirOpenList})
    Colour(c, textColour, backColour);
  dlg.cmdOpenOK->bg = dlg.cmdOpenCancel->bg = backColour;
  dlg.setFocusedControl(dlg.txtOpenFile);
  dlg.showModal();

  if (dlg.isLoaded() && dlg.Accepted(*dlg.cmdOpenCancel)) {
    cancelled = false;
    fileName = dlg.txtOpenFile->text();
    if (save && fileName.find('.') == std::string::npos && pattern.size() >= 4) {
      // The pattern's extension (".qrl" of "*.qrl"), never a wildcard.
      std::string ext = pattern.substr(pattern.size() - 4);
      if (ext[0] == '.' && !HasWildcard(ext)) fileName += ext;
    }
    pathName = dlg.filOpenList->path();
    dlg.cmdOpenCancel->tag.clear();
    State().lastFileSpec = pathName + "|" + fileName;
  }
  dlg.unload();
}

}  // namespace

void FileOpen(std::string& fileName, std::string& pathName, const std::string& pattern,
              const std::string& title, int textColour, int backColour, bool& cancelled) {
  RunFileDialog(false, fileName, pathName, pattern, title, textColour, backColour, cancelled);
}

void FileSave(std::string& fileName, std::string& pathName, const std::string& pattern,
              const std::string& title, int textColour, int backColour, bool& cancelled) {
  RunFileDialog(true, fileName, pathName, pattern, title, textColour, backColour, cancelled);
}

std::int16_t CopiesFromText(const std::string& text) {
  double v = ReadLeadingNumber(text);
  if (v > 99) return 99;
  if (!(v >= 1)) return 1;
  return static_cast<std::int16_t>(std::nearbyint(v));  // halves to the even neighbour
}

void FilePrint(std::int16_t& copies, int textColour, int backColour, bool& cancelled) {
  cancelled = true;
  CommonDialog& dlg = frmCmnDlg();
  try {
    dlg.unload();
    dlg.load();
  } catch (const std::bad_alloc&) {
    tk::MsgBox("Out of memory.  Can't load dialog.", tk::kOkOnly, "FindPrint");
    return;
  }
  dlg.caption = "Print";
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
  if (dlg.isLoaded() && dlg.Accepted(*dlg.cmdPrintCancel)) {
    cancelled = false;
    copies = CopiesFromText(dlg.txtPrintCopies->text());
  }
  dlg.unload();
}

}  // namespace quarlo
