// One further preference saved from a window: to the file the preferences
// came from, else the user's own, the rest of that file kept; a failure told
// as File, Preferences tells it, with nothing lost.
#include "windows/shared/preference_save.h"

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "tests/files/made_up_preferences.h"
#include "tests/support/scratch_dir.h"
#include "toolkit/testing/headless_session.h"
#include "toolkit/toolkit.h"
#include "windows/shared/program_state.h"

namespace {

class PreferenceSaveTest : public ScratchDir {
 protected:
  PreferenceSaveTest() : ScratchDir("quarlo-preference-save-", Current::Enter) {}

  bool Save(std::int16_t value) {
    return quarlo::SavePreference(state, made_up::Switch().member, value, made_up::kPreferences);
  }

  tk::Session s;
  quarlo::ProgramState state;
};

TEST_F(PreferenceSaveTest, GoesWhereFilePreferencesSavesWithTheRestOfTheFileKept) {
  // None anywhere: the user's own is made.
  ASSERT_TRUE(Save(1));
  EXPECT_EQ(state.defaults.defaultFixedPrincipal, 1);
  EXPECT_EQ(Get("config/quarlo/QRLPREFS.INI"),
            "\r\n0.00\r\n 1 \r\n 1 \r\n 1 \r\n 0 \r\n[values 1]\r\ntest-switch=yes\r\n");

  // One in the current directory is the one read, and saved back.
  Put("QRLPREFS.INI", "Here\r\n7.00\r\n 1 \r\n 1 \r\n 1 \r\n 0 \r\n[values 2]\r\nlater-one=x\r\ntest-switch=yes\r\n");
  ASSERT_TRUE(Save(0));
  EXPECT_EQ(state.defaults.defaultFixedPrincipal, 0);
  EXPECT_EQ(Get("QRLPREFS.INI"), "Here\r\n7.00\r\n 1 \r\n 0 \r\n 1 \r\n 0 \r\n[values 2]\r\nlater-one=x\r\n");
  EXPECT_EQ(NamesHeld(), (std::vector<std::string>{"QRLPREFS.INI", "config"}));
  EXPECT_TRUE(s.boxes().empty());
  EXPECT_EQ(s.beeps(), 0);
}

TEST_F(PreferenceSaveTest, AFailedSaveIsToldAndLosesNothing) {
  struct Case {
    const char* what;
    std::function<void()> arrange;
    const char* description;
  } cases[] = {
      {"a directory where the user's own file goes",
       [this] { std::filesystem::create_directories(UserPreferencesPath()); }, "Path/File access error"},
      // Its folder cannot be made: a file stands where a folder should.
      {"a file where the user's folder goes", [this] { Put("config", ""); }, "Path not found"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::filesystem::remove_all(PathOf("config"));
    c.arrange();
    state.defaults.defaultFixedPrincipal = 0;
    const std::size_t boxesBefore = s.boxes().size();
    const int beepsBefore = s.beeps();
    s.answer(tk::kOk);
    EXPECT_FALSE(Save(1));
    ASSERT_EQ(s.boxes().size(), boxesBefore + 1);
    const auto& box = s.boxes().back().request;
    EXPECT_EQ(box.text, c.description);
    EXPECT_EQ(box.title, "Error During Save");
    EXPECT_EQ(box.buttons, tk::kOkOnly);
    EXPECT_EQ(s.beeps(), beepsBefore + 1);
    EXPECT_EQ(state.defaults.defaultFixedPrincipal, 0);
    EXPECT_EQ(NamesHeld(), std::vector<std::string>{"config"});
  }
}

}  // namespace
