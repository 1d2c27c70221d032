// Print of the topic on show: its lines, each on a line of its own, to the
// program's printer destination (a port, or a file added to at its end).
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace quarlo {

// Sends the lines and ends the job; no page is ejected. The spooler lists
// the job under the topic's name (tk::JobTitle). Nothing on success, else
// the text of the PRINTER ERROR box: the failure's description (opening,
// writing or finishing the job; a spooler that refused it) and, on a line
// of its own, the printer's or spooler's own words.
std::optional<std::string> PrintHelpTopic(const std::vector<std::string>& lines, const std::string& destination,
                                          const std::string& topicName = {});

}  // namespace quarlo
