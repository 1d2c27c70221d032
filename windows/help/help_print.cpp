#include "windows/help/help_print.h"

#include "help/help_topic.h"
#include "toolkit/printer.h"

namespace quarlo {

std::optional<tk::RuntimeError> PrintHelpTopic(const std::vector<std::string>& lines, const std::string& destination) {
  tk::PrintJob job(destination);
  if (const auto failure = job.write(HelpPrintText(lines))) {
    (void)job.endDoc();
    return failure;
  }
  // A spooler that refuses the job only says so when it is closed.
  return job.endDoc();
}

}  // namespace quarlo
