/*
 * Sends a help topic to the printer as one job and turns a failure into the text and title of a
 * message box.
 */
#include "windows/help/help_print.h"

#include "help/help_topic.h"

namespace quarlo {

std::optional<PrinterFailure> PrintHelpTopic(const std::vector<std::string>& lines, const std::string& destination,
                                             const std::string& topicName, PrintWaitNotice notice) {
  PrintJobStream job(destination, tk::JobTitle(topicName), std::move(notice));
  auto failure = job.Write(HelpPrintText(lines));
  // A spooler takes or refuses the job only when it is closed.
  if (!failure) failure = job.Close();
  // Close runs only after a good Write, so the failure returned is the first one met.
  if (failure) job.Abandon();
  return failure;
}

HelpPrintBox HelpPrintBoxOf(const PrinterFailure& failure) {
  if (failure.kind == PrinterFailureKind::Cancelled)
    return {PrinterErrorText(failure), std::string(kPrintCancelledTitle)};
  return {PrinterErrorText(failure), "PRINTER ERROR"};
}

}  // namespace quarlo
