// Print of the topic on show: its lines, each on a line of its own, to the
// program's printer destination (a port, or a file added to at its end).
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "toolkit/runtime_error.h"

namespace quarlo {

// Sends the lines and ends the job; no page is ejected. Nothing on success,
// else the failure to report (opening, writing or finishing the job).
std::optional<tk::RuntimeError> PrintHelpTopic(const std::vector<std::string>& lines, const std::string& destination);

}  // namespace quarlo
