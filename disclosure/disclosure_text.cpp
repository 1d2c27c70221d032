/*
 * Lays out a finished loan disclosure as lines of plain text. DisclosureLines drives the work,
 * appending to one vector from the top of the page to the bottom: heading, a row of four framed
 * boxes, the yearly charge, notes, payment schedule and tolerance. The smaller functions each word
 * one sentence or schedule line from the figures they are given; only the tolerance verdict is
 * worked out on the way, by ToleranceWords. Text is wrapped and padded by counting characters, one
 * to a column.
 */
#include "disclosure/disclosure_text.h"

#include <array>

#include "disclosure/apr_tolerance.h"
#include "schedule/number_picture.h"

namespace quarlo {
namespace {

// Box characters of the PC character set.
constexpr char kTopLeft = '\xDA';
constexpr char kTopRight = '\xBF';
constexpr char kBottomLeft = '\xC0';
constexpr char kBottomRight = '\xD9';
// One byte fills one column, which lets a line's size() stand for its width.
constexpr char kAcross = '\xC4';
constexpr char kDown = '\xB3';

constexpr int kBoxWidth = kDisclosureWidth / 4;  // 20, frame included
// 17 columns: the frame takes two of the 20, and one blank keeps the text off it.
constexpr int kTextWidth = kBoxWidth - 3;        // a blank, the text, the frame

// One box of the row. The value is an owned string because RateText and MoneyText build it on the
// spot.
struct Box {
  std::string_view title;
  std::string_view explanation;
  std::string value;
};

// The words of `text` in lines of at most `width` characters.
std::vector<std::string> Wrapped(std::string_view text, std::size_t width) {
  std::vector<std::string> lines;
  std::string line;
  while (!text.empty()) {
    const std::size_t blank = text.find(' ');
    const std::string_view word = text.substr(0, blank);
    // Without a further blank the rest of the text is the last word, and emptying the view ends
    // the loop.
    text.remove_prefix(blank == std::string_view::npos ? text.size() : blank + 1);
    // The 1 is the joining blank: at width 17 "ANNUAL PERCENTAGE" just fits (6 + 1 + 10) and
    // "RATE" starts the next line. A word longer than the width gets a line of its own, uncut.
    if (!line.empty() && line.size() + 1 + word.size() > width) {
      lines.push_back(line);
      line.clear();
    }
    if (!line.empty()) line += ' ';
    line += word;
  }
  if (!line.empty()) lines.push_back(line);
  return lines;
}

std::string Padded(std::string text, std::size_t width) {
  // Taking the larger size keeps resize from cutting text that is already wider.
  text.resize(std::max(width, text.size()), ' ');
  return text;
}

std::string RightAligned(const std::string& text, std::size_t width) {
  return text.size() >= width ? text : std::string(width - text.size(), ' ') + text;
}

std::string TrimmedRight(std::string line) {
  // For a line of blanks only, find_last_not_of gives npos; adding 1 wraps to 0, and the whole
  // line is erased.
  line.erase(line.find_last_not_of(' ') + 1);
  return line;
}

void AddBoxes(std::vector<std::string>& out, const std::array<Box, 4>& boxes) {
  std::array<std::vector<std::string>, 4> bodies;
  std::size_t height = 0;
  for (std::size_t b = 0; b < boxes.size(); ++b) {
    bodies[b] = Wrapped(boxes[b].title, kTextWidth);
    for (std::string& line : Wrapped(boxes[b].explanation, kTextWidth)) bodies[b].push_back(std::move(line));
    // The tallest body sets the height for all four boxes, so their figures share one row.
    height = std::max(height, bodies[b].size());
  }
  const std::string across(kBoxWidth - 2, kAcross);
  std::string line;
  for (std::size_t b = 0; b < boxes.size(); ++b) line += kTopLeft + across + kTopRight;
  out.push_back(line);
  // The explanations, then a blank row and the figures on one row.
  for (std::size_t row = 0; row < height + 2; ++row) {
    line.clear();
    for (std::size_t b = 0; b < boxes.size(); ++b) {
      std::string inner;
      if (row < bodies[b].size()) inner = " " + bodies[b][row];
      // No body reaches rows height and height + 1, so the first stays blank and the second takes
      // the figure. Aligned to 17 and then padded to 18, the figure keeps one blank before the
      // frame.
      if (row == height + 1) inner = RightAligned(boxes[b].value, kTextWidth);
      line += kDown + Padded(inner, kBoxWidth - 2) + kDown;
    }
    out.push_back(line);
  }
  line.clear();
  for (std::size_t b = 0; b < boxes.size(); ++b) line += kBottomLeft + across + kBottomRight;
  out.push_back(line);
}

// A sentence, in lines of the page's width.
void AddProse(std::vector<std::string>& out, const std::string& text) {
  for (std::string& line : Wrapped(text, kDisclosureWidth)) out.push_back(std::move(line));
}

std::string WhenDue(const PaymentSeries& line) {
  // A lone payment has no frequency to name, so its date stands by itself.
  if (line.count == 1) return FormatDate(line.firstDue);
  return std::string(LookupUnitPeriod(line.unit).caption) + " beginning " + FormatDate(line.firstDue);
}

}  // namespace

const DisclosureBox kAprBox{"ANNUAL PERCENTAGE RATE", "The cost of your credit as a yearly rate."};
const DisclosureBox kFinanceChargeBox{"FINANCE CHARGE", "The dollar amount the credit will cost you."};
const DisclosureBox kAmountFinancedBox{"Amount Financed", "The amount of credit provided to you or on your behalf."};
const DisclosureBox kTotalOfPaymentsBox{"Total of Payments",
                                        "The amount you will have paid after you have made all payments as scheduled."};
const std::string_view kPaymentScheduleHeads = "  Number of Payments   Amount of Payments   When Payments Are Due";

std::string MoneyText(double amount) { return "$" + FormatNumber(amount, "#,##0.00"); }

// A failed solve carries a rate of 0, which must not be printed as if it were an answer.
std::string RateText(const AprResult& rate) { return rate.solved() ? FormatRate(rate.rate) + "%" : "none"; }

std::string PaymentScheduleLine(const PaymentSeries& line) {
  // The count ends in column 11, the amount in column 36, and the due text starts in column 43;
  // changing one width shifts every column after it under the heads.
  return TrimmedRight(RightAligned(std::to_string(line.count), 11) + std::string(10, ' ') +
                      RightAligned(MoneyText(line.amount), 15) + "      " + WhenDue(line));
}

std::string AprcSentence(const LoanDisclosure& d) {
  return "Annual percentage rate of charge (EU, Directive 2008/48/EC): " + RateText(d.aprc);
}

std::vector<std::string> DisclosureNotes(const LoanDisclosure& d) {
  std::vector<std::string> notes;
  if (!d.apr.solved())
    notes.push_back("No annual percentage rate: " + std::string(AprFailureText(d.apr.failure)) + ".");
  if (d.prepaidFinanceCharge != 0)
    notes.push_back("The finance charge includes a prepaid finance charge of " + MoneyText(d.prepaidFinanceCharge) +
                    ".");
  // This note must stay the last one added: DisclosureLines takes notes.back() for it and prints
  // it under the schedule.
  if (d.unpaidBalance != 0)
    notes.push_back("The last payment includes the unpaid balance of " + MoneyText(d.unpaidBalance) + ".");
  return notes;
}

std::string ToleranceSentence(const LoanDisclosure& d) {
  return std::string(d.kind == TransactionKind::Regular ? "A regular" : "An irregular") +
         " transaction: a disclosed APR is accurate within " + std::string(ToleranceName(d.kind)) + ".";
}

std::optional<std::string> DisclosedAprSentence(const LoanDisclosure& d) {
  // Both are needed: a disclosed figure to check and a solved rate to check it against.
  if (!d.disclosedApr || !d.apr.solved()) return std::nullopt;
  std::string words = ToleranceWords(*d.disclosedApr, d.apr.rate, d.kind);
  // ToleranceWords starts with a small "d"; here the words open a sentence.
  words[0] = 'D';
  return words + ".";
}

std::vector<std::string> DisclosureLines(const LoanDisclosure& d, std::string_view name) {
  std::vector<std::string> out;
  const std::string dated = "Date: " + FormatDate(d.consummation);
  // The name is cut so that at least one blank parts it from the date: with 16 characters of date
  // on a page of 80, it keeps 63.
  std::string head = std::string(name.substr(0, kDisclosureWidth - dated.size() - 1));
  out.push_back(TrimmedRight(Padded(head, kDisclosureWidth - dated.size()) + dated));
  out.push_back("TRUTH IN LENDING DISCLOSURE");
  out.emplace_back();
  AddBoxes(out, {{
                    {kAprBox.title, kAprBox.explanation, RateText(d.apr)},
                    {kFinanceChargeBox.title, kFinanceChargeBox.explanation, MoneyText(d.financeCharge)},
                    {kAmountFinancedBox.title, kAmountFinancedBox.explanation, MoneyText(d.amountFinanced)},
                    {kTotalOfPaymentsBox.title, kTotalOfPaymentsBox.explanation, MoneyText(d.totalOfPayments)},
                }});
  out.push_back(AprcSentence(d));
  // The notes on the rate and the charge stand under the boxes, the one on
  // a balance left unpaid under the schedule.
  std::vector<std::string> notes = DisclosureNotes(d);
  // This has to be the same test as in DisclosureNotes; otherwise back() would repeat another note
  // or read an empty vector.
  const bool unpaidNote = d.unpaidBalance != 0;
  // With an unpaid balance the last note is held back: of two notes, k = 0 passes (1 < 2) and k =
  // 1 stops (2 < 2).
  for (std::size_t k = 0; k + (unpaidNote ? 1 : 0) < notes.size(); ++k) AddProse(out, notes[k]);
  out.emplace_back();
  out.push_back("Your payment schedule will be:");
  out.emplace_back(kPaymentScheduleHeads);
  for (const PaymentSeries& line : d.paymentSchedule) out.push_back(PaymentScheduleLine(line));
  if (unpaidNote) AddProse(out, notes.back());
  out.emplace_back();
  AddProse(out, ToleranceSentence(d));
  if (const auto disclosed = DisclosedAprSentence(d)) AddProse(out, *disclosed);
  return out;
}

}  // namespace quarlo
