// The help engine: the registered help file, its topic index, the topic on
// show and the history. The viewer window is thin above it: it draws what
// the engine holds and passes the user's requests on.
//
// The engine lives for the whole run; the viewer comes and goes. Closing
// the viewer closes the file (CloseFile) but keeps the index and the
// registered name, so a later request registers the file again by itself.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "help/help_file.h"
#include "help/help_history.h"
#include "help/help_index.h"
#include "help/help_options.h"

namespace quarlo {

// What the engine needs of the viewer window while it works for it.
class HelpViewer {
 public:
  virtual ~HelpViewer() = default;
  // A message box titled "Help" with an OK button alone and no icon.
  virtual void ShowHelpMessage(const std::string& text) = 0;
  // HelpClose: the viewer unloads for good. The engine has closed the file
  // already; the viewer's unload may call CloseFile again.
  virtual void CloseViewer() = 0;
  // A file has been registered: Contents and Search are enabled.
  virtual void EnableTopicButtons() = 0;
  // A topic has been loaded into TopicLines() and recorded in the history:
  // show it. `askedName` is the name as asked for (the caption),
  // `indexName` the name as the index holds it.
  virtual void PresentTopic(const std::string& askedName, const std::string& indexName) = 0;
};

class HelpEngine {
 public:
  // `dataDirectories` are tried, in order, for a bare file name that is not
  // in the current directory; the program passes DefaultHelpDirectories().
  explicit HelpEngine(std::vector<std::string> dataDirectories);

  // Opens and indexes a help file; true when it is open and holds a topic.
  // Failures are told to the user through `viewer`:
  //   missing (or not a plain file): "Help file <full name> not found.",
  //     and the viewer is closed;
  //   no marker line: "<fileName> is not a valid Help file.", no file open;
  //   no memory or a read failure: "Insufficient memory to display Help.",
  //     and the viewer is closed.
  // The "not found" message names the file in the current directory, even
  // when the data directories were tried as well.
  bool HelpRegister(const std::string& fileName, HelpViewer& viewer);

  // Looks the topic up (the first name equal when both are upper-cased),
  // loads its lines, records it in the history and has the viewer present
  // it. Registers the remembered file again when none is open. Messages:
  // "A Help topic must be supplied", "You must call the HelpRegister
  // procedure before calling HelpShowTopic.", "Help topic '<name>' not
  // found." (nothing changes after these), "Insufficient memory to display
  // Help." (the viewer is closed).
  void HelpShowTopic(const std::string& topicName, HelpViewer& viewer);

  // For Search: the topic names, sorted, duplicates kept. Registers the
  // remembered file again when none is open; when that cannot be done the
  // viewer shows "Help Search can only be used after registering a valid
  // Help file." and there is no list.
  std::optional<std::vector<std::string>> HelpSearchTopics(HelpViewer& viewer);

  // Back: shows the topic before the current one (which records it again).
  // Nothing when the history holds fewer than two topics.
  void HelpBack(HelpViewer& viewer);

  // False, with "You must call the HelpRegister procedure before calling
  // HelpSetOptions.  Proposed settings ignored.", when no file is open.
  bool HelpSetOptions(const HelpOptionValues& values, HelpViewer& viewer);

  // The viewer's unload: closes the file, keeps the index and the name.
  void CloseFile() { file_.Close(); }

  bool IsOpen() const { return file_.IsOpen(); }
  // The full name of the last file registered; empty before the first.
  const std::string& RegisteredFileName() const { return registeredFileName_; }
  const std::vector<HelpTopicEntry>& Index() const { return index_; }
  // The topic on show, line 1 first, TABs expanded.
  const std::vector<std::string>& TopicLines() const { return topicLines_; }
  const HelpHistory& History() const { return history_; }
  const HelpViewerOptions& Options() const { return options_; }

 private:
  void Fail(const std::string& message, HelpViewer& viewer);

  std::vector<std::string> dataDirectories_;
  HelpFile file_;
  std::string registeredFileName_;
  std::vector<HelpTopicEntry> index_;
  // Letters a to z compared without regard to case.
  struct FoldedHash {
    std::size_t operator()(std::string_view name) const;
  };
  struct FoldedEqual {
    bool operator()(std::string_view a, std::string_view b) const;
  };
  // The first topic of each name (the keys are the names in index_), so a
  // topic is found as fast in a large file as in a small one.
  std::unordered_map<std::string_view, int, FoldedHash, FoldedEqual> firstByName_;
  std::vector<std::string> topicLines_;
  HelpHistory history_;
  HelpViewerOptions options_;
};

}  // namespace quarlo
