// What a command given on the command line hands back to the program: the
// exit status and the bytes for standard output and standard error. The
// commands write nothing themselves (apart from a file named with -o), so
// that a refused loan never leaves half an output behind.
#pragma once

#include <string>

namespace quarlo::cli {

inline constexpr int kExitOk = 0;
inline constexpr int kExitRefused = 1;  // a loan, a file or a calculation refused
inline constexpr int kExitUsage = 2;    // a bad option
// Of many loans, some were refused (each reported); the others are written.
inline constexpr int kExitSomeRefused = 3;
// A disclosed APR is outside the tolerance (the loans' audit, quarlo apr).
inline constexpr int kExitOutsideTolerance = 3;

struct CommandResult {
  int status = kExitOk;
  std::string out;  // standard output
  std::string err;  // standard error, UTF-8 lines ending in "\n"
};

}  // namespace quarlo::cli
