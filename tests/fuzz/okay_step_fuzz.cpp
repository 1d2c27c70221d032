// The entry window's Okay on fields of any text (as typed, or as a loan
// data file of any contents fills them), any options and any answers to its
// questions, and the schedule of every entry it completes, on the printer or
// the screen. Nothing may be thrown: every failure is a message box. A
// completed loan keeps every rule of a complete record, the texts the step
// writes back are in their pictures and were each reported as written, and
// the presentation always ends with the screen as the next destination.
//
// The input: a byte of options (bits 0-2 the frequency button, 0 none;
// bit 3 exact days; bit 4 fixed principal; bit 5 full payout; bit 6 the
// screen rather than the printer), a byte of answers (bit k answers the
// k-th question, 1 Yes, in turn), then the name, amount, rate, term, first
// due date, payment, odd days and funded date, split by ";".
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "entry/confirm_loan_entry.h"
#include "loan/calendar.h"
#include "loan/due_dates.h"
#include "loan/loan_terms.h"
#include "property.h"
#include "schedule/present_schedule.h"
#include "schedule/report_devices.h"

namespace {

using namespace quarlo;

class Answering final : public EntryMessages {
 public:
  explicit Answering(std::uint8_t answers) : answers_(answers) {}
  void Beep() override {}
  BoxAnswer MsgBox(std::string_view, std::string_view, BoxButtons buttons) override {
    ++boxes;
    if (buttons == BoxButtons::Ok) return BoxAnswer::Ok;
    const bool yes = (answers_ >> (asked_++ % 8)) & 1;
    return yes ? BoxAnswer::Yes : BoxAnswer::No;
  }
  // The last text reported for each field the step writes.
  void FieldRewritten(EntryField field, std::string_view text) override {
    if (field == EntryField::Term) term = std::string(text);
    if (field == EntryField::FirstDue) firstDue = std::string(text);
    if (field == EntryField::Payment) payment = std::string(text);
  }
  int boxes = 0;
  std::optional<std::string> term, firstDue, payment;

 private:
  std::uint8_t answers_;
  int asked_ = 0;
};

class Paper final : public PrinterStream {
 public:
  std::optional<PrinterFailure> Open() override { return std::nullopt; }
  std::optional<PrinterFailure> Write(std::string_view bytes) override {
    written += bytes.size();
    return std::nullopt;
  }
  std::optional<PrinterFailure> Close() override { return std::nullopt; }
  std::size_t written = 0;
};

// Goes on at every page, as a reader pressing Space would.
class Screen final : public TextScreen {
 public:
  void Clear() override {}
  void SetCursor(int row, int column) override {
    fuzz::Require(row >= 1 && row <= 25 && column >= 1 && column <= 80, "the cursor stays on the screen");
  }
  void Write(std::string_view) override {}
  int WaitKey() override { return ' '; }
};

// "##0": a negative amount derives a negative term, shown with its sign.
bool IsWholeNumber(const std::string& text) {
  const std::size_t from = !text.empty() && text[0] == '-' ? 1 : 0;
  return text.size() > from && text.find_first_not_of("0123456789", from) == std::string::npos;
}

bool IsCents(const std::string& text) {
  const std::size_t point = text.find('.');
  const std::size_t from = !text.empty() && text[0] == '-' ? 1 : 0;
  return point != std::string::npos && point > from && text.size() == point + 3 &&
         text.find_first_not_of("0123456789", from) == point &&
         text.find_first_not_of("0123456789", point + 1) == std::string::npos;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 2) return 0;
  SetTodayOverride(MakeDate(1996, 2, 6));
  LoanEntry entry;
  entry.frequency = data[0] & 7;
  if (entry.frequency == 7) entry.frequency = 0;
  entry.method = (data[0] & 8) ? 1 : 0;
  entry.fixedPrincipal = (data[0] >> 4) & 1;
  entry.fullPayout = (data[0] >> 5) & 1;
  const bool onScreen = data[0] & 64;
  std::string_view rest(reinterpret_cast<const char*>(data + 2), size - 2);
  for (std::string* field : {&entry.name, &entry.amount, &entry.rate, &entry.term, &entry.firstDue, &entry.payment,
                             &entry.oddDays, &entry.funded}) {
    const std::size_t semicolon = rest.find(';');
    *field = std::string(rest.substr(0, semicolon));
    rest.remove_prefix(semicolon == std::string_view::npos ? rest.size() : semicolon + 1);
  }

  LoanTerms terms;
  DueDateWalk walk;
  SemiMonthlyDueDays dueDays;
  Answering messages(data[1]);
  const LoanEntryOutcome outcome = ConfirmLoanEntry(entry, terms, walk, dueDays, messages);
  // What a screen showed as the step went is what the step ended with.
  fuzz::Require(
      messages.term == outcome.term && messages.firstDue == outcome.firstDue && messages.payment == outcome.payment,
      "every field written is reported as it is written");
  if (outcome.term) {
    fuzz::Require(IsWholeNumber(*outcome.term), "a derived term in its picture",
                  [&] { return fuzz::Shown(*outcome.term); });
    entry.term = *outcome.term;
  }
  if (outcome.payment) {
    fuzz::Require(IsCents(*outcome.payment), "a derived payment in its picture",
                  [&] { return fuzz::Shown(*outcome.payment); });
    entry.payment = *outcome.payment;
  }
  if (outcome.firstDue) {
    fuzz::Require(ParseDate(*outcome.firstDue).has_value(), "a first due date written back is a date",
                  [&] { return fuzz::Shown(*outcome.firstDue); });
    entry.firstDue = *outcome.firstDue;
  }
  if (!outcome.complete) {
    fuzz::Require(messages.boxes > 0, "an entry that stops says why");
    return 0;
  }
  const std::optional<std::string> broken = FindBrokenInvariant(terms);
  fuzz::Require(!broken, "a completed entry is a complete loan", [&] { return *broken; });

  Paper paper;
  Screen screen;
  std::int16_t printDestination = onScreen ? 0 : 1;
  PresentationHooks hooks;
  hooks.messageBox = [](std::string_view, std::string_view, MessageButtons) { return MessageAnswer::Cancel; };
  PresentSchedule(terms, {entry.amount, entry.funded, entry.firstDue}, walk, dueDays.lastHalf, printDestination,
                  {&screen, &paper}, hooks);
  fuzz::Require(printDestination == 0, "the next schedule goes to the screen");
  return 0;
}
