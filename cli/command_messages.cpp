/*
 * Words what went wrong for standard error and hands the text back to the caller; nothing is
 * printed here. Message box texts, in PC characters, pass through ErrorLines, which turns them
 * into UTF-8 one line at a time. Words as the user typed them pass through Shown instead, which
 * escapes what could act on the terminal. The route has to match the text's character set, so a
 * path in PC characters belongs to the first and a typed one to the second.
 */
#include "cli/command_messages.h"

#include <cerrno>
#include <cstring>

#include <sys/stat.h>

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
      // EPERM stands here for a name that is no regular file, so the system's own wording for it
      // is not shown.
      if (failure.osError == EPERM) return "not a regular file";
      return std::strerror(failure.osError);
  }
  return std::strerror(failure.osError);
}

// The length of the well-formed UTF-8 character at `at`, or 0.
std::size_t Utf8Length(std::string_view text, std::size_t at) {
  // Plain char may be signed; without the cast, bytes from 0x80 up could compare as negative and
  // miss the ranges below.
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  const unsigned char lead = byte(at);
  std::size_t length = 0;
  char32_t cp = 0;
  if (lead < 0x80) return 1;
  // 0xC0 and 0xC1 are left out because they could only begin an overlong form of an ASCII
  // character.
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
    cp = lead & 0x1F;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    cp = lead & 0x0F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    cp = lead & 0x07;
  } else {
    return 0;
  }
  // A character cut off by the end of the text is refused before its missing bytes are read.
  if (at + length > text.size()) return 0;
  for (std::size_t i = 1; i < length; ++i) {
    if ((byte(at + i) & 0xC0) != 0x80) return 0;
    cp = (cp << 6) | (byte(at + i) & 0x3F);
  }
  // The lead byte alone cannot rule these out: E0 80 AF decodes to 0x2F, below 0x800, and F4 90 80
  // 80 to 0x110000, past the last code point.
  const bool overlong = (length == 3 && cp < 0x800) || (length == 4 && cp < 0x10000);
  if (overlong || (cp >= 0xD800 && cp <= 0xDFFF) || cp > 0x10FFFF) return 0;
  return length;
}

void AppendEscaped(std::string& out, unsigned char byte) {
  static const char kHex[] = "0123456789abcdef";
  out += "\\x";
  out += kHex[byte >> 4];
  out += kHex[byte & 0x0F];
}

}  // namespace

std::string Shown(std::string_view typed) {
  std::string out;
  std::size_t at = 0;
  while (at < typed.size()) {
    const auto byte = static_cast<unsigned char>(typed[at]);
    const std::size_t length = Utf8Length(typed, at);
    // A bad byte is escaped alone and the scan resumes at the very next one, so a good character
    // after it is still shown whole.
    if (length == 0 || byte < 0x20 || byte == 0x7F) {
      AppendEscaped(out, byte);
      ++at;
    } else if (length == 2 && byte == 0xC2 && static_cast<unsigned char>(typed[at + 1]) < 0xA0) {
      AppendEscaped(out, byte);  // a C1 control, U+0080 to U+009F
      AppendEscaped(out, static_cast<unsigned char>(typed[at + 1]));
      at += 2;
    } else {
      out.append(typed.substr(at, length));
      at += length;
    }
  }
  return out;
}

std::string ErrorLines(std::string_view boxText) {
  std::string lines = "quarlo: ";
  std::size_t start = 0;
  for (;;) {
    const std::size_t end = boxText.find("\r\n", start);
    // When no CR LF is left, `end` is npos, and as a count that takes the rest. "a\r\nb" becomes
    // "quarlo: a\nb\n"; an empty text still gives one line.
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
  // A device, a pipe or a folder is never swapped for a plain file (EPERM);
  // a rename in another user's sticky folder says EPERM as well, so the
  // name itself tells which.
  struct stat info {};
  // stat runs only for EPERM, and a name it cannot examine keeps the system's reason. That reason
  // is taken from osError, not errno, which stat may have changed.
  const bool notRegular =
      osError == EPERM && ::stat(cp437::OsName(std::string(path)).c_str(), &info) == 0 && !S_ISREG(info.st_mode);
  return ErrorLines(files::SaveFailureMessage(osError, path).text + " (" +
                    (notRegular ? "not a regular file" : std::strerror(osError)) + ")");
}

std::string OutputIsInputLines(std::string_view path) {
  return "quarlo: Unable to save file " + Shown(path) + " (it is the loan data file the schedule is made from)\n";
}

std::string UsageHint(std::string_view command, std::string_view usageLine) {
  return "Usage: " + std::string(usageLine) + "\nTry 'quarlo " + std::string(command) +
         " --help' for more information.\n";
}

std::string UsageLines(std::string_view command, std::string_view mistake, std::string_view usageLine) {
  // The whole mistake is escaped, its fixed wording included, so a line feed in a typed option
  // shows as \x0a.
  return "quarlo " + std::string(command) + ": " + Shown(mistake) + "\n" + UsageHint(command, usageLine);
}

std::optional<std::string> PcName(const std::string& name) {
  std::string pc = cp437::FromUtf8(name);
  // The round trip finds a lost character: one replaced by "?" comes back as "?" and no longer
  // matches, while a "?" really typed does match.
  if (cp437::ToUtf8(pc) != name) return std::nullopt;
  return pc;
}

std::string UnnamableLines(std::string_view what, const std::string& name) {
  return "quarlo: " + std::string(what) + " " + Shown(name) + " (its name has characters the PC character set lacks)\n";
}

}  // namespace quarlo::cli
