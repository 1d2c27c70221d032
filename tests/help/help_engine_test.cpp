/*
 * Drives the help engine through its whole life with real files: finding and registering a help
 * file, showing topics, going back, searching, closing and registering again. Messages and other
 * calls to the viewer are recorded as strings, so a test can check what the user would see and in
 * which order. The engine and the recorder are shared by the steps of one test, and most tests
 * therefore register first and take the recorded events before the part they check.
 */
#include "help/help_engine.h"

#include <filesystem>
#include <string>
#include <vector>

#include <sys/stat.h>

#include "tests/help/help_fixture.h"

namespace {

using quarlo::HelpEngine;
using Events = std::vector<std::string>;
using Lines = std::vector<std::string>;

// Five topics: Contents, Keys with two trailing blanks, Empty, a second Contents and Zebra. The
// line after a marker is the name, and the text runs to the next marker. The first line belongs to
// no topic, and one marker has trailing blanks yet still counts.
const std::string kSample = HelpText({
    "written before the first topic",
    ".TOPIC:",
    "Contents",
    "Welcome.",
    "\tIndented by a TAB",
    ".TOPIC:  ",
    "Keys  ",
    "Trailing blanks in the name.",
    ".TOPIC:",
    "Empty",
    ".TOPIC:",
    "Contents",
    "A second Contents, never shown.",
    ".TOPIC:",
    "Zebra",
    "last",
});

class HelpEngineTest : public HelpScratch {
 protected:
  std::string Cwd() const { return std::filesystem::current_path().string(); }

  bool Register(const std::string& name = "QUARLO.HLP") { return engine_.HelpRegister(name, viewer_); }
  // Takes the events after the call, so the result also holds whatever was recorded before and not
  // yet taken. That is why tests that compare it after registering first call Take on its own.
  Events Show(const std::string& topic) {
    engine_.HelpShowTopic(topic, viewer_);
    return viewer_.Take();
  }

