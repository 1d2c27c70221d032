// The writers of the output forms (cli/output_forms.h): each makes one
// loan's output in its form, alone or as its part of a run's one output.
// Each adds the loan's output to the end of `out`; a refused loan leaves
// it as it was. Nothing is thrown for a refused loan.
#pragma once

#include "cli/output_forms.h"

namespace quarlo::cli {

// The header records of a run's one CSV and of the summary.
inline constexpr const char* kBatchCsvHeader = "Source,Name,Number,Due Date,Payment,Interest,Principal,Balance";
inline constexpr const char* kSummaryHeader =
    "Source,Name,Amount,Rate,Frequency,Payments,Payment,Total Interest,Total Paid,Last Due Date,APR,APRC,"
    "Finance Charge,Amount Financed";

// The printed report: as text of this system (UTF-8, line feeds, no form
// feeds) or the printer's bytes. A loan's part of a run is its own report
// to the byte.
std::optional<StoppingBox> WriteReport(const FormRequest& loan, std::string& out);

// The payment records (cli/schedule_csv.h): alone under their own header;
// in a run each after the loan's source and name (as the heading shows it,
// in UTF-8).
std::optional<StoppingBox> WriteCsv(const FormRequest& loan, std::string& out);

// The loan's summary row: source, name, the amount, the rate in percent,
// the frequency as --frequency spells it, the number of payments made, the
// periodic payment (a fixed principal's principal part), the total
// interest and the total paid as the report's totals, the last payment's
// due date (YYYY-MM-DD; empty when there is none), then its Truth in
// Lending figures: the APR and the APRC in percent to two decimals (empty
// for a loan without one), the finance charge and the amount financed.
std::optional<StoppingBox> WriteSummary(const FormRequest& loan, std::string& out);

// The loan's Truth in Lending disclosure (disclosure/disclosure_text.h),
// as text of this system or, with the printer's bytes, as the printer
// takes it: CR LF, pages of the report's length, a form feed at the end.
std::optional<StoppingBox> WriteDisclosure(const FormRequest& loan, std::string& out);

}  // namespace quarlo::cli
