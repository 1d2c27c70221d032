#include "files/preferences.h"

#include <cerrno>
#include <string>

#include <sys/stat.h>
#include <unistd.h>

#include "files/line_file.h"

#include "tests/support/scratch_dir.h"

namespace {

using PreferencesTest = ScratchDir;

TEST(Preferences, BuiltInDefaults) {
  const ProgramDefaults defaults;
  EXPECT_EQ(defaults.companyName, "");
  EXPECT_EQ(defaults.defaultRate, "0.00");
  EXPECT_EQ(defaults.defaultFrequency, 1);
  EXPECT_EQ(defaults.defaultFixedPrincipal, 0);
  EXPECT_EQ(defaults.defaultFullPayout, 1);
  EXPECT_EQ(defaults.defaultMethod, 0);
  EXPECT_EQ(kPreferencesFileName, "QRLPREFS.INI");
}

TEST_F(PreferencesTest, WritesSixCrLfLinesAndReadsThemBack) {
  const std::string path = PathOf(std::string(kPreferencesFileName));
  ASSERT_EQ(WritePreferences(path, "  Acme \x8e Lending ", "9.50", 6, 0, 1, 1), 0);

  EXPECT_EQ(Get("QRLPREFS.INI"), "  Acme \x8e Lending \r\n9.50\r\n 6 \r\n 0 \r\n 1 \r\n 1 \r\n");
  const ProgramDefaults read = ReadPreferences(path);
  EXPECT_EQ(read.companyName, "  Acme \x8e Lending ");  // the users trim it
  EXPECT_EQ(read.defaultRate, "9.50");
  EXPECT_EQ(read.defaultFrequency, 6);
  EXPECT_EQ(read.defaultFixedPrincipal, 0);
  EXPECT_EQ(read.defaultFullPayout, 1);
  EXPECT_EQ(read.defaultMethod, 1);

  ASSERT_EQ(WritePreferences(path, "", "0.00", 1, 1, 0, 0), 0);
  EXPECT_EQ(Get("QRLPREFS.INI"), "\r\n0.00\r\n 1 \r\n 1 \r\n 0 \r\n 0 \r\n");
  const ProgramDefaults expected{"", "0.00", 1, 1, 0, 0};
  EXPECT_EQ(ReadPreferences(path), expected);
}

TEST_F(PreferencesTest, MissingFileGivesBuiltInDefaults) {
  EXPECT_EQ(ReadPreferences(PathOf("QRLPREFS.INI")), ProgramDefaults{});
  EXPECT_EQ(ReadPreferences(dir.string()), ProgramDefaults{});  // a directory of that name
}

// Start-up must neither wait on a pipe nobody writes to nor read a device
// that never ends.
TEST_F(PreferencesTest, PipeOrDeviceGivesBuiltInDefaults) {
  ASSERT_EQ(::mkfifo(PathOf("QRLPREFS.INI").c_str(), 0600), 0);
  EXPECT_EQ(ReadPreferences(PathOf("QRLPREFS.INI")), ProgramDefaults{});
  std::filesystem::create_symlink("/dev/zero", PathOf("zero"));
  EXPECT_EQ(ReadPreferences(PathOf("zero")), ProgramDefaults{});
}

// A preferences file of a terabyte with no line end (sparse) is damaged at
// its first line: the built-in defaults, at once.
TEST_F(PreferencesTest, ASparseTerabyteGivesBuiltInDefaultsAtOnce) {
  Put("QRLPREFS.INI", "");
  ASSERT_EQ(::truncate(PathOf("QRLPREFS.INI").c_str(), off_t{1} << 40), 0);
  EXPECT_EQ(ReadPreferences(PathOf("QRLPREFS.INI")), ProgramDefaults{});
}

// Whatever cannot be read keeps its built-in default; the rest is used.
TEST_F(PreferencesTest, ShortOrDamagedFileKeepsDefaultsItemByItem) {
  struct Case {
    const char* name;
    std::string bytes;
    ProgramDefaults expected;
  } cases[] = {
      {"empty", "", {}},
      {"name only, no line end", "Acme", {"Acme", "0.00", 1, 0, 1, 0}},
      {"two lines", "Acme\r\n7.25\r\n", {"Acme", "7.25", 1, 0, 1, 0}},
      {"four lines", "Acme\r\n7.25\r\n 4 \r\n 1 \r\n", {"Acme", "7.25", 4, 1, 1, 0}},
      {"garbage numbers", "Acme\r\n7.25\r\n x \r\n 1 \r\nyes\r\n 1.0 \r\n", {"Acme", "7.25", 1, 1, 1, 0}},
      {"out of range", "A\r\n1.00\r\n 7 \r\n 2 \r\n-1 \r\n 5 \r\n", {"A", "1.00", 1, 0, 1, 0}},
      {"frequency 0", "A\r\n1.00\r\n 0 \r\n 1 \r\n 0 \r\n 1 \r\n", {"A", "1.00", 1, 1, 0, 1}},
      {"too big for 16 bits", "A\r\n1.00\r\n 65537 \r\n 1 \r\n 0 \r\n 1 \r\n", {"A", "1.00", 1, 1, 0, 1}},
      {"line feeds only", "A\n2.00\n 5\n 1\n 0\n 1\n", {"A", "2.00", 5, 1, 0, 1}},
      // Damaged past its name: nothing after it is trusted.
      {"overlong name", std::string(5000, 'A') + "\r\n2.00\r\n 5 \r\n 1 \r\n 0 \r\n 1 \r\n", {}},
      {"overlong rate",
       "Acme\r\n" + std::string(5000, '1') + "\r\n 5 \r\n 1 \r\n 0 \r\n 1 \r\n",
       {"Acme", "0.00", 1, 0, 1, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Put("QRLPREFS.INI", c.bytes);
    EXPECT_EQ(ReadPreferences(PathOf("QRLPREFS.INI")), c.expected);
  }
}

TEST_F(PreferencesTest, FailedWriteReportsTheErrorAndKeepsTheOldFile) {
  EXPECT_EQ(WritePreferences(PathOf("missing/QRLPREFS.INI"), "Acme", "1.00", 1, 0, 1, 0), ENOENT);
  EXPECT_TRUE(NamesHeld().empty());
  // A directory standing where the file should be is left alone.
  std::filesystem::create_directory(PathOf("QRLPREFS.INI"));
  EXPECT_EQ(WritePreferences(PathOf("QRLPREFS.INI"), "Acme", "1.00", 1, 0, 1, 0), EISDIR);
  EXPECT_TRUE(std::filesystem::is_directory(PathOf("QRLPREFS.INI")));
  EXPECT_EQ(NamesHeld(), std::vector<std::string>{"QRLPREFS.INI"});
}

// A name too long to read back would be lost at the next start: the save is
// refused and the old preferences stay.
TEST_F(PreferencesTest, NameTooLongToReadBackKeepsTheOldFile) {
  const std::string path = PathOf("QRLPREFS.INI");
  ASSERT_EQ(WritePreferences(path, "Acme", "1.00", 1, 0, 1, 0), 0);
  const std::string before = Get("QRLPREFS.INI");
  EXPECT_EQ(WritePreferences(path, std::string(files::kMaxLineLength + 1, 'A'), "1.00", 1, 0, 1, 0), EOVERFLOW);
  EXPECT_EQ(Get("QRLPREFS.INI"), before);
  EXPECT_EQ(NamesHeld(), std::vector<std::string>{"QRLPREFS.INI"});
}

}  // namespace
