#include "windows/entry/loan_file_io.h"

#include <cerrno>
#include <ctime>

#include "dialogs/common_dialog.h"
#include "files/loan_file.h"
#include "files/loan_file_messages.h"
#include "files/recovery_file.h"
#include "loan/plan_text.h"
#include "toolkit/file_lists.h"
#include "toolkit/toolkit.h"
#include "windows/entry/amort_window.h"
#include "windows/shared/form_helpers.h"
#include "windows/shared/program_context.h"

namespace quarlo {
namespace {

// The title of a file message: the standard description of the run-time
// error the failure stands for.
std::string TitleOf(int osError) {
  if (osError == EOVERFLOW) return tk::ErrorDescription(tk::RuntimeError::Overflow);  // a text too long to keep
  return tk::ErrorDescription(tk::ErrorFromErrno(osError));
}

std::string TitleOf(const files::LoanFileFailure& failure) {
  using Kind = files::LoanFileFailureKind;
  switch (failure.kind) {
    case Kind::PastEndOfFile:
      return tk::ErrorDescription(tk::RuntimeError::InputPastEndOfFile);
    case Kind::SystemError:
      return TitleOf(failure.osError);
    case Kind::NotANumber:
      return tk::ErrorDescription(tk::RuntimeError::TypeMismatch);
    case Kind::NumberTooBig:
      return tk::ErrorDescription(tk::RuntimeError::Overflow);
    case Kind::LineTooLong:
      return tk::ErrorDescription(tk::RuntimeError::BadRecordLength);
  }
  return tk::ErrorDescription(tk::RuntimeError::DeviceIOError);
}

}  // namespace

std::pair<std::string, std::string> SplitFileSpec(const std::string& fileSpec) {
  const auto bar = fileSpec.find('|');
  if (bar == std::string::npos) return {"", ""};
  return {fileSpec.substr(0, bar), fileSpec.substr(bar + 1)};
}

std::string FullPathOf(const std::string& fileSpec) {
  auto [dir, name] = SplitFileSpec(fileSpec);
  if (dir.empty() || dir.back() == '/') return dir + name;
  return dir + "/" + name;
}

void AmortWindow::SaveLoanFile() {
  ProgramState& s = State();
  auto [dir, name] = SplitFileSpec(s.currentFileSpec);
  if (name.empty()) name = "*.QRL";
  if (dir.empty()) dir = tk::CurrentDirectory();
  bool cancelled = true;
  const std::string spec =
      FileSave(program_.frmCmnDlg(), name, dir, "*.qrl", "Save As", tk::kBlack, tk::kLightGrey, cancelled);
  if (cancelled) return;
  s.currentFileSpec = spec;
  s.lastFileSpec = FullPathOf(spec);
  const std::string path = s.lastFileSpec;
  if (FileExists(path) && tk::MsgBox(path + tk::NL + "already exists.  Overwrite?", tk::kYesNo | tk::kDefaultButton2,
                                     "FILE EXISTS") != tk::kYes)
    return;
  if (!ConfirmReplacingAChangedFile(path)) return;
  program_.ShowPleaseWait("Saving current data ...");
  WriteLoanFile(path);
  program_.PLSWAIT().unload();
}

bool AmortWindow::WriteLoanFile(const std::string& path) {
  ProgramState& s = State();
  files::FileStamp written;
  const int error = files::WriteLoanFields(path, LoanFileFields(), &written);
  if (error == 0) currentFileStamp = written;
  if (error != 0) {
    tk::Beep();
    program_.PLSWAIT().unload();
    const files::LoanFileMessage m = files::SaveFailureMessage(error, path);
    if (m.forgetsFile) s.currentFileSpec.clear();
    tk::MsgBox(m.text, tk::kOkOnly, TitleOf(error));
  } else {
    s.unsavedInput = false;
  }
  program_.PLSWAIT().unload();
  setFocus();
  return error == 0;
}

std::optional<std::string> AmortWindow::SaveRecoveryFile() {
  const ProgramState& s = State();
  if (!s.unsavedInput || !isLoaded()) return std::nullopt;
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
  // Kept even with a text too long to read back: the user's last copy.
  const files::RecoveryOutcome kept =
      files::KeepRecoveryFile(files::LoanFileBytes(LoanFileFields()), stamp, files::DefaultRecoveryPlaces());
  return files::RecoveryNotice(kept);
}

bool AmortWindow::ConfirmReplacingAChangedFile(const std::string& path) {
  if (!files::ChangedOnDisk(currentFileStamp, path)) return true;
  return tk::MsgBox(files::ChangedOnDiskQuestion(path), tk::kYesNo | tk::kDefaultButton2,
                    std::string(files::kChangedOnDiskTitle)) == tk::kYes;
}

bool AmortWindow::ReadLoanFile(const std::string& path) {
  ProgramState& s = State();
  const files::LoanFileReadResult read = files::ReadLoanFields(path);
  if (!read.fields) {
    program_.PLSWAIT().unload();
    tk::Beep();
    const files::LoanFileMessage m = files::ReadFailureMessage(read.failure, path);
    if (m.forgetsFile) s.currentFileSpec.clear();
    tk::MsgBox(m.text, tk::kOkOnly, TitleOf(read.failure));
    // The window is as it was, and so is whatever it holds unsaved.
    return false;
  }
  const files::LoanFileFields& f = *read.fields;
  currentFileStamp = read.stamp;
  s.unsavedInput = false;
  // Opened hidden when it is closed; the menu follows it.
  if (!isLoaded()) load();
  // While the file is read in, the first due date it gives becomes the one
  // the window works with. What a field cannot take is passed over.
  readingFile_ = true;
  // The method first: switching it rewrites the first due date and starts
  // the odd days from 0, and the file's own texts must stand.
  // A choice or box value the window has a button or a box value for; -1 none.
  const auto shown = [&f](const EntryFieldSpec& spec) -> int {
    const std::optional<std::int16_t> number = FileNumberOf(spec, f);
    return number.has_value() && ShowsValue(spec, number.value()) ? number.value() : -1;
  };
  plan_ = {};  // the file's parts, below
  const EntryFieldSpec& method = SpecOf(EntryField::Method);
  if (const int chosen = shown(method); chosen >= 0)
    static_cast<tk::OptionButton&>(ControlOf(EntryField::Method, chosen)).setValue(true);
  for (const EntryFieldSpec& spec : kEntryFields) {
    if (!OnEntryWindow(spec)) {
      held_.*spec.text = FileTextOf(spec, f);
      continue;
    }
    const int number = spec.kind == EntryFieldKind::Check || spec.kind == EntryFieldKind::Choice ? shown(spec) : -1;
    switch (spec.kind) {
      case EntryFieldKind::Text:
      case EntryFieldKind::Number:
      case EntryFieldKind::Date:
        TextBoxOf(spec).setText(FileTextOf(spec, f));
        break;
      case EntryFieldKind::Check:
        if (number >= 0) static_cast<tk::CheckBox&>(ControlOf(spec.field)).setValue(number);
        break;
      case EntryFieldKind::Choice:
        if (spec.field != EntryField::Method && number >= 0)
          static_cast<tk::OptionButton&>(ControlOf(spec.field, number)).setValue(true);
        break;
      case EntryFieldKind::DayPair:
        // The days go with the pair, so the label and the walk name the
        // pair the file keeps, not the one chosen before it was opened.
        s.dueDays.pairIndex = f.pairIndex;
        lblSMDt->setCaption(std::string(ApplyDayPair(s.dueDays, f.pairIndex)));
        break;
      case EntryFieldKind::PlanPart:
        // A part that does not read is passed over, as a number is.
        (void)ReadPlanPart(spec.planPart, FileTextOf(spec, f), plan_);
        break;
    }
  }
  lblSMDt->visible = f.frequency == static_cast<int>(PaymentFrequency::SemiMonthly);
  readingFile_ = false;
  // What this program does not know of the loan goes back into the file
  // when the loan is saved.
  keptFileValues_ = UnknownFileValues(f);
  program_.PLSWAIT().unload();
  show();
  s.unsavedInput = false;
  return true;
}

}  // namespace quarlo
