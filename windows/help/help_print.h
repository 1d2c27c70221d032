// Print of the topic on show: its lines, each on a line of its own, to the
// program's printer destination (a port, or a file added to at its end).
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "schedule/report_devices.h"
#include "windows/shared/print_job_stream.h"

namespace quarlo {

// Sends the lines and ends the job; no page is ejected. The spooler lists
// the job under the topic's name (tk::JobTitle). Nothing on success, else
// what went wrong: the failure (opening, writing or finishing the job; a
// spooler that refused it, a printer that took nothing for a while) or the
// user's giving it up (Cancelled). `notice` shows while it waits.
std::optional<PrinterFailure> PrintHelpTopic(const std::vector<std::string>& lines, const std::string& destination,
                                             const std::string& topicName = {}, PrintWaitNotice notice = {});

// The box for such an end: the PRINTER ERROR box's text (the failure's
// description and, on a line of its own, the printer's or spooler's own
// words) under its title, or the box that says the print was given up.
struct HelpPrintBox {
  std::string text;
  std::string title;
};
HelpPrintBox HelpPrintBoxOf(const PrinterFailure& failure);

}  // namespace quarlo
