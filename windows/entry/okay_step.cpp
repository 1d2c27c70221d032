// The entry window's Okay: the checks of the loan (plain code, answered here
// with message boxes), the print destination dialog, and the schedule on
// the screen or the printer.
#include <functional>
#include <string>
#include <string_view>
#include <utility>

#include "entry/confirm_loan_entry.h"
#include "schedule/present_schedule.h"
#include "toolkit/toolkit.h"
#include "windows/entry/amort_window.h"
#include "windows/shared/print_job_stream.h"
#include "windows/shared/program_context.h"

namespace quarlo {
namespace {

// The Okay step's questions as the toolkit's message boxes; its rewrites go
// straight into the fields, so each box stands over what they now hold.
class BoxMessages final : public EntryMessages {
 public:
  explicit BoxMessages(std::function<void(EntryField, std::string_view)> show) : show_(std::move(show)) {}
  void Beep() override { tk::Beep(); }
  BoxAnswer MsgBox(std::string_view text, std::string_view title, BoxButtons buttons) override {
    int set = tk::kOkOnly;
    if (buttons == BoxButtons::YesNo) set = tk::kYesNo;
    if (buttons == BoxButtons::YesNoDefaultNo) set = tk::kYesNo | tk::kDefaultButton2;
    return static_cast<BoxAnswer>(tk::MsgBox(std::string(text), set, std::string(title)));
  }
  void FieldRewritten(EntryField field, std::string_view text) override { show_(field, text); }

 private:
  std::function<void(EntryField, std::string_view)> show_;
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
  BoxMessages messages([this](EntryField field, std::string_view text) {
    if (field == EntryField::DayPair) {
      lblSMDt->setCaption(std::string(text));
      lblSMDt->visible = true;
    } else {
      TextBoxOf(SpecOf(field)).setText(std::string(text));
    }
  });
  const LoanEntryOutcome outcome = quarlo::ConfirmLoanEntry(Entry(), terms, walk, s.dueDays, messages);
  if (!outcome.complete) {
    // The "Exact days" option, when it is the method to mend.
    ControlOf(outcome.focus, outcome.focus == EntryField::Method ? 1 : -1).setFocus();
    return;
  }

  // Where the schedule goes.
  printDestination = static_cast<std::int16_t>(PrintChoice::None);
  printDestination = static_cast<std::int16_t>(program_.Prtwhere().Ask());
  if (printDestination >= 0) {
    tk::SetAppearance(tk::kDesktopBack, tk::kBlue);
    const bool printing = printDestination == static_cast<std::int16_t>(PrintChoice::Printer);
    ReportScreen screen(tk::TextScreenDevice());
    // The notice stands already; once the printer keeps the job waiting it
    // says how to give it up.
    PrintJobStream printer(tk::PrinterDestination(), tk::JobTitle(Entry().name),
                           {[this] { program_.ShowPrintWaiting(); }, {}});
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
    hooks.putDesktopAside = [this, &noticeWanted, printing] {
      tk::HideAll();
      if (!printing) {
        tk::BeginTextScreen();
      } else if (noticeWanted) {
        program_.ShowPrintingNotice();  // drawn before the printing keeps the program busy
      }
    };
    hooks.closePrintingNotice = [this] { program_.Frmprntg().unload(); };
    hooks.restoreDesktop = [printing] {
      if (!printing) tk::EndTextScreen();
      tk::ShowAll();
    };
    // The heading shows the fields as they stand now.
    const LoanEntry shown = Entry();
    const ScheduleFieldTexts fields{shown.amount, shown.funded, shown.firstDue};
    PresentSchedule(terms, fields, walk, s.dueDays.lastHalf, printDestination, ScheduleDevices{&screen, &printer},
                    hooks);
    tk::SetAppearance(tk::kDesktopBack, tk::kDarkGrey);
  }
  txtName->setFocus();
}

}  // namespace quarlo
