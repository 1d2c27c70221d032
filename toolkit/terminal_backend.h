// The screen, keyboard and mouse of a real terminal, drawn through its
// terminfo description (terminal_writer.h). The program's 80 x 25 screen is
// centred in a larger terminal; one of 24 rows shows all but its last row; a
// smaller one shows a request to enlarge it until it is large enough.
#pragma once

#include <memory>
#include <string>

#include "toolkit/backend.h"

namespace tk {

// The backend on the terminal this process runs in, or null with the reason
// in "error" (no terminal, TERM unset, unknown or unusable). Only one can be
// open at a time.
std::unique_ptr<Backend> MakeTerminalBackend(std::string& error);

}  // namespace tk
