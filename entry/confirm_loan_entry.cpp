#include "entry/confirm_loan_entry.h"

#include <cfloat>
#include <cmath>
#include <limits>
#include <string_view>

#include "loan/calendar.h"
#include "loan/derived_terms.h"
#include "loan/entry_date.h"
#include "loan/rounding.h"
#include "schedule/number_picture.h"
#include "schedule/number_reader.h"
#include "schedule/planned_payments.h"

namespace quarlo {
namespace {

// A term typed beyond what a 32-bit count holds is simply far over 360.
float ReadTermField(std::string_view text) {
  const double value = ReadLeadingNumber(text);
  if (value > FLT_MAX) return std::numeric_limits<float>::infinity();
  if (value < -FLT_MAX) return -std::numeric_limits<float>::infinity();
  return static_cast<float>(value);
}

// The lines of a message, broken with CR LF.
std::string Joined(std::initializer_list<std::string_view> lines) {
  std::string text;
  bool first = true;
  for (std::string_view line : lines) {
    if (!first) text += kNL;
    text += line;
    first = false;
  }
  return text;
}

class OkayStep {
 public:
  OkayStep(const LoanEntry& entry, LoanTerms& terms, DueDateWalk& walk, SemiMonthlyDueDays& dueDays,
           EntryMessages& messages)
      : fields_(entry), terms_(terms), walk_(walk), dueDays_(dueDays), messages_(messages), today_(Today()) {}

  LoanEntryOutcome Run() {
    // A term derived past 360 months is written into its field and the
    // entry read again from the top, where the maximum turns it away (unless
    // the field shows 360 once rounded).
    Pass pass = Pass::Again;
    while (pass == Pass::Again) {
      try {
        pass = ReadAndCheck();
      } catch (const CalendarError& failure) {
        pass = Fail(failure.what(), EntryField::FirstDue);
      }
    }
    if (pass == Pass::Complete) {
      outcome_.complete = true;
      outcome_.focus = EntryField::Name;
    }
    return outcome_;
  }

 private:
  enum class Pass { Complete, Stopped, Again };

  Pass Stop(EntryField focus) {
    outcome_.focus = focus;
    return Pass::Stopped;
  }

  Pass Fail(std::string_view text, EntryField focus, std::string_view title = "ERROR") {
    messages_.Beep();
    messages_.MsgBox(text, title, BoxButtons::Ok);
    return Stop(focus);
  }

  BoxAnswer Ask(std::string_view text, std::string_view title, BoxButtons buttons, bool beep) {
    if (beep) messages_.Beep();
    return messages_.MsgBox(text, title, buttons);
  }

  bool Agrees(std::string_view text, std::string_view title, BoxButtons buttons, bool beep) {
    return Ask(text, title, buttons, beep) == BoxAnswer::Yes;
  }

  // A field the step writes: the fields it reads from here on, the outcome
  // and the screen, at once.
  void Rewrite(EntryField field, std::string LoanEntry::*text, std::optional<std::string> LoanEntryOutcome::*last,
               std::string value) {
    fields_.*text = std::move(value);
    outcome_.*last = fields_.*text;
    messages_.FieldRewritten(field, fields_.*text);
  }

  void RewriteFirstDueDate(DayNumber date) {
    Rewrite(EntryField::FirstDue, &LoanEntry::firstDue, &LoanEntryOutcome::firstDue, FormatDate(date));
  }

  void TakeFirstDueDate(DayNumber date) {
    terms_.firstDueMonth = static_cast<float>(MonthOf(date));
    terms_.firstDueYear = FirstDueYearOf(YearOf(date));
    // The window writes the walk's date back into the field when the
    // interest method is switched; it must be the loan's, not a proposal.
    walk_.serial = date;
  }

