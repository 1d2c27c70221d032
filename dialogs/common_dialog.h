// The common dialog window: its file panel for choosing a file to open or
// save, and its print panel for choosing where printed output goes. Each
// call loads the window afresh and unloads it at the end.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "toolkit/file_lists.h"
#include "toolkit/window.h"

namespace quarlo {

class CommonDialog : public tk::Window {
 public:
  CommonDialog() : tk::Window("frmCmnDlg") {}

  // File panel.
  tk::Ref<tk::PictureBox> pctFileOpen;
  tk::Ref<tk::Label> lblOpenFile;
  tk::Ref<tk::TextBox> txtOpenFile;
  tk::Ref<tk::Label> lblOpenPath;
  tk::Ref<tk::FileList> filOpenList;
  tk::Ref<tk::DriveList> drvOpenList;
  tk::Ref<tk::DirList> dirOpenList;
  tk::Ref<tk::CommandButton> cmdOpenOK;
  tk::Ref<tk::CommandButton> cmdOpenCancel;

  // Print panel.
  tk::Ref<tk::PictureBox> pctFilePrint;
  tk::Ref<tk::Frame> fraPrintTarget;
  std::array<tk::Ref<tk::OptionButton>, 4> optPrintTarget;
  tk::Ref<tk::TextBox> txtPrintFile;
  tk::Ref<tk::PictureBox> pctPrintAppend;
  tk::Ref<tk::Label> lblPrintAppend;
  std::array<tk::Ref<tk::OptionButton>, 2> optPrintAppend;
  tk::Ref<tk::CommandButton> cmdPrintOK;
  tk::Ref<tk::CommandButton> cmdPrintCancel;
  tk::Ref<tk::Label> lblPrintCopies;
  tk::Ref<tk::TextBox> txtPrintCopies;

  // Sizes the window to a panel and places it above the screen's centre.
  void FitTo(tk::PictureBox& panel);
  // Reports a failure of the lists or the OK rules, titled with the caption.
  void ReportFailure(int osError);
  // Hides the dialog with its choice accepted (the panel's Cancel was not
  // pressed).
  void Accept();
  bool Accepted() const { return accepted_; }
  // The file panel chooses a name to save under: a name no file has yet is
  // accepted too.
  bool saving = false;

 protected:
  void build() override;

 private:
  void buildFilePanel();
  void buildPrintPanel();
  void OpenOK_Click();
  bool syncing_ = false;  // the lists follow each other without looping
  bool accepted_ = false;
};

// Each runs `dialog`, loaded afresh and unloaded at the end.
// Both return with the chosen name and directory on acceptance; the text
// arguments are written only then (FileSave removes a trailing "/" from
// pathName on entry). Empty title: "Open" or "Save As"; empty pattern "*.*".
// The result is the choice as directory "|" name, which the file commands
// keep as the last file spec; empty when cancelled.
std::string FileOpen(CommonDialog& dialog, std::string& fileName, std::string& pathName, const std::string& pattern,
                     const std::string& title, int textColour, int backColour, bool& cancelled);
std::string FileSave(CommonDialog& dialog, std::string& fileName, std::string& pathName, const std::string& pattern,
                     const std::string& title, int textColour, int backColour, bool& cancelled);

// Chooses the printer destination (a port, or a file to append to or
// replace) and a number of copies, 1 to 99.
void FilePrint(CommonDialog& dialog, std::int16_t& copies, int textColour, int backColour, bool& cancelled);

// The number of copies typed in the copies box: 1 to 99, halves to even.
std::int16_t CopiesFromText(const std::string& text);

}  // namespace quarlo