  HelpEngine engine_{std::vector<std::string>{}};  // the current directory alone
  RecordingViewer viewer_;
};

TEST_F(HelpEngineTest, RegistersTheFileInTheCurrentDirectory) {
  Put("QUARLO.HLP", kSample);
  EXPECT_TRUE(Register());
  EXPECT_EQ(viewer_.Take(), Events{"enable"});
  EXPECT_TRUE(engine_.IsOpen());
  EXPECT_EQ(engine_.RegisteredFileName(), Cwd() + "/QUARLO.HLP");
  // The index counts both Contents topics and the empty one, though a request by name reaches only
  // the first Contents.
  ASSERT_EQ(engine_.Index().size(), 5u);
}

TEST_F(HelpEngineTest, FindsTopicsByNameInAnyLetterCase) {
  Put("QUARLO.HLP", kSample);
  ASSERT_TRUE(Register());
  viewer_.Take();

  struct Case {
    const char* asked;
    Events events;
    Lines lines;
  } cases[] = {
      {"contents", {"present: contents | Contents"}, {"Welcome.", "        Indented by a TAB"}},
      {"CoNtEnTs", {"present: CoNtEnTs | Contents"}, {"Welcome.", "        Indented by a TAB"}},
      {"keys  ", {"present: keys   | Keys  "}, {"Trailing blanks in the name."}},
      {"zebra", {"present: zebra | Zebra"}, {"last"}},
      {"empty", {"present: empty | Empty"}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.asked);
    // The event holds the name as asked, then the name as the file writes it. This must run before
    // the lines are compared, since Show is what loads them.
    EXPECT_EQ(Show(c.asked), c.events);
    EXPECT_EQ(engine_.TopicLines(), c.lines);
  }
}

TEST_F(HelpEngineTest, ARequestThatMatchesNoTopicChangesNothing) {
  Put("QUARLO.HLP", kSample);
  ASSERT_TRUE(Register());
  Show("Zebra");
  // Blanks count in a name: "Keys" lacks the two trailing ones and " Zebra" has one too many in
  // front. The third text is in the file, but before any marker.
  for (const std::string asked : {"Keys", "Nowhere", "written before the first topic", " Zebra"}) {
    SCOPED_TRACE(asked);
    EXPECT_EQ(Show(asked), Events{"message: Help topic '" + asked + "' not found."});
    // Zebra was shown before the loop, so its text and its single history entry must survive each
    // miss.
    EXPECT_EQ(engine_.TopicLines(), Lines{"last"});
    EXPECT_EQ(engine_.History().Count(), 1);
  }
  EXPECT_EQ(Show(""), Events{"message: A Help topic must be supplied"});
}

TEST_F(HelpEngineTest, AMissingFileClosesTheViewer) {
  EXPECT_FALSE(Register());
  EXPECT_EQ(viewer_.Take(), (Events{"message: Help file " + Cwd() + "/QUARLO.HLP not found.", "close"}));
  EXPECT_FALSE(engine_.IsOpen());
  EXPECT_EQ(Show("Contents"),
            Events{"message: You must call the HelpRegister procedure before calling HelpShowTopic."});
}

TEST_F(HelpEngineTest, APipeOrADirectoryInThePlaceOfTheFileIsNoFile) {
  // No writer ever opens this pipe, so an engine that opened it and waited for one would hang the
  // test.
  ASSERT_EQ(::mkfifo(PathOf("QUARLO.HLP").c_str(), 0600), 0);
  std::filesystem::create_directory(PathOf("sub"));
  std::filesystem::create_directory(PathOf("sub/QUARLO.HLP"));
  for (const std::string& name : std::vector<std::string>{"QUARLO.HLP", PathOf("sub/QUARLO.HLP")}) {
    SCOPED_TRACE(name);
    EXPECT_FALSE(Register(name));
    // A bare name is reported with the current directory in front, a name with a slash as it was
    // given.
    const std::string full = name.find('/') == std::string::npos ? Cwd() + "/" + name : name;
    EXPECT_EQ(viewer_.Take(), (Events{"message: Help file " + full + " not found.", "close"}));
  }
}

TEST_F(HelpEngineTest, AFileWithoutMarkerIsNotAHelpFile) {
  // Topic names match in any letter case, but the marker does not: ".topic:" is plain text. The
  // file was found, so the viewer gets a message without the "close" that a missing file brings.
  Put("QUARLO.HLP", HelpText({"Contents", ".topic:", "text"}));
  EXPECT_FALSE(Register());
  EXPECT_EQ(viewer_.Take(), Events{"message: QUARLO.HLP is not a valid Help file."});
  EXPECT_FALSE(engine_.IsOpen());
  EXPECT_EQ(Show("Contents"),
            Events{"message: You must call the HelpRegister procedure before calling HelpShowTopic."});
}

TEST_F(HelpEngineTest, TheDataDirectoriesAreTriedAfterTheCurrentOne) {
  Put("share/QUARLO.HLP", HelpText({".TOPIC:", "Contents", "installed"}));
  Put("source/QUARLO.HLP", HelpText({".TOPIC:", "Contents", "source tree"}));
  // The missing directory is passed over without stopping the search, and share wins over source
  // because it comes first in the list.
  HelpEngine engine({PathOf("missing"), PathOf("share"), PathOf("source")});

  EXPECT_TRUE(engine.HelpRegister("QUARLO.HLP", viewer_));
  EXPECT_EQ(engine.RegisteredFileName(), PathOf("share") + "/QUARLO.HLP");
  engine.HelpShowTopic("Contents", viewer_);
  EXPECT_EQ(engine.TopicLines(), Lines{"installed"});

  // The same engine now finds a nearer file, so registering searches anew from the current
  // directory and does not keep to the file found before.
  Put("QUARLO.HLP", HelpText({".TOPIC:", "Contents", "here"}));
  EXPECT_TRUE(engine.HelpRegister("QUARLO.HLP", viewer_));
  engine.HelpShowTopic("Contents", viewer_);
  EXPECT_EQ(engine.TopicLines(), Lines{"here"});

  // A name with a directory is taken as it is.
  viewer_.Take();
  EXPECT_FALSE(engine.HelpRegister("./OTHER.HLP", viewer_));
  EXPECT_EQ(viewer_.Take(), (Events{"message: Help file ./OTHER.HLP not found.", "close"}));
}

TEST_F(HelpEngineTest, AfterTheViewerClosesTheFileIsRegisteredAgainOnDemand) {
  Put("QUARLO.HLP", kSample);
  ASSERT_TRUE(Register());
  Show("Contents");
  Show("Zebra");
  engine_.CloseFile();
  EXPECT_FALSE(engine_.IsOpen());
  EXPECT_EQ(engine_.Index().size(), 5u);  // the index stays while closed

  // The "enable" comes first because the request registers the file again before it looks up the
  // topic.
  EXPECT_EQ(Show("keys  "), (Events{"enable", "present: keys   | Keys  "}));
  EXPECT_TRUE(engine_.IsOpen());
  EXPECT_EQ(engine_.History().MostRecentFirst(), Lines{"Keys  "});  // registering emptied it
}

TEST_F(HelpEngineTest, AFileGoneWhileClosedCannotBeRegisteredAgain) {
  Put("QUARLO.HLP", kSample);
  ASSERT_TRUE(Register());
  viewer_.Take();
  engine_.CloseFile();
  std::filesystem::remove(PathOf("QUARLO.HLP"));
  // One request gives both messages: the failed attempt to register reports the file and closes
  // the viewer, then the request itself is refused.
  EXPECT_EQ(Show("Contents"),
            (Events{"message: Help file " + Cwd() + "/QUARLO.HLP not found.", "close",
                    "message: You must call the HelpRegister procedure before calling HelpShowTopic."}));
}

TEST_F(HelpEngineTest, ATopicThatCannotBeReadClosesTheViewer) {
  Put("QUARLO.HLP", kSample);
  ASSERT_TRUE(Register());
  Show("Contents");
  std::filesystem::resize_file(PathOf("QUARLO.HLP"), 60);  // the file now ends in the first topic
  // Zebra is still in the index made at registration, but its text lay beyond the cut, so the name
  // is found and the reading fails.
  EXPECT_EQ(Show("Zebra"), (Events{"message: Insufficient memory to display Help.", "close"}));
  EXPECT_FALSE(engine_.IsOpen());
}

TEST_F(HelpEngineTest, SearchListsEveryTopicSortedWithDuplicates) {
  Put("QUARLO.HLP",
      HelpText({".TOPIC:", "beta", ".TOPIC:", "Zebra", ".TOPIC:", "alpha", ".TOPIC:", "Beta", ".TOPIC:", "beta"}));
  EXPECT_EQ(engine_.HelpSearchTopics(viewer_), std::nullopt);
  EXPECT_EQ(viewer_.Take(), Events{"message: Help Search can only be used after registering a valid Help file."});

  ASSERT_TRUE(Register());
  engine_.CloseFile();  // Search registers it again by itself
  // Sorting ignores letter case, otherwise "Beta" and "Zebra" would come before "alpha". Names
  // equal but for case keep their order in the file: beta, Beta, beta.
  EXPECT_EQ(engine_.HelpSearchTopics(viewer_), (Lines{"alpha", "beta", "Beta", "beta", "Zebra"}));
}

TEST_F(HelpEngineTest, BackReturnsToThePreviousTopic) {
  Put("QUARLO.HLP", HelpText({".TOPIC:", "A", "a", ".TOPIC:", "B", "b", ".TOPIC:", "C", "c"}));
  ASSERT_TRUE(Register());
  viewer_.Take();
  Show("A");
  EXPECT_FALSE(engine_.History().BackEnabled());
  engine_.HelpBack(viewer_);  // disabled: nothing happens
  EXPECT_TRUE(viewer_.Take().empty());

  Show("b");
  EXPECT_TRUE(engine_.History().BackEnabled());
  engine_.HelpBack(viewer_);
  // Going back drops B from the history and does not add A a second time: from B, A it leaves A
  // alone, and Back is disabled again.
  EXPECT_EQ(viewer_.Take(), Events{"present: A | A"});
  EXPECT_EQ(engine_.TopicLines(), Lines{"a"});
  EXPECT_FALSE(engine_.History().BackEnabled());

  Show("B");
  Show("C");
  EXPECT_EQ(engine_.History().MostRecentFirst(), (Lines{"C", "B", "A"}));
  Show("A");  // chosen from the History list
  // Choosing a topic from the list is an ordinary request: it adds a fourth entry and leaves the
  // older A in place.
  EXPECT_EQ(engine_.History().MostRecentFirst(), (Lines{"A", "C", "B", "A"}));
}

TEST_F(HelpEngineTest, RegisteringEmptiesTheHistory) {
  Put("QUARLO.HLP", kSample);
  ASSERT_TRUE(Register());
  Show("Contents");
  Show("Zebra");
  // The file is still open here, so registering over an open file empties the history as well.
  ASSERT_TRUE(Register());
  EXPECT_EQ(engine_.History().Count(), 0);
}

TEST_F(HelpEngineTest, OptionsNeedAnOpenFile) {
  const quarlo::HelpOptionValues values{1, 14, 7, 0, 7, 15, 3};
  EXPECT_FALSE(engine_.HelpSetOptions(values, viewer_));
  EXPECT_EQ(viewer_.Take(), Events{"message: You must call the HelpRegister procedure before calling "
                                   "HelpSetOptions.  Proposed settings ignored."});
  // The background is still 3, not the proposed 1, so the refused values were not kept for later
  // either.
  EXPECT_EQ(engine_.Options().textBack, 3);

  Put("QUARLO.HLP", kSample);
  ASSERT_TRUE(Register());
  EXPECT_TRUE(engine_.HelpSetOptions(values, viewer_));
  EXPECT_EQ(engine_.Options().textBack, 1);
  EXPECT_EQ(engine_.Options().textFore, 14);
}

}  // namespace