  void ReadRate() {
    const double rate = ReadLeadingNumber(fields_.rate);
    if (rate >= 1) {
      terms_.annualRate = static_cast<double>(static_cast<long double>(rate) / 100);
      terms_.rateText = fields_.rate;
    } else {
      // Below 1 the rate is the fraction itself (0.5 is 50 percent); the
      // heading says what is charged.
      terms_.annualRate = rate;
      const long double percent = static_cast<long double>(rate) * 100;
      terms_.rateText = std::isfinite(percent) ? FormatNumber(static_cast<double>(percent), "#0.00") : fields_.rate;
    }
  }

  // What a first due date left blank becomes: the normal first due date a
  // period after today; for semi-monthly payments the date the window
  // proposes, the first of the pair's days more than six days after the
  // funded date. Worked on copies, so the walk moves only where the step
  // moves it.
  DayNumber ProposedFirstDueDate(PaymentFrequency frequency) const {
    DueDateWalk walk = walk_;
    SemiMonthlyDueDays dueDays = dueDays_;
    const int intervalCount = LookupFrequency(frequency).intervalCount;
    if (frequency != PaymentFrequency::SemiMonthly)
      return NormalFirstDueDate(walk, dueDays, today_, DayOf(today_), frequency, intervalCount);
    if (dueDays.firstDay == 0 || dueDays.secondDay == 0) ApplyDayPair(dueDays, dueDays.pairIndex);
    const DayNumber funded = ReadEntryDate(fields_.funded).value_or(today_);
    const DayNumber normal = NormalFirstDueDate(walk, dueDays, funded, DayOf(funded), frequency, intervalCount);
    return FirstSemiMonthlyDueDate(walk, dueDays, funded, normal);
  }

  // The pair day the user agreed to have the first due date corrected to.
  // A date far enough after funding goes back to the first day of its month,
  // one close to funding on to the second; a payment due on or before the
  // day the loan is funded is never the answer, so such a choice moves on
  // to the next of the pair's days after funding.
  DayNumber CorrectedToDayPair(DayNumber firstDue, DayNumber funded) {
    int year = YearOf(firstDue);
    int month = MonthOf(firstDue);
    int half = firstDue - funded > 2 ? 1 : 2;
    auto dateOf = [&] {
      const int day = half == 1 ? dueDays_.firstDay : ClampToFebruary(year, month, dueDays_.secondDay);
      return MakeDate(year, month, day);
    };
    DayNumber corrected = dateOf();
    while (corrected <= funded) {
      if (half == 1) {
        half = 2;
      } else {
        half = 1;
        if (++month == 13) {
          month = 1;
          ++year;
        }
      }
      corrected = dateOf();
    }
    dueDays_.lastHalf = static_cast<std::int16_t>(half);
    return corrected;
  }

