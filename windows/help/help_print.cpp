#include "windows/help/help_print.h"

#include "help/help_topic.h"
#include "windows/shared/print_job_stream.h"

namespace quarlo {

std::optional<std::string> PrintHelpTopic(const std::vector<std::string>& lines, const std::string& destination,
                                          const std::string& topicName) {
  PrintJobStream job(destination, tk::JobTitle(topicName));
  auto failure = job.Write(HelpPrintText(lines));
  // A spooler takes or refuses the job only when it is closed.
  if (!failure) failure = job.Close();
  if (!failure) return std::nullopt;
  job.Abandon();
  return PrinterErrorText(*failure);
}

}  // namespace quarlo
