// The schedule as a report of fixed layout on the screen (a pause after every
// screenful) or on the printer (a page heading on every continuation page).
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "schedule/report_devices.h"
#include "schedule/schedule_items.h"

namespace quarlo {

class ScheduleReport final : public ScheduleWriter {
 public:
  ScheduleReport(TextScreen& screen, const PresentationHooks& hooks);
  ScheduleReport(PrinterStream& printer, const PresentationHooks& hooks);

  // Clears the screen, or opens the printer and feeds its first line.
  // False when the presentation has ended (the printer was not opened).
  bool Start();

  // Lines put before the schedule (a loan's disclosure), in PC characters,
  // no wider than the page: on the screen pages of their own, paused at
  // every full screen, the schedule starting on a fresh screen after one
  // more pause, so its screens are as without them; on the printer at the
  // head of the first page, counted with it, each further page they take
  // headed by `name` and its number (and an empty line where the schedule's
  // pages have their column heads), an empty line after them and the
  // schedule's heading on the next page when it would not fit with a
  // payment row under it. Called after Start and before the heading.
  bool WriteLead(std::span<const std::string> lines, std::string_view name);
  // Ends a report of lead lines alone, with no schedule: the screen's last
  // prompt, or the printer's form feed.
  bool WriteEnd();

  bool WriteHeading(const ScheduleHeading& heading) override;
  bool WritePaymentLine(const PaymentLine& line) override;
  bool WriteYearInterest(const YearInterestLine& line) override;
  bool WriteTotals(const ScheduleTotals& totals) override;

  // A failure the report did not catch itself (from generation): the bell,
  // then the description and "Returning to program ..." in an "ERROR" box.
  void ReportFailure(std::string_view description);

  // Closes the printer, which for a spooler hands the report over: a
  // refusal is offered for Retry like any printer not ready. A report that
  // ended early is abandoned instead. The report is over.
  void Finish();

  // Esc at a pause, Cancel at the printer message, or a failure shown.
  bool ended() const { return ended_; }

 private:
  struct Ended {};

  template <typename Layout>
  bool Guarded(Layout&& layout);

  void Line(std::string_view text);
  void Count();
  void PageCheck();
  void TurnPage();
  void PauseScreen();
  void PrinterPageHeading();
  // A page the lead lines fill: the screen's pause and a cleared screen,
  // or the printer's page heading without the column heads.
  void TurnLeadPage();
  void CompletePrompt();
  void ColumnHeads();
  void Send(std::string_view bytes);
  // Returns to try the same output again; throws Ended otherwise.
  void OfferRetry(const PrinterFailure& failure);
  void Ring();
  MessageAnswer Ask(std::string_view text, MessageButtons buttons, std::string_view title = "ERROR");

  TextScreen* screen_ = nullptr;
  PrinterStream* printer_ = nullptr;
  const PresentationHooks& hooks_;
  float pageLength_ = 0;
  float linesUsed_ = 0;
  float headingEnd_ = 0;
  std::int16_t pageNumber_ = 2;
  int row_ = 1;  // the screen row the next line goes to
  std::string name_;
  std::string rowText_;    // the payment line being written
  std::string lineBytes_;  // the printer line being sent
  bool ended_ = false;
  bool leadWritten_ = false;
};

}  // namespace quarlo
