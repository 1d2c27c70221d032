// Keeping the input the program could not ask about: ended from outside (the
// terminal closed, a shutdown), it writes the entry's fields to a new loan
// data file and says on standard error where they went. The places and the
// words are here; the window side only gives the file's bytes.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace files {

// Where a recovery file may go, in the order tried. Names are the system's.
// A state folder is used only when it is the user's own and no one else
// may write to it (a folder that another user made, or a link to one, in a
// folder all may write to would hand them the loan): otherwise the next
// place is tried, and the notice says which was passed over and why.
struct RecoveryPlaces {
  std::string current = ".";         // the current directory
  std::optional<std::string> state;  // the user's state folder, when one is known
  // The home's own state folder, when `state` came from XDG_STATE_HOME.
  std::optional<std::string> homeState;
};

// The user's state folder for the program: $XDG_STATE_HOME/quarlo when that
// names an absolute path, else $HOME/.local/state/quarlo (HOME absolute);
// nothing when neither is known. The values are passed in so that tests
// need not change the environment.
std::optional<std::string> StateDirectory(const char* xdgStateHome, const char* home);

// Both state folders, in the order tried: the one StateDirectory gives,
// then $HOME/.local/state/quarlo where that is another.
RecoveryPlaces StatePlaces(const char* xdgStateHome, const char* home);

// The current directory, then the state folder of this user's environment
// (HOME, or the password file where HOME is unset).
RecoveryPlaces DefaultRecoveryPlaces();

// Makes `directory` and the folders above it that are missing, each 0700
// (the folder is the user's own; its loans are nobody else's business).
// Returns 0 or the operating system's error.
int MakePrivateDirectory(const std::string& directory);

struct RecoveryOutcome {
  bool kept = false;
  std::string path;  // where the input is, when kept
  // Each place tried in vain: the folder and the system's reason.
  std::vector<std::pair<std::string, std::string>> failures;
  // The state folders passed over as not the user's own, and why.
  std::vector<std::pair<std::string, std::string>> passedOver;
};

// Writes `bytes` to a new file "recovered-" + `stamp` + ".qrl" (with -2,
// -3 ... when the name is taken) that replaces nothing (CreateNewFile): in
// the current directory, else in the first state folder that is the user's
// own, made when missing. The path is absolute where the current directory
// can be named.
RecoveryOutcome KeepRecoveryFile(std::string_view bytes, std::string_view stamp, const RecoveryPlaces& places);

// The line for standard error, without its line end: where the input was
// kept (and which state folder was passed over, why), or that it could not
// be kept and why.
std::string RecoveryNotice(const RecoveryOutcome& outcome);

}  // namespace files
