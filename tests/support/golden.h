// Golden files: a text or a run of bytes kept under tests/ and compared byte
// for byte on every run, so a change of layout shows as a diff to review.
//
//   EXPECT_TRUE(MatchesGolden(QUARLO_GOLDEN_DIR "/loan.qrl", bytes));
//
// Refresh after a deliberate change: run the test again with
// QUARLO_UPDATE_GOLDEN=1 in the environment; each golden it compares is then
// written anew from the actual text (and the comparison passes), except those
// marked Refresh::Never, which another test owns. Read the diff before
// committing.
//
// On a mismatch the actual text is written beside the test program, as
// <build>/tests/<folder>/<name>.actual, and the failure names the golden, the
// first differing line and the lines that differ (control characters shown
// as \r, \f, \xNN), so `diff golden actual` shows the rest. A match removes an
// old .actual.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#ifndef QUARLO_TEST_OUTPUT_DIR
#error "QUARLO_TEST_OUTPUT_DIR names the test program's build folder (tests/CMakeLists.txt sets it)"
#endif

namespace golden {

// Whether this run writes the golden files anew (QUARLO_UPDATE_GOLDEN set,
// and neither empty nor "0").
inline bool Refreshing() {
  const char* value = std::getenv("QUARLO_UPDATE_GOLDEN");
  return value && *value && std::string_view(value) != "0";
}

// The whole file, or nothing when it cannot be read.
inline std::optional<std::string> ReadBytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  return std::string{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline bool WriteBytes(const std::filesystem::path& path, std::string_view bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  return static_cast<bool>(out.flush());
}

namespace detail {

inline std::vector<std::string_view> SplitLines(std::string_view text) {
  std::vector<std::string_view> lines;
  std::size_t from = 0;
  for (std::size_t at; (at = text.find('\n', from)) != std::string_view::npos; from = at + 1)
    lines.push_back(text.substr(from, at - from));
  if (from < text.size()) lines.push_back(text.substr(from));
  return lines;
}

inline bool ValidUtf8(std::string_view s) {
  for (std::size_t i = 0; i < s.size();) {
    const unsigned char c = static_cast<unsigned char>(s[i]);
    const int more = c < 0x80 ? 0 : (c >> 5) == 6 ? 1 : (c >> 4) == 14 ? 2 : (c >> 3) == 30 ? 3 : -1;
    if (more < 0 || i + more >= s.size()) return false;
    for (int k = 1; k <= more; ++k)
      if ((static_cast<unsigned char>(s[i + k]) >> 6) != 2) return false;
    i += more + 1;
  }
  return true;
}

// A line as it can be read in a test log: control characters escaped, and
// bytes above 127 too where the line is not UTF-8 (the PC character set).
inline std::string Shown(std::string_view line) {
  const bool utf8 = ValidUtf8(line);
  std::string out;
  for (char ch : line) {
    const unsigned char c = static_cast<unsigned char>(ch);
    if (c == '\r') {
      out += "\\r";
    } else if (c == '\f') {
      out += "\\f";
    } else if (c == '\\') {
      out += "\\\\";
    } else if (c < 0x20 || c == 0x7f || (c >= 0x80 && !utf8)) {
      char hex[8];
      std::snprintf(hex, sizeof hex, "\\x%02X", c);
      out += hex;
    } else {
      out += ch;
    }
  }
  return out;
}

// The lines that differ, line by line (goldens keep their lines in place:
// screens, reports, files of fixed lines), at most `limit` of them.
inline std::string LineDiff(std::string_view expected, std::string_view actual, int limit = 12) {
  const auto want = SplitLines(expected), got = SplitLines(actual);
  std::ostringstream out;
  int shown = 0, differing = 0;
  for (std::size_t i = 0; i < std::max(want.size(), got.size()); ++i) {
    const bool hasWant = i < want.size(), hasGot = i < got.size();
    if (hasWant && hasGot && want[i] == got[i]) continue;
    ++differing;
    if (shown == limit) continue;
    ++shown;
    out << "  line " << i + 1 << ":\n";
    out << "    golden: " << (hasWant ? "\"" + Shown(want[i]) + "\"" : "(no line)") << "\n";
    out << "    actual: " << (hasGot ? "\"" + Shown(got[i]) + "\"" : "(no line)") << "\n";
  }
  if (differing > shown) out << "  ... and " << differing - shown << " more differing lines\n";
  if (differing == 0) out << "  (the same lines; the texts differ in their final line end)\n";
  return out.str();
}

}  // namespace detail

enum class Refresh { Allowed, Never };

// Compares `actual` with the golden file at `goldenPath`, as described at the
// top. Refresh::Never: the golden belongs to another test's refresh; this
// one only compares with it.
inline ::testing::AssertionResult MatchesGolden(const std::filesystem::path& goldenPath, std::string_view actual,
                                                Refresh refresh = Refresh::Allowed) {
  const std::filesystem::path actualPath =
      std::filesystem::path(QUARLO_TEST_OUTPUT_DIR) / (goldenPath.filename().string() + ".actual");
  const std::optional<std::string> expected = ReadBytes(goldenPath);
  if (refresh == Refresh::Allowed && Refreshing()) {
    if (expected != actual && !WriteBytes(goldenPath, actual))
      return ::testing::AssertionFailure() << "cannot write the golden file " << goldenPath.string();
    std::error_code ignored;
    std::filesystem::remove(actualPath, ignored);
    return ::testing::AssertionSuccess();
  }
  if (expected == actual) {
    std::error_code ignored;
    std::filesystem::remove(actualPath, ignored);
    return ::testing::AssertionSuccess();
  }
  const bool kept = WriteBytes(actualPath, actual);
  ::testing::AssertionResult failure = ::testing::AssertionFailure();
  if (!expected) {
    failure << "the golden file " << goldenPath.string() << " is missing or unreadable";
  } else {
    std::size_t at = 0;
    while (at < expected->size() && at < actual.size() && (*expected)[at] == actual[at]) ++at;
    const auto line = std::count(actual.begin(), actual.begin() + static_cast<std::ptrdiff_t>(at), '\n') + 1;
    failure << goldenPath.string() << " differs from line " << line << ":\n" << detail::LineDiff(*expected, actual);
  }
  if (kept) failure << "\nthe actual text is in " << actualPath.string();
  if (refresh == Refresh::Allowed)
    failure << "\nif the change is meant, run the test again with QUARLO_UPDATE_GOLDEN=1 and read the diff";
  return failure;
}

}  // namespace golden
