// The preferences file with values after its six lines: read by their
// marker, damage taken as the six lines take it, saved back with what this
// program does not know, and one preference saved alone.
//
// Golden file: tests/files/golden/QRLPREFS-values.INI holds the six lines
// of the preferences window's own golden file with a block of values after
// them. After a deliberate change of layout refresh it by running
//   QUARLO_UPDATE_GOLDEN=1 ./files_tests --gtest_filter='*Golden*'
// in the build folder, and read the diff before committing.
#include "files/preferences_file.h"

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <set>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include <sys/stat.h>

#include "files/line_file.h"
#include "tests/files/made_up_preferences.h"
#include "tests/support/golden.h"
#include "tests/support/scratch_dir.h"

namespace {

using files::FileValue;
using files::PreferenceKind;
using files::PreferencesFile;
using files::PreferenceSpec;
using Lines = std::vector<std::string>;

const std::span<const PreferenceSpec> kMadeUp = made_up::kPreferences;

std::string FileOf(const Lines& lines) {
  std::string bytes;
  for (const std::string& line : lines) bytes += line + "\r\n";
  return bytes;
}

// At the made-up rows' defaults, so that a save adds no value of its own.
const Lines kSixLines = {"Acme", "9.50", " 1 ", " 0 ", " 1 ", " 0 "};
const ProgramDefaults kSix{"Acme", "9.50", 1, 0, 1, 0};

Lines SixLinesOf(const ProgramDefaults& d) {
  return {d.companyName,
          d.defaultRate,
          files::FormatNumberLine(d.defaultFrequency),
          files::FormatNumberLine(d.defaultFixedPrincipal),
          files::FormatNumberLine(d.defaultFullPayout),
          files::FormatNumberLine(d.defaultMethod)};
}

Lines Joined(Lines lines, const Lines& more) {
  lines.insert(lines.end(), more.begin(), more.end());
  return lines;
}

// The values no row of the made-up table knows.
std::vector<FileValue> Unknown(const std::vector<FileValue>& values) {
  std::vector<FileValue> unknown;
  for (const FileValue& v : values) {
    bool known = false;
    for (const PreferenceSpec& row : kMadeUp) known = known || row.key == v.key;
    if (!known) unknown.push_back(v);
  }
  return unknown;
}

using PreferencesFileTest = ScratchDir;

// What may follow the six lines, and what a save of it gives back.
TEST_F(PreferencesFileTest, ValuesAfterTheSixLinesAreReadByTheirMarkerAndSavedBack) {
  const std::string cafe = "Caf\x82 = 3";
  struct Case {
    const char* name;
    Lines after;
    ProgramDefaults defaults;
    std::vector<FileValue> values;
    int version;
    Lines saved;  // what a save writes after the six lines
  } cases[] = {
      {"no more lines", {}, kSix, {}, 0, {}},
      {"a known and an unknown value",
       {"[values 1]", "test-switch=yes", "later-one=" + cafe},
       {"Acme", "9.50", 1, 1, 1, 0},
       {{"test-switch", "yes"}, {"later-one", cafe}},
       1,
       {"[values 1]", "test-switch=yes", "later-one=" + cafe}},
      {"a later version, blanks around a word",
       {"[values 3]", "test-choice= exact ", "x=1"},
       {"Acme", "9.50", 1, 0, 1, 1},
       {{"test-choice", " exact "}, {"x", "1"}},
       3,
       {"[values 3]", "test-choice=exact", "x=1"}},
      // Each keeps its default, as a number line that does not read does,
      // and its text for the program that wrote it.
      {"known values that do not read",
       {"[values 1]", "test-switch=Yes", "test-number=9", "test-choice=EXACT"},
       kSix,
       {{"test-switch", "Yes"}, {"test-number", "9"}, {"test-choice", "EXACT"}},
       1,
       {"[values 1]", "test-switch=Yes", "test-number=9", "test-choice=EXACT"}},
      {"lines that hold no value, a key twice",
       {"[values 1]", "no equals sign", "=no key", "Capital=no", "test-number=4", "test-number=6"},
       {"Acme", "9.50", 4, 0, 1, 0},
       {{"test-number", "4"}, {"test-number", "6"}},
       1,
       {"[values 1]", "test-number=4"}},
      {"a marker with no values", {"[values 1]"}, kSix, {}, 0, {}},
      {"no marker", {"test-switch=yes"}, kSix, {}, 0, {}},
      {"not a version", {"[values 0]", "test-switch=yes"}, kSix, {}, 0, {}},
      {"a long line where a marker would be",
       {std::string(5000, 'x'), "[values 1]", "test-switch=yes"},
       kSix,
       {},
       0,
       {}},
      // Damaged inside the block: what came before it is used, nothing after.
      {"a long line in the block",
       {"[values 1]", "test-switch=yes", "b=" + std::string(5000, 'x'), "test-number=4", "c=1"},
       {"Acme", "9.50", 1, 1, 1, 0},
       {{"test-switch", "yes"}},
       1,
       {"[values 1]", "test-switch=yes"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Put("QRLPREFS.INI", FileOf(Joined(kSixLines, c.after)));
    const PreferencesFile read = files::ReadPreferencesFile(PathOf("QRLPREFS.INI"), kMadeUp);
    EXPECT_EQ(read.defaults, c.defaults);
    EXPECT_EQ(read.values, c.values);
    EXPECT_EQ(read.valuesVersion, c.version);

    // Saved: the same preferences and every unknown value come back; with
    // no values, the six lines as they have always been.
    ASSERT_EQ(files::WritePreferencesFile(PathOf("SAVED.INI"), read, kMadeUp), 0);
    EXPECT_EQ(Get("SAVED.INI"), FileOf(Joined(SixLinesOf(c.defaults), c.saved)));
    if (c.saved.empty()) {
      EXPECT_EQ(Get("SAVED.INI"), FileOf(kSixLines));
    }
    const PreferencesFile again = files::ReadPreferencesFile(PathOf("SAVED.INI"), kMadeUp);
    EXPECT_EQ(again.defaults, read.defaults);
    EXPECT_EQ(Unknown(again.values), Unknown(read.values));
    // The program's own table (no rows of these keys) keeps every value.
    EXPECT_EQ(files::ReadPreferencesFile(PathOf("QRLPREFS.INI")).values, c.values);
  }

  // A damaged six lines: the block after them is not read either.
  Put("QRLPREFS.INI", FileOf({std::string(5000, 'A'), "9.50", " 2 ", " 0 ", " 1 ", " 0 ", "[values 1]", "x=1"}));
  EXPECT_EQ(files::ReadPreferencesFile(PathOf("QRLPREFS.INI"), kMadeUp), PreferencesFile{});
}

TEST_F(PreferencesFileTest, GoldenBytesOfPreferencesWithValuesAfterTheSixLines) {
  const std::filesystem::path golden = std::filesystem::path(QUARLO_GOLDEN_DIR) / "QRLPREFS-values.INI";
  PreferencesFile file;
  file.defaults = {"  Acme Lending ", "9.50", 6, 1, 0, 1};
  file.values = {{"later-one", "Caf\x82 = 3"}};
  file.valuesVersion = 1;
  // Only the switch: its member, fixed principal, is 1.
  ASSERT_EQ(files::WritePreferencesFile(PathOf("QRLPREFS.INI"), file, kMadeUp.first(1)), 0);
  EXPECT_TRUE(golden::MatchesGolden(golden, Get("QRLPREFS.INI")));
  // The layout itself, so that a refresh cannot quietly bless another; its
  // six lines are those the preferences window's golden file holds.
  EXPECT_EQ(golden::ReadBytes(golden), FileOf({"  Acme Lending ", "9.50", " 6 ", " 1 ", " 0 ", " 1 ", "[values 1]",
                                               "later-one=Caf\x82 = 3", "test-switch=yes"}));
}

TEST_F(PreferencesFileTest, APreferenceSavedAloneChangesItAloneInOnePiece) {
  const std::string path = PathOf("QRLPREFS.INI");
  const Lines six = {"  Acme ", "9.50", " 1 ", " 0 ", " 1 ", " 0 "};
  Put("QRLPREFS.INI", FileOf(Joined(six, {"[values 1]", "later-one=x", "test-switch=maybe"})));
  ASSERT_EQ(::chmod(path.c_str(), 0640), 0);

  // The made-up switch stands on the fixed principal line, which follows it.
  ASSERT_EQ(files::SavePreferenceValue(path, made_up::Switch(), 1, kMadeUp), 0);
  Lines expected = six;
  expected[3] = " 1 ";
  EXPECT_EQ(Get("QRLPREFS.INI"), FileOf(Joined(expected, {"[values 1]", "later-one=x", "test-switch=yes"})));
  struct stat st {};
  ASSERT_EQ(::stat(path.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0640u);
  EXPECT_EQ(NamesHeld(), std::vector<std::string>{"QRLPREFS.INI"});

  // Back to its default: its value goes, the unknown one stays.
  ASSERT_EQ(files::SavePreferenceValue(path, made_up::Choice(), 1, kMadeUp), 0);
  ASSERT_EQ(files::SavePreferenceValue(path, made_up::Switch(), 0, kMadeUp), 0);
  expected[3] = " 0 ";
  expected[5] = " 1 ";
  EXPECT_EQ(Get("QRLPREFS.INI"), FileOf(Joined(expected, {"[values 1]", "later-one=x", "test-choice=exact"})));

  // No file yet: the built-in six lines and the value.
  ASSERT_EQ(files::SavePreferenceValue(PathOf("NEW.INI"), made_up::Number(), 4, kMadeUp), 0);
  EXPECT_EQ(Get("NEW.INI"), FileOf({"", "0.00", " 4 ", " 0 ", " 1 ", " 0 ", "[values 1]", "test-number=4"}));

  // A failed save leaves what was there as it was, and nothing beside it.
  const std::string before = Get("QRLPREFS.INI");
  std::filesystem::remove(PathOf("NEW.INI"));
  EXPECT_EQ(files::SavePreferenceValue(PathOf("missing/QRLPREFS.INI"), made_up::Switch(), 1, kMadeUp), ENOENT);
  std::filesystem::create_directory(PathOf("DIR.INI"));
  EXPECT_EQ(files::SavePreferenceValue(PathOf("DIR.INI"), made_up::Switch(), 1, kMadeUp), EISDIR);
  EXPECT_EQ(NamesHeld(), (std::vector<std::string>{"DIR.INI", "QRLPREFS.INI"}));
  EXPECT_EQ(Get("QRLPREFS.INI"), before);
}

TEST(FurtherPreferences, AValueReadsAndIsWrittenByItsKind) {
  struct Case {
    const PreferenceSpec& row;
    std::vector<std::pair<std::string, std::int16_t>> read;
    std::vector<std::string> refused;
  } cases[] = {
      {made_up::Switch(), {{"yes", 1}, {" no\t", 0}}, {"Yes", "1", ""}},
      {made_up::Choice(), {{"thirty", 0}, {"exact", 1}}, {"", "exact days", "Exact"}},
      {made_up::Number(),
       {{"6", 6}, {" +3 ", 3}, {"1", 1}},
       {"0", "7", "-1", "+-3", "4.0", "99999999999999999999", "+", ""}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.row.key);
    for (const auto& [text, value] : c.read) {
      EXPECT_EQ(files::ReadPreferenceValue(c.row, text), value) << text;
      EXPECT_EQ(files::ReadPreferenceValue(c.row, files::PreferenceValueText(c.row, value)), value) << text;
    }
    for (const std::string& text : c.refused) EXPECT_EQ(files::ReadPreferenceValue(c.row, text), std::nullopt) << text;
  }
  // A value the row does not allow is written as its default.
  EXPECT_EQ(files::PreferenceValueText(made_up::Switch(), 2), "no");
  EXPECT_EQ(files::PreferenceValueText(made_up::Choice(), 2), "thirty");
  EXPECT_EQ(files::PreferenceValueText(made_up::Number(), 9), "1");
  EXPECT_EQ(&files::PreferenceOf(&ProgramDefaults::defaultMethod, kMadeUp), &made_up::Choice());
  EXPECT_THROW(files::PreferenceOf(&ProgramDefaults::defaultFullPayout, kMadeUp), std::out_of_range);
}

// What every row must be for the file to read back what it saves, held for
// the program's table and for the made-up one.
TEST(FurtherPreferences, EveryRowIsOneTheFileCanKeep) {
  for (const std::span<const PreferenceSpec> table : {files::FurtherPreferences(), kMadeUp}) {
    std::set<std::string_view> keys;
    std::vector<std::int16_t ProgramDefaults::*> members;
    for (const PreferenceSpec& row : table) {
      SCOPED_TRACE(row.key);
      EXPECT_TRUE(files::IsValueKey(row.key));
      EXPECT_TRUE(keys.insert(row.key).second) << "a key twice";
      ASSERT_NE(row.member, nullptr);
      EXPECT_EQ(std::count(members.begin(), members.end(), row.member), 0) << "a member twice";
      members.push_back(row.member);
      EXPECT_EQ(ProgramDefaults{}.*row.member, row.builtIn) << "the member starts elsewhere than its default";
      EXPECT_EQ(files::AllowedPreferenceValue(row, row.builtIn), row.builtIn) << "a default the row does not allow";
      EXPECT_FALSE(row.help.empty());
      EXPECT_EQ(row.help.find_first_of("\r\n"), std::string_view::npos);
      std::set<std::string_view> words;
      for (std::string_view word : row.words)
        if (!word.empty()) {
          EXPECT_TRUE(words.insert(word).second) << word;
          EXPECT_EQ(word.find_first_of(" \t\r\n"), std::string_view::npos) << word;
        }
      EXPECT_EQ(row.kind == PreferenceKind::Choice, words.size() >= 2);
    }
  }
}

}  // namespace
