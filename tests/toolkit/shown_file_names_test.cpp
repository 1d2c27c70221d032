// File names too long for the file list, cut so that no two read alike.
#include <gtest/gtest.h>

#include <random>
#include <set>
#include <string>
#include <vector>

#include "toolkit/file_lists.h"

namespace {

using tk::ShownFileNames;
using Names = std::vector<std::string>;

TEST(ShownFileNames, ANameThatFitsIsWholeALongerOneIsCutInTheMiddle) {
  EXPECT_EQ(ShownFileNames({"LOAN1.qrl", "exactly-16-wide.", "recovered-20261221-061530.qrl"}, 16),
            (Names{"LOAN1.qrl", "exactly-16-wide.", "recover~1530.qrl"}));
  // A list with a scroll bar has a column less.
  EXPECT_EQ(ShownFileNames({"recovered-20261221-061530.qrl"}, 15), (Names{"recover~530.qrl"}));
  EXPECT_EQ(ShownFileNames({"abcdef"}, 2), (Names{"ab"}));
  EXPECT_TRUE(ShownFileNames({}, 16).empty());
}

// The program's own recovery files differ in a few digits anywhere in the
// middle: each pair is shown around the digits that differ.
TEST(ShownFileNames, NamesThatWouldReadAlikeAreCutAroundWhereTheyDiffer) {
  struct Case {
    const char* what;
    Names names;
    Names shown;
  } cases[] = {
      {"another day, the same time",
       {"recovered-20261221-061530.qrl", "recovered-20261222-061530.qrl"},
       {"rec~1221-06~.qrl", "rec~1222-06~.qrl"}},
      {"another hour",
       {"recovered-20261221-061530.qrl", "recovered-20261221-071530.qrl"},
       {"rec~1-06153~.qrl", "rec~1-07153~.qrl"}},
      {"a cut name that reads as a whole one",
       {"recover~1530.qrl", "recovered-20261221-061530.qrl"},
       {"recover~1530.qrl", "recovere~530.qrl"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(ShownFileNames(c.names, 16), c.shown);
  }
}

// However many names and however alike: every shown name is one of its
// own, fits, is the whole name when that fits, and otherwise keeps the
// name's first character and, in a list's width, its last four (the
// extension).
TEST(ShownFileNames, NoTwoNamesEverReadAlike) {
  std::mt19937 random(22);
  const std::string letters = "ab0-.~";
  for (int round = 0; round < 300; ++round) {
    const int width = 6 + static_cast<int>(random() % 13);
    std::set<std::string> distinct;
    const std::string stem = "recovered-2026122";  // a long start many names share
    const int count = 1 + static_cast<int>(random() % 60);
    while (static_cast<int>(distinct.size()) < count) {
      std::string name = random() % 2 ? stem : "";
      const int extra = static_cast<int>(random() % 24);
      for (int k = 0; k < extra; ++k) name += letters[random() % letters.size()];
      name += random() % 3 ? ".qrl" : "";
      if (!name.empty()) distinct.insert(name);
    }
    const Names names(distinct.begin(), distinct.end());
    const Names shown = ShownFileNames(names, width);
    ASSERT_EQ(shown.size(), names.size());
    std::set<std::string> seen;
    for (std::size_t i = 0; i < names.size(); ++i) {
      SCOPED_TRACE(names[i] + " in " + std::to_string(width) + " as " + shown[i]);
      EXPECT_TRUE(seen.insert(shown[i]).second) << "shown twice";
      EXPECT_LE(static_cast<int>(shown[i].size()), width);
      if (static_cast<int>(names[i].size()) <= width) {
        EXPECT_EQ(shown[i], names[i]);
      } else {
        EXPECT_EQ(shown[i].front(), names[i].front());
        if (width >= 15) {
          EXPECT_EQ(shown[i].substr(shown[i].size() - 4), names[i].substr(names[i].size() - 4));
        }
      }
    }
  }
}

}  // namespace
