#include "cli/command_messages.h"

#include <cerrno>
#include <cstring>

#include "charset/cp437.h"
#include "files/loan_file_messages.h"

namespace quarlo::cli {
namespace {

std::string Reason(const files::LoanFileFailure& failure) {
  using Kind = files::LoanFileFailureKind;
  const std::string line = std::to_string(failure.line);
  switch (failure.kind) {
    case Kind::PastEndOfFile:
      return "fewer than thirteen lines";
    case Kind::NotANumber:
      return "line " + line + " holds no whole number";
    case Kind::NumberTooBig:
      return "line " + line + " holds a number beyond 16 bits";
    case Kind::LineTooLong:
      return "line " + line + " is too long";
    case Kind::SystemError:
      if (failure.osError == EPERM) return "not a regular file";
      return std::strerror(failure.osError);
  }
  return std::strerror(failure.osError);
}

}  // namespace

std::string ErrorLines(std::string_view boxText) {
  std::string lines = "quarlo: ";
  std::size_t start = 0;
  for (;;) {
    const std::size_t end = boxText.find("\r\n", start);
    lines += cp437::ToUtf8(boxText.substr(start, end == std::string_view::npos ? end : end - start));
    lines += '\n';
    if (end == std::string_view::npos) break;
    start = end + 2;
  }
  return lines;
}

std::string RefusalLines(const StoppingBox& box) {
  std::string lines = ErrorLines(box.text);
  if (box.question) lines += "quarlo: answered No (--yes answers Yes)\n";
  return lines;
}

std::string ReadFailureLines(const files::LoanFileFailure& failure, std::string_view path) {
  return ErrorLines(files::ReadFailureMessage(failure, path).text + " (" + Reason(failure) + ")");
}

std::string SaveFailureLines(int osError, std::string_view path) {
  return ErrorLines(files::SaveFailureMessage(osError, path).text + " (" + std::strerror(osError) + ")");
}

std::string UsageLines(std::string_view command, std::string_view mistake, std::string_view usageLine) {
  std::string lines = "quarlo " + std::string(command) + ": " + std::string(mistake) + "\n";
  lines += "Usage: " + std::string(usageLine) + "\n";
  lines += "Try 'quarlo " + std::string(command) + " --help' for more information.\n";
  return lines;
}

}  // namespace quarlo::cli
