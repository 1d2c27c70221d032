/*
 * Checks how a typed code point becomes a byte of the PC set: its own byte if the set has one,
 * else the byte of its plain ASCII form, else nothing. One test goes through the set byte by byte,
 * one through chosen characters, and the last scans a range of code points for plain forms of an
 * unexpected kind.
 */
#include "charset/typed_character.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "charset/cp437.h"

namespace {

TEST(TypedCharacter, APcCharacterIsItself) {
  for (int pc = 32; pc < 256; ++pc) {
    // The code page's own table supplies the input, so each byte must survive the way out and
    // back: 0x80 becomes U+00C7 and must return as 0x80.
    const char32_t cp = cp437::ToUnicode(static_cast<std::uint8_t>(pc));
    SCOPED_TRACE(pc);
    EXPECT_EQ(cp437::TypedCharacter(cp), static_cast<std::uint8_t>(pc));
  }
}

TEST(TypedCharacter, ALetterThePcSetLacksIsItsPlainFormAndAnythingElseIsRefused) {
  struct Case {
    char32_t cp;
    std::optional<char> entered;
  } cases[] = {
      {U'Ł', 'L'},           {U'ł', 'l'},
      {U'Ő', 'O'},           {U'ő', 'o'},
      {U'š', 's'},           {U'Š', 'S'},
      {U'ř', 'r'},           {U'Ø', 'O'},
      {U'ø', 'o'},           {U'Đ', 'D'},
      {U'ı', 'i'},           {U'Ã', 'A'},
      {U'ž', 'z'},           {U'ſ', 's'},
      {U'ÿ', std::nullopt},  // the PC set has it: never the plain form
      {U'‘', '\''},          {U'’', '\''},
      {U'“', '"'},           {U'”', '"'},
      {U'–', '-'},           {U'—', '-'},
      {U'−', '-'},           {U'€', std::nullopt},
      {U'Œ', std::nullopt},  {U'Þ', std::nullopt},
      {U'×', std::nullopt},  {U'…', std::nullopt},
      {U'中', std::nullopt}, {U'\U0001F600', std::nullopt},
      {U'Ÿ', 'Y'},
  };
  for (const Case& c : cases) {
    std::string shown;
    cp437::AppendUtf8(shown, c.cp);
    SCOPED_TRACE(shown);
    // The PC set's own byte has to win over a plain form. ÿ takes this way, since the set holds it
    // at 0x98, and must not come out as 'y'.
    if (cp437::FromUnicode(c.cp)) {
      EXPECT_EQ(cp437::TypedCharacter(c.cp), cp437::FromUnicode(c.cp));
      continue;
    }
    EXPECT_EQ(cp437::PlainForm(c.cp), c.entered);
    if (c.entered)
      EXPECT_EQ(cp437::TypedCharacter(c.cp), static_cast<std::uint8_t>(*c.entered));
    else
      EXPECT_EQ(cp437::TypedCharacter(c.cp), std::nullopt);
  }
}

// Every plain form is a letter or the quote or dash it stands for, and only
// characters the PC set lacks have one that is used.
TEST(TypedCharacter, PlainFormsArePrintableAscii) {
  for (char32_t cp = 0x80; cp < 0x3000; ++cp) {
    const auto plain = cp437::PlainForm(cp);
    if (!plain) continue;
    EXPECT_TRUE((*plain >= 'A' && *plain <= 'Z') || (*plain >= 'a' && *plain <= 'z') || *plain == '\'' ||
                *plain == '"' || *plain == '-')
        << static_cast<unsigned>(cp);
  }
}

}  // namespace
