#include "windows/shared/report_presentation.h"

#include "toolkit/toolkit.h"
#include "windows/shared/program_context.h"

namespace quarlo {

void ReportScreen::Clear() {
  screen_.colour(tk::kLightGrey, tk::kBlue);
  screen_.clear();
}

void ReportScreen::SetCursor(int row, int column) { screen_.locate(row, column); }

void ReportScreen::Write(std::string_view text) {
  // Cut at the right edge: the report never runs on into the next row.
  const int room = tk::ScreenBuffer::kCols - screen_.col() + 1;
  if (room <= 0) return;
  screen_.write(std::string(text.substr(0, static_cast<std::size_t>(room))));
}

int ReportScreen::WaitKey() {
  const int key = screen_.waitKey();
  return key >= 256 ? 0 : key;  // a function or cursor key
}

ReportPresentation::ReportPresentation(ProgramContext& program, std::int16_t printDestination, const std::string& name)
    : screen_(tk::TextScreenDevice()),
      // The notice stands already; once the printer keeps the job waiting
      // it says how to give it up.
      printer_(tk::PrinterDestination(), tk::JobTitle(name), {[&program] { program.ShowPrintWaiting(); }, {}}) {
  tk::SetAppearance(tk::kDesktopBack, tk::kBlue);
  const bool printing = printDestination == static_cast<std::int16_t>(PrintChoice::Printer);
  hooks_.bell = [] { tk::Beep(); };
  hooks_.messageBox = [](std::string_view text, std::string_view title, MessageButtons buttons) {
    const int set = buttons == MessageButtons::RetryCancel ? tk::kRetryCancel : tk::kOkOnly;
    return static_cast<MessageAnswer>(tk::MsgBox(std::string(text), set, std::string(title)));
  };
  hooks_.showPrintingNotice = [this] { noticeWanted_ = true; };
  // The notice must stand over the desktop put aside, or hiding all
  // windows would hide it too.
  hooks_.putDesktopAside = [this, &program, printing] {
    tk::HideAll();
    if (!printing) {
      tk::BeginTextScreen();
    } else if (noticeWanted_) {
      program.ShowPrintingNotice();  // drawn before the printing keeps the program busy
    }
  };
  hooks_.closePrintingNotice = [&program] { program.Frmprntg().unload(); };
  hooks_.restoreDesktop = [printing] {
    if (!printing) tk::EndTextScreen();
    tk::ShowAll();
  };
}

ReportPresentation::~ReportPresentation() { tk::SetAppearance(tk::kDesktopBack, tk::kDarkGrey); }

}  // namespace quarlo
