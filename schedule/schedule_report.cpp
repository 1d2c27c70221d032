/*
 * Lays out a loan schedule as fixed-width lines on a text screen or a printer, whichever the
 * constructor was given. Start comes first, then an optional WriteLead, then WriteHeading, the
 * payment and year lines, WriteTotals and Finish. The item methods run inside Guarded, which turns
 * a thrown Ended into a false answer and lets nothing more be written. Line puts text out without
 * counting it; callers keep linesUsed_ themselves, and page turns follow from that count.
 * WriteHeading sets name_ and headingEnd_, which the later page turns depend on.
 */
#include "schedule/schedule_report.h"

#include <cmath>
#include <vector>

#include "loan/plan_text.h"
#include "schedule/number_picture.h"

namespace quarlo {
namespace {

constexpr std::string_view kAssumptionLine =
    "   >>> This schedule assumes that all payments are made ON the due date <<<";
constexpr std::string_view kExactDaysLine =
    "   >>>    Interest is computed using exact days between payment dates   <<<";
constexpr std::string_view kThirtyDayLine =
    "   >>>         Interest is computed using equal 30.42 day months        <<<";
constexpr std::string_view kColumnHeads =
    "Pymt Due        Payment         Interest         Principal             Balance";
// 70 characters wide: after the 8 of the date the balance ends in column 78, as the opening
// balance does (66 blanks and a picture of 12).
constexpr std::string_view kRowPicture = "   #########.##       #######.##      #########.##        #########.##";
// Each escaped pair is one backslash, so the picture ends in two, the place of the "*" that
// WriteYearInterest passes.
constexpr std::string_view kYearPicture = "#######.##\\\\";
constexpr std::string_view kTotalsPicture = "  ###,######.##     ##,######.##     ###,######.##";
constexpr std::string_view kMorePrompt = "[MORE] .....  Press ESC to abort, any other key to continue ..... ";
constexpr std::string_view kCompletePrompt = "PRINTOUT COMPLETE  .....  Press any key to continue ... ";
constexpr std::string_view kLiquidatedNote = "        Note: Payment schedule liquidated loan prior to specified term!";
constexpr std::string_view kNotReady = "The Printer is not ready!";
constexpr std::string_view kReturning = "Returning to program ...";
constexpr std::string_view kNL = "\r\n";
constexpr int kPromptRow = 24;
constexpr int kLastBodyRow = 23;
// As wide as a payment line, so one write of blanks wipes a whole row.
constexpr int kBlankWidth = 78;
constexpr std::size_t kPlanLineWidth = 78;

const std::string kStarLine(79, '*');
const std::string kHyphenLine(79, '-');

// Callers subtract a text's length from a column, so a long text can give a negative count, which
// yields no blanks.
std::string Blanks(long count) { return std::string(count > 0 ? count : 0, ' '); }

// 40 - L / 2 blanks, a half going to the even count: a name of 11 or of 13
// characters both start after 34 blanks.
std::string Centred(std::string_view text) {
  const long length = static_cast<long>(text.size());
  long blanks = 40 - length / 2;
  if (length % 2 != 0) {
    blanks -= 1;  // the lower of the two neighbours of 40 - L / 2
    if (blanks % 2 != 0) blanks += 1;
  }
  return Blanks(blanks) + std::string(text);
}

// Greedy lines of at most `width` characters, broken at blanks.
void WrapWords(std::string_view text, std::size_t width, std::vector<std::string>& lines) {
  // A word longer than the width is never cut; it gets a line of its own that runs over.
  std::string line;
  std::size_t from = 0;
  while (from < text.size()) {
    std::size_t blank = text.find(' ', from);
    if (blank == std::string_view::npos) blank = text.size();
    const std::string_view word = text.substr(from, blank - from);
    // The 1 is the joining blank: at width 78, a line of 70 takes a word of 7 (78 in all), while a
    // word of 8 starts the next line.
    if (!line.empty() && line.size() + 1 + word.size() > width) {
      lines.push_back(std::move(line));
      line.clear();
    }
    if (!line.empty()) line += ' ';
    line += word;
    from = blank + 1;
  }
  if (!line.empty()) lines.push_back(std::move(line));
}

// The plan in words, "Payment plan: no payments in Jul, Aug; ...", on as
// many lines of the report's width as it takes, broken between its parts
// (and within a part only when it is wider than a line).
std::vector<std::string> PlanLines(const PaymentPlan& plan) {
  std::vector<std::string> parts;
  if (SkipsAnyMonth(plan)) {
    std::string months;
    for (int m = 1; m <= 12; ++m)
      if (SkipsMonth(plan, m)) months += (months.empty() ? "" : ", ") + std::string(MonthAbbreviation(m));
    parts.push_back("no payments in " + months);
  }
  const auto amount = [](double x) { return FormatNumber(x, "##,######.00"); };
  // A payment number of 0 means the plan has no such part, so nothing is said of it.
  if (plan.extra.payment != 0)
    parts.push_back("extra principal " + amount(plan.extra.amount) + " with payment " +
                    std::to_string(plan.extra.payment));
  if (plan.extraFrom.payment != 0)
    parts.push_back("extra principal " + amount(plan.extraFrom.amount) + " with every payment from " +
                    std::to_string(plan.extraFrom.payment) + " on");
  if (plan.balloonPayment != 0) parts.push_back("balloon with payment " + std::to_string(plan.balloonPayment));
  if (plan.interestOnlyPayments == 1) parts.push_back("interest only for the first payment");
  if (plan.interestOnlyPayments > 1)
    parts.push_back("interest only for the first " + std::to_string(plan.interestOnlyPayments) + " payments");

  std::vector<std::string> byParts;
  for (std::size_t k = 0; k < parts.size(); ++k) {
    // The lead-in goes on the first part and a semicolon on all but the last, as in "Payment plan:
    // no payments in Jul, Aug; balloon with payment 60".
    const std::string piece = (k == 0 ? "Payment plan: " : "") + parts[k] + (k + 1 < parts.size() ? ";" : "");
    if (!byParts.empty() && byParts.back().size() + 1 + piece.size() <= kPlanLineWidth)
      byParts.back() += " " + piece;
    else
      byParts.push_back(piece);
  }
  std::vector<std::string> lines;
  for (const std::string& line : byParts) WrapWords(line, kPlanLineWidth, lines);
  return lines;
}

}  // namespace

// Only screen_ is set here and only printer_ in the other constructor; the methods choose their
// device by testing these pointers. The device and the hooks are not copied, so both must outlive
// the report. Rows 1 to 23 hold the body, leaving row 24 for prompts.
ScheduleReport::ScheduleReport(TextScreen& screen, const PresentationHooks& hooks)
    : screen_(&screen), hooks_(hooks), pageLength_(23) {}

ScheduleReport::ScheduleReport(PrinterStream& printer, const PresentationHooks& hooks)
    : printer_(&printer), hooks_(hooks), pageLength_(56) {}

template <typename Layout>
bool ScheduleReport::Guarded(Layout&& layout) {
  // Once ended, a report stays ended: later items are refused without touching the device.
  // Exceptions other than Ended pass through to the caller.
  if (ended_) return false;
  try {
    layout();
    return true;
  } catch (const Ended&) {
    ended_ = true;
    return false;
  }
}

bool ScheduleReport::Start() {
  return Guarded([&] {
    linesUsed_ = 0;
    if (screen_) {
      screen_->Clear();
      row_ = 1;
      screen_->SetCursor(row_, 1);
      return;
    }
    while (const auto failure = printer_->Open()) OfferRetry(*failure);
    Line("");
    // The printer's count starts at 2, the same figure WriteHeading uses as headingStart.
    linesUsed_ = 2;
  });
}

bool ScheduleReport::WriteLead(std::span<const std::string> lines, std::string_view name) {
  return Guarded([&] {
    // Set before the first line, because TurnLeadPage may print it while the lead is still being
    // written.
    name_ = name;
    leadWritten_ = true;
    for (const std::string& line : lines) {
      Line(line);
      linesUsed_ += 1;
      if (std::fmod(linesUsed_, pageLength_) == 0) TurnLeadPage();
    }
  });
}

bool ScheduleReport::WriteEnd() {
  return Guarded([&] {
    if (screen_)
      CompletePrompt();
    else
      Line("\f");
  });
}

// Unlike PauseScreen this clears the whole screen, since no schedule heading stands there yet to
// be kept.
void ScheduleReport::TurnLeadPage() {
  if (screen_) {
    screen_->SetCursor(kPromptRow, 1);
    screen_->Write(kMorePrompt);
    if (screen_->WaitKey() == kEscapeKey) throw Ended{};
    screen_->Clear();
    row_ = 1;
    screen_->SetCursor(row_, 1);
    linesUsed_ = 0;
    return;
  }
  Line("\f");
  Line("");
  // "Page" starts in column 73 whatever the name's length, up to 72 characters: a name of 10 is
  // followed by 62 blanks.
  Line(name_ + Blanks(72 - static_cast<long>(name_.size())) + "Page " + FormatNumber(pageNumber_, "##"));
  Line("");
  linesUsed_ = 4;
  ++pageNumber_;
}

bool ScheduleReport::WriteHeading(const ScheduleHeading& heading) {
  return Guarded([&] {
    name_ = heading.name;
    const bool exactDays = heading.interestMethod == InterestMethod::ExactDays;
    const std::vector<std::string> planLines =
        HasPlan(heading.plan) ? PlanLines(heading.plan) : std::vector<std::string>{};
    // The heading's own lines, as it stands at the top of the first page.
    const float headingLines = 9 + static_cast<float>(planLines.size());
    if (leadWritten_) {
      // A count of 0 means the lead filled its last screen exactly and the pause has already been
      // made, so there is no second one.
      if (screen_) {
        // The schedule's screens are as they would be without the lead.
        if (linesUsed_ > 0) TurnLeadPage();
      } else {
        // With no plan the heading needs 9 lines and 2 more for the opening balance and a row: at
        // 45 lines used it just fits (45 + 9 + 2 = 56), at 46 it goes to the next page.
        Line("");
        linesUsed_ += 1;
        // The heading with its column heads, the opening balance and a row.
        if (std::fmod(linesUsed_, pageLength_) == 0 || linesUsed_ + headingLines + 2 > pageLength_) TurnLeadPage();
      }
    }
    const float headingStart = screen_ ? 0 : 2;
    Line(kAssumptionLine);
    Line(exactDays ? kExactDaysLine : kThirtyDayLine);
    Line(kStarLine);
    Line(Centred(heading.name));
    Line("");
    Line(Centred("AMORTIZATION OF A $" + heading.amountText + " LOAN AT " + heading.rateText + "% WITH " +
                 FormatNumber(heading.paymentCount, "##0") + " " + heading.frequencyName + " PAYMENTS"));
    // A plan is named under the heading; its lines are counted with it.
    for (const std::string& line : planLines) Line(Centred(line));
    Line("");
    if (exactDays)
      Line(Blanks(21) + "Loan proceeds disbursed on " + heading.fundedDateText);
    else if (heading.oddDays != 0)
      Line("Odd days to 1st payment = " + FormatNumber(heading.oddDays, "##0"));
    else
      Line(" ");
    // Added in one step because Line does not count. The fixed 9 are the eight lines above,
    // without the plan's, and the column heads below; adding or removing a heading line means
    // changing that 9.
    linesUsed_ += headingLines;
    // Where a continuation screen or page begins its rows, a lead or none.
    headingEnd_ = headingStart + headingLines + 1;
    ColumnHeads();
    Line(Blanks(66) + FormatColumns("#########.##", {heading.openingBalance}));
    linesUsed_ += 1;
  });
}

bool ScheduleReport::WritePaymentLine(const PaymentLine& line) {
  return Guarded([&] {
    // A picture read once and a text kept: most of a report is these lines.
    static const ColumnPicture kRow(kRowPicture);
    rowText_ = FormatDate(line.dueDate, "mm/dd/yy");
    kRow.AppendTo(rowText_, {line.payment, line.interest, line.principal, line.balance});
    Line(rowText_);
    Count();
  });
}

bool ScheduleReport::WriteYearInterest(const YearInterestLine& line) {
  return Guarded([&] {
    Line("");
    Count();
    Line("Interest for year" + FormatPrintedNumber(line.yearLabel) + Blanks(7) +
         FormatColumns(kYearPicture, {line.interest, std::string_view("*")}));
    // With no plan headingEnd_ is 10 on the screen and PauseScreen leaves the count at 9, so 9 + 1
    // meets the test below.
    Count();
    // A year line that filled the screen leaves the new screen without the
    // empty line below it.
    if (linesUsed_ + 1 == headingEnd_) return;
    Line("");
    Count();
  });
}

bool ScheduleReport::WriteTotals(const ScheduleTotals& totals) {
  return Guarded([&] {
    // Turn the page first when the totals block would not fit.
    const float remembered = linesUsed_;
    // A trial count of seven lines, with nothing of the block written yet: on the printer 49 lines
    // used reach 56 and turn the page, 48 reach only 55 and stay. On the screen the pause comes
    // from 16 lines used.
    for (int k = 0; k < 7; ++k) {
      linesUsed_ += 1;
      PageCheck();
    }
    linesUsed_ = remembered;

    Line("");
    Line(kHyphenLine);
    Line("");
    Line("  TOTALS" +
         FormatColumns(kTotalsPicture, {totals.totalPayments, totals.totalInterest, totals.totalPrincipal}));
    // A balance of zero or less gets no line.
    if (totals.balance > 0) {
      const std::string remaining =
          "Principal balance remaining at end of term = $" + FormatNumber(totals.balance, "##,######.00");
      Line("");
      Line(Blanks(38 - static_cast<long>(remaining.size()) / 2) + remaining);
    }
    Line(kStarLine);
    if (totals.liquidatedEarly) Line(kLiquidatedNote);
    if (screen_)
      CompletePrompt();
    else
      Line("\f");
  });
}

// The key is not looked at: Esc here does not mark the report as ended.
void ScheduleReport::CompletePrompt() {
  screen_->SetCursor(kPromptRow, 1);
  screen_->Write(kCompletePrompt);
  screen_->WaitKey();
}

// Marking the report ended makes a later Finish abandon the printout instead of closing it.
void ScheduleReport::ReportFailure(std::string_view description) {
  Ring();
  Ask(std::string(description) + std::string(kNL) + std::string(kReturning), MessageButtons::Ok);
  ended_ = true;
}

// Nothing to do for a screen. Close is tried again for as long as OfferRetry returns; if the user
// gives up, or the report had already ended, the printer is told to abandon the job. This runs
// outside Guarded because Abandon must still follow an Ended.
void ScheduleReport::Finish() {
  if (!printer_) return;
  if (!ended_) {
    // A spooler says only now whether it took the report.
    try {
      while (const auto failure = printer_->Close()) OfferRetry(*failure);
      return;
    } catch (const Ended&) {
      ended_ = true;
    }
  }
  printer_->Abandon();
}

void ScheduleReport::Line(std::string_view text) {
  if (screen_) {
    // Nothing below the prompt row is ever reached by a counted page.
    if (row_ <= kPromptRow) {
      screen_->SetCursor(row_, 1);
      screen_->Write(text);
    }
    // The row moves on even when the text was not written, so later lines stay below the screen
    // too.
    ++row_;
    return;
  }
  lineBytes_.assign(text);  // one text for every line: no allocation a line
  lineBytes_ += kNL;
  Send(lineBytes_);
}

// Called after the line is out, so the pause or new page follows the line that filled the page.
void ScheduleReport::Count() {
  linesUsed_ += 1;
  PageCheck();
}

void ScheduleReport::PageCheck() {
  // The counts are whole numbers small enough for a float to hold exactly, so comparing the
  // remainder with 0 is reliable.
  if (std::fmod(linesUsed_, pageLength_) == 0) TurnPage();
}

void ScheduleReport::TurnPage() {
  if (screen_)
    PauseScreen();
  else
    PrinterPageHeading();
}

void ScheduleReport::PauseScreen() {
  screen_->SetCursor(kPromptRow, 1);
  screen_->Write(kMorePrompt);
  // Thrown before anything is wiped, so the last screenful stays as it was.
  if (screen_->WaitKey() == kEscapeKey) throw Ended{};
  const std::string blank = Blanks(kBlankWidth);
  screen_->SetCursor(kPromptRow, 1);
  screen_->Write(blank);
  // The heading and column heads above this row stay in place. With no plan rows 10 to 23 are
  // wiped, 14 rows, and the count restarts at 9, so the next pause comes after 14 more lines (9 +
  // 14 = 23).
  const int firstBodyRow = static_cast<int>(headingEnd_);
  for (int row = firstBodyRow; row <= kLastBodyRow; ++row) {
    screen_->SetCursor(row, 1);
    screen_->Write(blank);
  }
  linesUsed_ = headingEnd_ - 1;
  row_ = firstBodyRow;
  screen_->SetCursor(row_, 1);
}

void ScheduleReport::PrinterPageHeading() {
  Line("\f");
  Line("");
  Line(name_ + Blanks(72 - static_cast<long>(name_.size())) + "Page " + FormatNumber(pageNumber_, "##"));
  ColumnHeads();
  // The four lines just sent, which leaves 52 before the next turn at 56.
  linesUsed_ = 4;
  // The number starts at 2, as the first page carries none, and is shared with TurnLeadPage, so
  // numbering runs on from the lead into the schedule.
  ++pageNumber_;
}

void ScheduleReport::ColumnHeads() { Line(kColumnHeads); }

// Either the bytes are accepted, or OfferRetry returns and the same bytes are sent again, or it
// throws and leaves the loop.
void ScheduleReport::Send(std::string_view bytes) {
  while (const auto failure = printer_->Write(bytes)) OfferRetry(*failure);
}

void ScheduleReport::OfferRetry(const PrinterFailure& failure) {
  // The printer's own words, where it has some, tell the user what to mend.
  const std::string detail = failure.detail.empty() ? "" : std::string(kNL) + failure.detail;
  // A cancelled printout gets no bell and a title of its own.
  if (failure.kind == PrinterFailureKind::Cancelled) {
    Ask(failure.description + detail, MessageButtons::Ok, kPrintCancelledTitle);
    throw Ended{};
  }
  Ring();
  // The only kind of failure that can return to the caller, and only on the answer Retry; the
  // others are shown and end the report.
  if (failure.kind == PrinterFailureKind::NotReady) {
    if (Ask(std::string(kNotReady) + detail, MessageButtons::RetryCancel) == MessageAnswer::Retry) return;
  } else {
    Ask(failure.description + detail + std::string(kNL) + std::string(kReturning), MessageButtons::Ok);
  }
  throw Ended{};
}

void ScheduleReport::Ring() {
  if (hooks_.bell) hooks_.bell();
}

MessageAnswer ScheduleReport::Ask(std::string_view text, MessageButtons buttons, std::string_view title) {
  // With no message box nobody can answer, so a Retry question counts as Cancel; otherwise the
  // retry loops would never end on a dead printer.
  if (!hooks_.messageBox) return buttons == MessageButtons::Ok ? MessageAnswer::Ok : MessageAnswer::Cancel;
  return hooks_.messageBox(text, title, buttons);
}

}  // namespace quarlo
