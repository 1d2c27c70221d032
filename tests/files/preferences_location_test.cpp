/*
 * Checks where the preferences file is looked for and where a save of it goes. Two environment
 * values become a pair of places, a fixed name in the current directory and an optional per-user
 * path, and finding, reading and preparing a save all work from that pair. A file in the current
 * directory wins over the user's own. Preparing a save may make folders but writes no file.
 */
#include "files/preferences_location.h"

#include <cerrno>
#include <filesystem>
#include <optional>
#include <string>

#include <sys/stat.h>

#include "tests/support/scratch_dir.h"

namespace {

using files::PreferencesPlaces;
using files::PreferencesPlacesFor;

TEST(PreferencesPlaces, PerUserFileFromTheEnvironment) {
  // A null pointer stands for a variable that is not set. An absolute xdg is used before home,
  // which gets .config added.
  struct Case {
    const char* xdg;
    const char* home;
    // Empty when there is no usable place. The last row shows that an absolute xdg with a name
    // that cannot be converted does not fall back to home, unlike an empty or relative one.
    std::optional<std::string> userFile;
  } cases[] = {
      {"/cfg", "/home/ann", "/cfg/quarlo/QRLPREFS.INI"},
      {"/cfg/", "/home/ann", "/cfg/quarlo/QRLPREFS.INI"},
      {nullptr, "/home/ann", "/home/ann/.config/quarlo/QRLPREFS.INI"},
      {nullptr, "/home/ann/", "/home/ann/.config/quarlo/QRLPREFS.INI"},
      {"", "/home/ann", "/home/ann/.config/quarlo/QRLPREFS.INI"},              // empty: passed over
      {"relative/cfg", "/home/ann", "/home/ann/.config/quarlo/QRLPREFS.INI"},  // not absolute: passed over
      {nullptr, "/", "/.config/quarlo/QRLPREFS.INI"},
      {nullptr, nullptr, std::nullopt},
      {nullptr, "", std::nullopt},
      {nullptr, "/home/\xe2\x82\xac", std::nullopt},  // a home the PC character set cannot name
      {"/cfg/\xc5\x81", "/home/ann", std::nullopt},
  };
  for (const Case& c : cases) {
    // A std::string cannot be built from a null pointer, so unset values are spelled out.
    SCOPED_TRACE(std::string(c.xdg ? c.xdg : "(unset)") + " " + (c.home ? c.home : "(unset)"));
    const PreferencesPlaces places = PreferencesPlacesFor(c.xdg, c.home);
    EXPECT_EQ(places.currentDirectoryFile, "QRLPREFS.INI");
    EXPECT_EQ(places.userFile, c.userFile);
  }
  // A home named with PC characters reads as those characters.
  EXPECT_EQ(PreferencesPlacesFor(nullptr, "/home/J\xc3\xb6rg").userFile, "/home/J\x94rg/.config/quarlo/QRLPREFS.INI");
}

class PreferencesLocationTest : public ScratchDir {
 protected:
  // The scratch folder becomes the current directory, because the first place is a relative name
  // and would otherwise be looked up wherever the tests were started.
  PreferencesLocationTest() : ScratchDir("quarlo-prefs-location-", Current::Enter) {}
  PreferencesPlaces Places() const { return {"QRLPREFS.INI", PathOf("cfg/quarlo/QRLPREFS.INI")}; }
  // Makes the folders first; doing so again when they exist is harmless.
  void PutUserFile(const std::string& bytes) const {
    std::filesystem::create_directories(PathOf("cfg/quarlo"));
    Put("cfg/quarlo/QRLPREFS.INI", bytes);
  }
};

// The steps build on each other: no file, then the user's own, then both. The company names "Own"
// and "Here" tell which one was read.
TEST_F(PreferencesLocationTest, TheCurrentDirectoryComesFirstThenTheUsersOwn) {
  EXPECT_EQ(files::FindPreferencesFile(Places()), std::nullopt);
  EXPECT_EQ(files::ReadFoundPreferences(Places()), ProgramDefaults{});

  PutUserFile("Own\r\n6.00\r\n 4 \r\n 0 \r\n 1 \r\n 0 \r\n");
  EXPECT_EQ(files::FindPreferencesFile(Places()), PathOf("cfg/quarlo/QRLPREFS.INI"));
  EXPECT_EQ(files::ReadFoundPreferences(Places()).companyName, "Own");

  Put("QRLPREFS.INI", "Here\r\n7.00\r\n 1 \r\n 0 \r\n 1 \r\n 0 \r\n");
  EXPECT_EQ(files::FindPreferencesFile(Places()), "QRLPREFS.INI");
  EXPECT_EQ(files::ReadFoundPreferences(Places()).companyName, "Here");

  // A folder of that name here is no preferences file: the user's own counts.
  std::filesystem::remove(PathOf("QRLPREFS.INI"));
  // The file has to be gone before a folder can take its name.
  std::filesystem::create_directory(PathOf("QRLPREFS.INI"));
  EXPECT_EQ(files::FindPreferencesFile(Places()), PathOf("cfg/quarlo/QRLPREFS.INI"));
}

TEST_F(PreferencesLocationTest, ASaveGoesToTheFileFoundElseToTheUsersOwnWithItsFoldersMade) {
  // Neither: the user's file, its two missing folders made private.
  files::PreferencesSaveTarget target = files::PreparePreferencesSave(Places());
  EXPECT_EQ(target.error, 0);
  EXPECT_EQ(target.path, PathOf("cfg/quarlo/QRLPREFS.INI"));
  struct stat st {};
  ASSERT_EQ(::stat(PathOf("cfg/quarlo").c_str(), &st), 0);
  EXPECT_TRUE(S_ISDIR(st.st_mode));
  // The mask keeps the permission bits alone, and 0700 gives access to the owner only. The outer
  // folder is checked below too, since the same call had to make both.
  EXPECT_EQ(st.st_mode & 0777, 0700u);
  ASSERT_EQ(::stat(PathOf("cfg").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0700u);
  EXPECT_FALSE(std::filesystem::exists(PathOf("cfg/quarlo/QRLPREFS.INI")));  // nothing written yet

  // The current directory's file, once there is one.
  Put("QRLPREFS.INI", "Here\r\n");
  // The user's folders exist by now but hold no file, so the file found here decides.
  target = files::PreparePreferencesSave(Places());
  EXPECT_EQ(target.error, 0);
  EXPECT_EQ(target.path, "QRLPREFS.INI");

  // No per-user place at all: the current directory, as it always was.
  std::filesystem::remove(PathOf("QRLPREFS.INI"));
  // With no per-user path there is no folder to make, and the plain name comes back without an
  // error.
  target = files::PreparePreferencesSave({"QRLPREFS.INI", std::nullopt});
  EXPECT_EQ(target.error, 0);
  EXPECT_EQ(target.path, "QRLPREFS.INI");
}

TEST_F(PreferencesLocationTest, AFolderThatCannotBeMadeIsTheSavesError) {
  // A plain file called cfg stands where the outer folder belongs, so cfg/quarlo cannot be made
  // under it.
  Put("cfg", "a file where the folder goes");
  const files::PreferencesSaveTarget target = files::PreparePreferencesSave(Places());
  EXPECT_EQ(target.error, ENOTDIR);
  // The file in the way must keep its contents: a failed save clears nothing to make room.
  EXPECT_EQ(Get("cfg"), "a file where the folder goes");
}

// The process's own places follow XDG_CONFIG_HOME (the test's folder).
TEST_F(PreferencesLocationTest, TheProcessPlacesFollowTheEnvironment) {
  // The other tests pass their places or values in; this one lets the program read its own
  // environment.
  EXPECT_EQ(files::ProcessPreferencesPlaces().userFile, UserPreferencesPath());
}

}  // namespace
