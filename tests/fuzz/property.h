// The fuzz targets' checks beyond "does not crash". A property that fails
// says which on standard error and aborts, so libFuzzer keeps the input that
// broke it as a crash.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

namespace fuzz {

[[noreturn]] inline void PropertyFailed(const char* property, const std::string& detail) {
  std::fprintf(stderr, "property failed: %s%s%s\n", property, detail.empty() ? "" : ": ", detail.c_str());
  std::abort();
}

inline void Require(bool holds, const char* property) {
  if (!holds) PropertyFailed(property, {});
}

// `detail` (a callable giving the text) is worked out only on a failure, so
// a check costs nothing on the millions of inputs that pass.
template <typename Detail>
void Require(bool holds, const char* property, Detail&& detail) {
  if (!holds) PropertyFailed(property, detail());
}

// Bytes shown so that blanks, line ends and PC characters can be told apart.
inline std::string Shown(std::string_view text) {
  std::string out = "\"";
  for (unsigned char c : text) {
    if (c >= 0x20 && c < 0x7f && c != '"' && c != '\\') {
      out += static_cast<char>(c);
    } else {
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "\\x%02x", c);
      out += escaped;
    }
  }
  return out + "\"";
}

}  // namespace fuzz
