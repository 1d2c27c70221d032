#include "windows/entry/loan_file_io.h"

#include <cerrno>
#include <ctime>

#include "dialogs/common_dialog.h"
#include "files/loan_file.h"
#include "files/loan_file_messages.h"
#include "files/recovery_file.h"
#include "toolkit/file_lists.h"
#include "toolkit/toolkit.h"
#include "windows/entry/amort_window.h"
#include "windows/shared/busy_notices.h"
#include "windows/shared/form_helpers.h"
#include "windows/shared/program_state.h"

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

std::pair<std::string, std::string> SplitSpec(const std::string& spec) {
  const auto bar = spec.find('|');
  if (bar == std::string::npos) return {"", ""};
  return {spec.substr(0, bar), spec.substr(bar + 1)};
}

}  // namespace

std::string FullPathOf(const std::string& fileSpec) {
  auto [dir, name] = SplitSpec(fileSpec);
  if (dir.empty() || dir.back() == '/') return dir + name;
  return dir + "/" + name;
}

void SaveLoanFile() {
  ProgramState& s = State();
  auto [dir, name] = SplitSpec(s.currentFileSpec);
  if (name.empty()) name = "*.QRL";
  if (dir.empty()) dir = tk::CurrentDirectory();
  bool cancelled = true;
  const std::string spec = FileSave(name, dir, "*.qrl", "Save As", tk::kBlack, tk::kLightGrey, cancelled);
  if (cancelled) return;
  s.currentFileSpec = spec;
  s.lastFileSpec = FullPathOf(spec);
  const std::string path = s.lastFileSpec;
  if (FileExists(path) && tk::MsgBox(path + tk::NL + "already exists.  Overwrite?", tk::kYesNo | tk::kDefaultButton2,
                                     "FILE EXISTS") != tk::kYes)
    return;
  if (!ConfirmReplacingAChangedFile(path)) return;
  ShowPleaseWait("Saving current data ...");
  WriteLoanFile(path);
  PLSWAIT().unload();
}

namespace {

files::LoanFileFields FieldsOfTheWindow() {
  const ProgramState& s = State();
  const AmortWindow& w = Amort();
  files::LoanFileFields f;
  f.name = w.txtName->text();
  f.amount = w.txtAmount->text();
  f.rate = w.txtRate->text();
  f.term = w.txtTerm->text();
  f.frequency = 0;
  for (int i = 6; i >= 1; --i)
    if (w.optFreq[i]->value()) f.frequency = static_cast<std::int16_t>(i);  // the first selected
  f.pairIndex = s.dueDays.pairIndex;
  f.firstDueDate = w.txtPymt1->text();
  f.payment = w.txtPymt->text();
  f.fixedPrincipal = static_cast<std::int16_t>(w.chkFix->value());
  f.fullPayout = static_cast<std::int16_t>(w.chkBalDue->value());
  f.oddDays = w.txtOdd->text();
  f.fundedDate = w.txtStartDt->text();
  f.interestMethod = w.optCalc[0]->value() ? 0 : (w.optCalc[1]->value() ? 1 : 0);
  return f;
}

}  // namespace

bool WriteLoanFile(const std::string& path) {
  ProgramState& s = State();
  AmortWindow& w = Amort();
  files::FileStamp written;
  const int error = files::WriteLoanFields(path, FieldsOfTheWindow(), &written);
  if (error == 0) s.currentFileStamp = written;
  if (error != 0) {
    tk::Beep();
    PLSWAIT().unload();
    const files::LoanFileMessage m = files::SaveFailureMessage(error, path);
    if (m.forgetsFile) s.currentFileSpec.clear();
    tk::MsgBox(m.text, tk::kOkOnly, TitleOf(error));
  } else {
    s.unsavedInput = false;
  }
  PLSWAIT().unload();
  w.setFocus();
  return error == 0;
}

std::optional<std::string> SaveRecoveryFile() {
  const ProgramState& s = State();
  if (!s.unsavedInput || !s.entryWindowOpen || !Amort().isLoaded()) return std::nullopt;
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
  // Kept even with a text too long to read back: the user's last copy.
  const files::RecoveryOutcome kept =
      files::KeepRecoveryFile(files::LoanFileBytes(FieldsOfTheWindow()), stamp, files::DefaultRecoveryPlaces());
  return files::RecoveryNotice(kept);
}

bool ConfirmReplacingAChangedFile(const std::string& path) {
  if (!files::ChangedOnDisk(State().currentFileStamp, path)) return true;
  return tk::MsgBox(files::ChangedOnDiskQuestion(path), tk::kYesNo | tk::kDefaultButton2,
                    std::string(files::kChangedOnDiskTitle)) == tk::kYes;
}

bool ReadLoanFile(const std::string& path) {
  ProgramState& s = State();
  const files::LoanFileReadResult read = files::ReadLoanFields(path);
  if (!read.fields) {
    PLSWAIT().unload();
    tk::Beep();
    const files::LoanFileMessage m = files::ReadFailureMessage(read.failure, path);
    if (m.forgetsFile) s.currentFileSpec.clear();
    tk::MsgBox(m.text, tk::kOkOnly, TitleOf(read.failure));
    // The window is as it was, and so is whatever it holds unsaved.
    return false;
  }
  const files::LoanFileFields& f = *read.fields;
  s.currentFileStamp = read.stamp;
  s.unsavedInput = false;
  AmortWindow& w = Amort();
  if (!s.entryWindowOpen || !w.isLoaded()) {
    s.entryWindowOpen = true;
    UpdateWindowMenus();
    w.load();
  }
  // Filled under the "OPEN" tag: the first due date becomes the one the
  // window works with. What a field cannot take is passed over.
  w.tag = "OPEN";
  w.txtName->setText(f.name);
  w.txtAmount->setText(f.amount);
  w.txtRate->setText(f.rate);
  w.txtTerm->setText(f.term);
  if (f.frequency >= 1 && f.frequency <= 6) w.optFreq[f.frequency]->setValue(true);
  w.lblSMDt->visible = f.frequency == static_cast<int>(PaymentFrequency::SemiMonthly);
  s.dueDays.pairIndex = f.pairIndex;
  // The days go with the pair, so the label and the walk name the pair the
  // file keeps, not the one chosen before it was opened.
  w.lblSMDt->setCaption(std::string(ApplyDayPair(s.dueDays, f.pairIndex)));
  w.txtPymt1->setText(f.firstDueDate);
  w.txtPymt->setText(f.payment);
  if (f.fixedPrincipal == 0 || f.fixedPrincipal == 1) w.chkFix->setValue(f.fixedPrincipal);
  if (f.fullPayout == 0 || f.fullPayout == 1) w.chkBalDue->setValue(f.fullPayout);
  if (f.interestMethod == 0 || f.interestMethod == 1) w.optCalc[f.interestMethod]->setValue(true);
  // After the method: switching it rewrites the first due date and starts
  // the odd days from 0, and the file's own texts must stand.
  w.txtPymt1->setText(f.firstDueDate);
  w.txtOdd->setText(f.oddDays);
  w.txtStartDt->setText(f.fundedDate);
  w.tag.clear();
  if (tk::MenuItem* menu = tk::MainMenu())
    if (tk::MenuItem* amort = menu->find("mnuAmort")) amort->enabled = false;
  PLSWAIT().unload();
  w.show();
  s.unsavedInput = false;
  return true;
}

}  // namespace quarlo