  Pass ReadAndCheck() {
    terms_.name = fields_.name;
    terms_.plan = fields_.plan;
    terms_.interestMethod = fields_.ExactDays() ? InterestMethod::ExactDays : InterestMethod::ThirtyDayMonths;
    terms_.principal = ReadLeadingNumber(fields_.amount);
    ReadRate();
    terms_.termMonths = ReadTermField(fields_.term);

    if (terms_.termMonths > 360) return Fail("Maximum term is 360 months!", EntryField::Term);

    const PaymentFrequency frequency = FrequencyFromIndex(fields_.frequency).value_or(terms_.frequency);
    // A blank or unreadable first due date is filled in before it is first
    // read, so from here on the field always holds a date.
    std::optional<DayNumber> read = ReadEntryDate(fields_.firstDue);
    if (!read) {
      read = ProposedFirstDueDate(frequency);
      RewriteFirstDueDate(*read);
    }
    DayNumber firstDue = *read;
    TakeFirstDueDate(firstDue);

    SetFrequency(terms_, frequency);
    if (terms_.periodsPerYear > 12 && terms_.interestMethod != InterestMethod::ExactDays)
      return Fail(
          Joined({"Bi-weekly and Semi-monthly payment schedules REQUIRE",
                  "that interest by calculated using exact number of", "days. (Enter 'Loan funded' date also.)"}),
          EntryField::Method, "CONFLICTING OPTIONS");

    if (frequency != PaymentFrequency::SemiMonthly && !IsWeekday(firstDue) &&
        !Agrees(Joined({"The date of the 1st payment is not a weekday.", "Is this okay?"}), "CONFIRM DATE",
                BoxButtons::YesNoDefaultNo, false))
      return Stop(EntryField::FirstDue);

    const DayNumber normal =
        NormalFirstDueDate(walk_, dueDays_, today_, DayOf(today_), terms_.frequency, terms_.intervalCount);
    const std::string normalText = FormatDate(normal);
    walk_.serial = firstDue;

    terms_.payment = ReadLeadingNumber(fields_.payment);
    terms_.oddDays = std::floor(ReadLeadingNumber(fields_.oddDays));
    terms_.periodicRate = static_cast<double>(static_cast<long double>(terms_.annualRate) / terms_.periodsPerYear);
    terms_.fixedPrincipal = fields_.fixedPrincipal == 1;
    terms_.fixedPrincipalAmount = terms_.fixedPrincipal ? terms_.payment : 0;
    terms_.fullPayout = fields_.fullPayout != 0;
    std::optional<DayNumber> funded;
    if (terms_.interestMethod == InterestMethod::ExactDays) {
      // Interest runs from the funded date; without one the first period
      // would count from the start of the calendar.
      funded = ReadEntryDate(fields_.funded);
      if (!funded) return Fail("Please use format 'MM/DD/YY[YY]'", EntryField::Funded);
      terms_.fundedDate = *funded;
    }

    if (ReadLeadingNumber(fields_.amount) == 0) return Fail("Loan Amount MUST contain a value!", EntryField::Amount);

    if (terms_.payment > 0 && static_cast<long double>(terms_.principal) * terms_.periodicRate > terms_.payment &&
        !Agrees(Joined({"Accrued interest due exeeds payment amount!", "", "Do you want a 'negative' amortization?"}),
                "PAYMENT TOO LOW", BoxButtons::YesNoDefaultNo, true))
      return Stop(EntryField::Payment);

    if (ReadLeadingNumber(fields_.rate) == 0) return Fail("Interest Rate MUST contain a value!", EntryField::Rate);

    // The payments a term worked out from a fixed principal holds.
    std::optional<long double> derivedPayments;
    if (terms_.termMonths == 0) {
      if (fields_.fixedPrincipal == 0)
        return Fail(Joined({"  Term MUST contain a value except", "when using `Fixed Principal Payments'"}),
                    EntryField::Term);
      if (terms_.payment > 0) {
        try {
          terms_.termMonths = DerivedTermMonths(terms_.principal, terms_.payment, terms_.periodsPerYear);
          derivedPayments = DerivedPaymentCount(terms_.principal, terms_.payment);
        } catch (const ArithmeticFailure& failure) {
          return Fail(failure.what(), EntryField::Term);
        }
        Rewrite(EntryField::Term, &LoanEntry::term, &LoanEntryOutcome::term, FormatNumber(terms_.termMonths, "##0"));
        if (terms_.termMonths > 360) return Pass::Again;
      }
    }

    terms_.firstDueDate = firstDue;
    terms_.nominalDueDay = DayOf(firstDue);

    if (terms_.interestMethod == InterestMethod::ThirtyDayMonths) {
      // Dates are compared, not texts: "3/1/1996" is the normal 03/01/1996.
      // Only a plain No stops here.
      if (firstDue != normal && terms_.oddDays == 0 &&
          Ask(Joined({"1st payment date is entered as " + fields_.firstDue + ", with NO odd days.",
                      std::string(7, ' ') + "(Normal 1st payment date would be " + normalText + ")",
                      std::string(19, ' ') + "IS THIS CORRECT?"}),
              "W A R N I N G", BoxButtons::YesNoDefaultNo, true) == BoxAnswer::No)
        return Stop(EntryField::FirstDue);
    } else if (terms_.frequency == PaymentFrequency::SemiMonthly) {
      if (dueDays_.firstDay == 0 || dueDays_.secondDay == 0) {
        outcome_.dayPairCaption = std::string(ApplyDayPair(dueDays_, dueDays_.pairIndex));
        messages_.FieldRewritten(EntryField::DayPair, *outcome_.dayPairCaption);
      }
      const int year = YearOf(firstDue), month = MonthOf(firstDue), day = DayOf(firstDue);
      if (day == dueDays_.firstDay) {
        dueDays_.lastHalf = 1;
      } else if (day == ClampToFebruary(year, month, dueDays_.secondDay)) {
        dueDays_.lastHalf = 2;
      } else {
        if (!Agrees(Joined({"1st payment date entered (" + fields_.firstDue + ") does",
                            "not match either of the payment due dates you selected",
                            "(" + std::string(DayPairName(dueDays_.pairIndex)) + "). Do you want me to correct the 1st",
                            "payment date?"}),
                    "PAYMENT DATE CONFLICT", BoxButtons::YesNo, false))
          return Stop(EntryField::FirstDue);
        firstDue = CorrectedToDayPair(firstDue, *funded);
        RewriteFirstDueDate(firstDue);
        TakeFirstDueDate(firstDue);
        terms_.firstDueDate = firstDue;
      }
    }

    // A payment plan, once the term and the first due date that count its
    // payments are settled (without a term the next check says so).
    std::optional<LoanTerms> planned;
    if (HasPlan(terms_.plan) && terms_.termMonths > 0) {
      planned = terms_;
      planned->dueDays = dueDays_;
      // A fixed principal pays the loan in as many payments as it takes:
      // the months skipped lengthen the term worked out from it.
      if (derivedPayments && SkipsAnyMonth(terms_.plan) && !CheckPlanOnItsOwn(terms_.plan)) {
        const float months = PlannedTermMonths(*planned, *derivedPayments);
        if (months != terms_.termMonths) {
          terms_.termMonths = planned->termMonths = months;
          Rewrite(EntryField::Term, &LoanEntry::term, &LoanEntryOutcome::term, FormatNumber(months, "##0"));
          if (months > 360) return Pass::Again;
        }
      }
      if (auto refusal = CheckPaymentPlan(*planned)) {
        outcome_.planPart = refusal->part;
        outcome_.planAmount = refusal->amount;
        return Fail(refusal->text, EntryField::Plan);
      }
    }

    if (terms_.payment == 0) {
      const bool level = fields_.fixedPrincipal == 0;
      if ((!level && fields_.fixedPrincipal != 1) || !(terms_.termMonths > 0))
        return Fail(Joined({"Either Term OR Periodic Payment", "MUST contain a value!"}), EntryField::Payment);
      try {
        terms_.payment = planned ? PlannedPayment(*planned)
                                 : DerivedPayment(terms_.principal, terms_.periodicRate, terms_.termMonths,
                                                  terms_.periodsPerYear, !level);
      } catch (const ArithmeticFailure& failure) {
        return Fail(failure.what(), EntryField::Payment);
      }
      terms_.fixedPrincipalAmount = level ? 0 : terms_.payment;
      Rewrite(EntryField::Payment, &LoanEntry::payment, &LoanEntryOutcome::payment,
              FormatNumber(terms_.payment, "#####0.00"));
    }

    // Still no term (a negative payment, or a fixed principal so large that
    // the loan is paid in no time at all): there is no loan to schedule.
    if (!(terms_.termMonths > 0))
      return Fail(Joined({"Either Term OR Periodic Payment", "MUST contain a value!"}), EntryField::Payment);

    terms_.dueDays = dueDays_;
    return Pass::Complete;
  }

  LoanEntry fields_;
  LoanTerms& terms_;
  DueDateWalk& walk_;
  SemiMonthlyDueDays& dueDays_;
  EntryMessages& messages_;
  const DayNumber today_;
  LoanEntryOutcome outcome_;
};

}  // namespace

LoanEntryOutcome ConfirmLoanEntry(const LoanEntry& entry, LoanTerms& terms, DueDateWalk& walk,
                                  SemiMonthlyDueDays& dueDays, EntryMessages& messages) {
  return OkayStep(entry, terms, walk, dueDays, messages).Run();
}

}  // namespace quarlo
