/*
 * Registers a help file, finds topics in it by name and hands them to a viewer. Registration opens
 * the first candidate it can, indexes it and builds a name map over the index; showing a topic
 * goes from that map to an index entry, whose body lines are then read from the open file. Showing
 * and searching first register the remembered file again if it has been closed. Failures reach the
 * user as viewer messages.
 */
#include "help/help_engine.h"

#include <new>
#include <utility>

#include "help/help_location.h"
#include "help/help_search.h"
#include "help/help_topic.h"

namespace quarlo {
namespace {

constexpr const char* kNoMemory = "Insufficient memory to display Help.";

char Folded(char ch) { return ch >= 'a' && ch <= 'z' ? static_cast<char>(ch - 'a' + 'A') : ch; }

}  // namespace

// Must fold letters just as FoldedEqual does: "Print" and "PRINT" compare equal, so they need the
// same hash to meet in the map.
std::size_t HelpEngine::FoldedHash::operator()(std::string_view name) const {
  std::size_t hash = 14695981039346656037ULL;  // FNV-1a
  for (char ch : name) {
    hash ^= static_cast<unsigned char>(Folded(ch));
    hash *= 1099511628211ULL;
  }
  return hash;
}

bool HelpEngine::FoldedEqual::operator()(std::string_view a, std::string_view b) const {
  if (a.size() != b.size()) return false;
  for (std::size_t at = 0; at < a.size(); ++at) {
    if (Folded(a[at]) != Folded(b[at])) return false;
  }
  return true;
}

HelpEngine::HelpEngine(std::vector<std::string> dataDirectories) : dataDirectories_(std::move(dataDirectories)) {}

// The file is closed first, since CloseViewer promises the viewer that the engine has already done
// so.
void HelpEngine::Fail(const std::string& message, HelpViewer& viewer) {
  file_.Close();
  viewer.ShowHelpMessage(message);
  viewer.CloseViewer();
}

bool HelpEngine::HelpRegister(const std::string& fileName, HelpViewer& viewer) {
  ResetHelpOptionsForRegistration(options_);
  // A file registered before is let go: a failed registration leaves none open.
  file_.Close();
  firstByName_.clear();  // its keys are the names in the index
  index_.clear();

  const std::string currentDirectory = CurrentDirectory();
  std::string openedName;
  for (const std::string& candidate : HelpFileCandidates(fileName, currentDirectory, dataDirectories_)) {
    if (file_.Open(candidate) == 0) {
      openedName = candidate;
      break;
    }
  }
  if (!file_.IsOpen()) {
    Fail("Help file " + HelpFullName(fileName, currentDirectory) + " not found.", viewer);
    return false;
  }

  switch (IndexHelpFile(file_.Descriptor(), index_)) {
    case HelpIndexStatus::Ok:
      break;
    case HelpIndexStatus::NoTopics:
      // Unlike Fail, this leaves the viewer open.
      file_.Close();
      viewer.ShowHelpMessage(fileName + " is not a valid Help file.");
      return false;
    case HelpIndexStatus::ReadFailed:
    case HelpIndexStatus::OutOfMemory:
      Fail(kNoMemory, viewer);
      return false;
  }
  try {
    firstByName_.reserve(index_.size());
    for (std::size_t number = 0; number < index_.size(); ++number) {
      // emplace leaves an existing key alone, so of two equal names the lower number stays. The
      // keys are views into index_, which must not change while the map holds them.
      firstByName_.emplace(index_[number].name, static_cast<int>(number));
    }
  } catch (const std::bad_alloc&) {
    firstByName_.clear();
    index_.clear();
    Fail(kNoMemory, viewer);
    return false;
  }

  history_.Clear();
  viewer.EnableTopicButtons();
  // Set only on success, so a failed registration keeps the earlier name for later requests to try
  // again.
  registeredFileName_ = openedName;
  return true;
}

void HelpEngine::HelpShowTopic(const std::string& topicName, HelpViewer& viewer) {
  if (topicName.empty()) {
    viewer.ShowHelpMessage("A Help topic must be supplied");
    return;
  }
  // A failed attempt to register again has already shown its own message; the one below follows
  // it.
  if (!IsOpen() && (registeredFileName_.empty() || !HelpRegister(registeredFileName_, viewer))) {
    viewer.ShowHelpMessage("You must call the HelpRegister procedure before calling HelpShowTopic.");
    return;
  }
  const auto found = firstByName_.find(topicName);
  if (found == firstByName_.end()) {
    viewer.ShowHelpMessage("Help topic '" + topicName + "' not found.");
    return;
  }
  const HelpTopicEntry& entry = index_[static_cast<std::size_t>(found->second)];
  if (LoadTopicLines(file_.Descriptor(), entry, topicLines_) != HelpTopicStatus::Ok) {
    Fail(kNoMemory, viewer);
    return;
  }
  history_.Record(entry.name);
  viewer.PresentTopic(topicName, entry.name);
}

std::optional<std::vector<std::string>> HelpEngine::HelpSearchTopics(HelpViewer& viewer) {
  if (!IsOpen() && (registeredFileName_.empty() || !HelpRegister(registeredFileName_, viewer))) {
    viewer.ShowHelpMessage("Help Search can only be used after registering a valid Help file.");
    return std::nullopt;
  }
  return SortedTopicNames(index_);
}

void HelpEngine::HelpBack(HelpViewer& viewer) {
  // TakeBack removes both the current and the previous topic; HelpShowTopic records the previous
  // one again, leaving it last.
  if (std::optional<std::string> previous = history_.TakeBack()) HelpShowTopic(*previous, viewer);
}

bool HelpEngine::HelpSetOptions(const HelpOptionValues& values, HelpViewer& viewer) {
  if (!IsOpen()) {
    viewer.ShowHelpMessage(
        "You must call the HelpRegister procedure before calling HelpSetOptions.  Proposed settings ignored.");
    return false;
  }
  ApplyHelpOptions(options_, values);
  return true;
}

}  // namespace quarlo
