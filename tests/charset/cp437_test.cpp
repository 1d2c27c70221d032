// The PC character set's translation from UTF-8, as names and typed text
// arrive from the system.
#include "charset/cp437.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct Utf8Case {
  const char* title;
  std::string utf8;
  std::string pc;
};

// Malformed bytes read as one '?' each; a well-formed character the code
// page lacks reads as a single '?'.
TEST(FromUtf8, ReadsWellFormedTextAndRefusesEveryOtherForm) {
  const Utf8Case cases[] = {
      {"plain ASCII", "LOAN1.QRL", "LOAN1.QRL"},
      {"an accented letter", "\xC3\xA9t\xC3\xA9", "\x82t\x82"},
      {"box drawing", "\xE2\x95\x94\xE2\x95\x90", "\xC9\xCD"},
      {"no PC form, two bytes", "\xC4\x80", "?"},
      {"no PC form, lowest three-byte", "\xE0\xA0\x80", "?"},
      {"no PC form, last before the surrogates", "\xED\x9F\xBF", "?"},
      {"no PC form, first after the surrogates", "\xEE\x80\x80", "?"},
      {"no PC form, four bytes", "\xF0\x9F\x98\x80", "?"},
      {"no PC form, highest code point", "\xF4\x8F\xBF\xBF", "?"},
      {"overlong slash in two bytes", "\xC0\xAF", "??"},
      {"overlong in two bytes, highest", "\xC1\xBF", "??"},
      {"overlong slash in three bytes", "\xE0\x80\xAF", "???"},
      {"overlong in three bytes, highest", "\xE0\x9F\xBF", "???"},
      {"overlong slash in four bytes", "\xF0\x80\x80\xAF", "????"},
      {"overlong in four bytes, highest", "\xF0\x8F\xBF\xBF", "????"},
      {"overlong NUL", "\xC0\x80", "??"},
      {"first high surrogate", "\xED\xA0\x80", "???"},
      {"last low surrogate", "\xED\xBF\xBF", "???"},
      {"past U+10FFFF", "\xF4\x90\x80\x80", "????"},
      {"a lead byte past F4", "\xF5\x80\x80\x80", "????"},
      {"a stray continuation byte", "A\x80Z", "A?Z"},
      {"a sequence cut short by a letter", "\xE2\x95Z", "??Z"},
      {"a sequence cut short by the end", "Z\xE2\x95", "Z??"},
      {"a refused form between letters",
       "A\xC0\xAF"
       "B",
       "A??B"},
  };
  for (const Utf8Case& c : cases) {
    SCOPED_TRACE(c.title);
    EXPECT_EQ(cp437::FromUtf8(c.utf8), c.pc);
  }
}

// A name read from the system and written back names the same file.
TEST(FromUtf8, EveryPcCharacterComesBackFromItsUtf8Form) {
  for (int ch = 1; ch < 256; ++ch) {
    SCOPED_TRACE(ch);
    const std::string pc(1, static_cast<char>(ch));
    EXPECT_EQ(cp437::FromOsName(cp437::OsName(pc)), pc);
  }
}

}  // namespace
