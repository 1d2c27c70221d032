// The entry window's Okay: the checks of the loan (plain code, answered here
// with message boxes), the print destination dialog, and the schedule on
// the screen or the printer.
#include <string>

#include "entry/confirm_loan_entry.h"
#include "schedule/present_schedule.h"
#include "toolkit/toolkit.h"
#include "windows/entry/amort_window.h"
#include "windows/shared/busy_notices.h"
#include "windows/shared/print_destination.h"
#include "windows/shared/print_job_stream.h"
#include "windows/shared/program_state.h"

namespace quarlo {
namespace {

// The Okay step's questions as the toolkit's message boxes.
class BoxMessages final : public EntryMessages {
 public:
  void Beep() override { tk::Beep(); }
  BoxAnswer MsgBox(std::string_view text, std::string_view title, BoxButtons buttons) override {
    int set = tk::kOkOnly;
    if (buttons == BoxButtons::YesNo) set = tk::kYesNo;
    if (buttons == BoxButtons::YesNoDefaultNo) set = tk::kYesNo | tk::kDefaultButton2;
    return static_cast<BoxAnswer>(tk::MsgBox(std::string(text), set, std::string(title)));
  }
};

// The report's screen: the toolkit's direct text screen, light grey on blue.
class ReportScreen final : public TextScreen {
 public:
  explicit ReportScreen(tk::TextScreen& screen) : screen_(screen) {}
  void Clear() override {
    screen_.colour(tk::kLightGrey, tk::kBlue);
    screen_.clear();
  }
  void SetCursor(int row, int column) override { screen_.locate(row, column); }
  void Write(std::string_view text) override {
    // Cut at the right edge: the report never runs on into the next row.
    const int room = tk::ScreenBuffer::kCols - screen_.col() + 1;
    if (room <= 0) return;
    screen_.write(std::string(text.substr(0, static_cast<std::size_t>(room))));
  }
  int WaitKey() override {
    const int key = screen_.waitKey();
    return key >= 256 ? 0 : key;  // a function or cursor key
  }

 private:
  tk::TextScreen& screen_;
};

}  // namespace

void AmortWindow::ConfirmLoanEntry() {
  ProgramState& s = State();
  LoanEntry entry;
  entry.txtName = txtName->text();
  entry.txtAmount = txtAmount->text();
  entry.txtRate = txtRate->text();
  entry.txtTerm = txtTerm->text();
  entry.txtPymt1 = txtPymt1->text();
  entry.txtPymt = txtPymt->text();
  entry.txtOdd = txtOdd->text();
  entry.txtStartDt = txtStartDt->text();
  entry.optFreq = 0;
  for (int i = 1; i <= 6; ++i)
    if (optFreq[i]->value()) entry.optFreq = i;
  entry.exactDays = ExactDaysSelected();
  entry.chkFix = chkFix->value();
  entry.chkBalDue = chkBalDue->value();

  BoxMessages messages;
  const LoanEntryOutcome outcome = quarlo::ConfirmLoanEntry(entry, s.terms, s.walk, s.dueDays, messages);
  if (outcome.txtTerm) txtTerm->setText(*outcome.txtTerm);
  if (outcome.txtPymt1) txtPymt1->setText(*outcome.txtPymt1);
  if (outcome.txtPymt) txtPymt->setText(*outcome.txtPymt);
  if (outcome.lblSMDt) {
    lblSMDt->setCaption(*outcome.lblSMDt);
    lblSMDt->visible = true;
  }
  if (!outcome.complete) {
    tk::Control* focus = nullptr;
    switch (outcome.focus) {
      case EntryControl::txtName:
        focus = txtName;
        break;
      case EntryControl::txtAmount:
        focus = txtAmount;
        break;
      case EntryControl::txtRate:
        focus = txtRate;
        break;
      case EntryControl::txtTerm:
        focus = txtTerm;
        break;
      case EntryControl::txtPymt1:
        focus = txtPymt1;
        break;
      case EntryControl::txtPymt:
        focus = txtPymt;
        break;
      case EntryControl::txtStartDt:
        focus = txtStartDt;
        break;
      case EntryControl::optCalcExactDays:
        focus = optCalc[1];
        break;
    }
    focus->setFocus();
    return;
  }

  // Where the schedule goes: the dialog answers in its tag.
  s.printDestination = -1;
  PrintDestination& where = Prtwhere();
  where.showModal();
  s.printDestination = static_cast<std::int16_t>(std::stoi(where.tag));
  if (s.printDestination >= 0) {
    tk::SetAppearance(tk::kDesktopBack, tk::kBlue);
    const bool printing = s.printDestination == 1;
    ReportScreen screen(tk::TextScreenDevice());
    PrintJobStream printer(tk::PrinterDestination());
    bool noticeWanted = false;
    PresentationHooks hooks;
    hooks.bell = [] { tk::Beep(); };
    hooks.messageBox = [](std::string_view text, std::string_view title, MessageButtons buttons) {
      const int set = buttons == MessageButtons::RetryCancel ? tk::kRetryCancel : tk::kOkOnly;
      return static_cast<MessageAnswer>(tk::MsgBox(std::string(text), set, std::string(title)));
    };
    hooks.showPrintingNotice = [&noticeWanted] { noticeWanted = true; };
    // The notice must stand over the desktop put aside, or hiding all
    // windows would hide it too.
    hooks.putDesktopAside = [&noticeWanted, printing] {
      tk::HideAll();
      if (!printing) {
        tk::BeginTextScreen();
      } else if (noticeWanted) {
        ShowPrintingNotice();  // drawn before the printing keeps the program busy
      }
    };
    hooks.closePrintingNotice = [] { Frmprntg().unload(); };
    hooks.restoreDesktop = [printing] {
      if (!printing) tk::EndTextScreen();
      tk::ShowAll();
    };
    const ScheduleFieldTexts fields{txtAmount->text(), txtStartDt->text(), txtPymt1->text()};
    PresentSchedule(s.terms, fields, s.walk, s.dueDays.lastHalf, s.printDestination, ScheduleDevices{&screen, &printer},
                    hooks);
    tk::SetAppearance(tk::kDesktopBack, tk::kDarkGrey);
  }
  txtName->setFocus();
}

}  // namespace quarlo
