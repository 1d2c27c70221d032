// The texts of the entry fields as the program takes them.
#pragma once

#include <string>
#include <string_view>

namespace quarlo {

// The text without the blanks before and after it: blanks around a typed
// name or number, or around a default read from the preferences, are never
// meant as part of it.
std::string TrimBlanks(std::string_view text);

}  // namespace quarlo
