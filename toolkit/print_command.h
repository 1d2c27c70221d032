// A print job handed to another program on its standard input: the
// system's spooler client (lp) or the command a port is pointed at. The
// program owns the terminal, so the command's output never reaches it: its
// standard output is thrown away and its standard error kept, for the
// first line of its complaint.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace tk {

struct CommandRun {
  // The operating system's error when the command could not be started
  // (not found, not executable ...); 0 when it ran.
  int startError = 0;
  // It ran and ended with exit status 0.
  bool succeeded = false;
  // When it failed: the first line that is not blank of what it wrote to
  // its standard error, as it wrote it (the spooler writes UTF-8), empty
  // when it said nothing; and how it ended ("exit status 1", "killed by
  // signal 9").
  std::string complaint;
  std::string ending;
};

// Runs argv[0], looked up on the PATH when it has no '/', with argv as its
// arguments and no shell in between, `input` on its standard input, and
// waits for it to end. The command inherits the environment (a spooler
// finds its server through it) with the signals it would have had from a
// shell. A command that stops reading its input early is no failure of
// its own: only its exit status tells.
CommandRun RunWithInput(const std::vector<std::string>& argv, std::string_view input);

// The path of the executable the PATH gives for the name, or empty.
std::string FindOnPath(const std::string& name);

}  // namespace tk
