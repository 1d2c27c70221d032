// A print job handed to another program on its standard input: the
// system's spooler client (lp) or the command a port is pointed at. The
// program owns the terminal, so the command's output never reaches it: its
// standard output is thrown away and its standard error kept, for the
// first line of its complaint.
#pragma once

#include <sys/types.h>

#include <cstddef>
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

// The same run in steps that never wait, for a program that stays with its
// user while the command takes its input and ends. The command runs in a
// process group of its own: a key typed at the terminal never reaches it,
// and Stop reaches whatever it started.
class CommandHandover {
 public:
  CommandHandover() = default;
  ~CommandHandover() { Stop(); }
  CommandHandover(const CommandHandover&) = delete;
  CommandHandover& operator=(const CommandHandover&) = delete;

  // Starts the command with `input` to give it. 0, or the operating
  // system's error when it could not be started.
  int Start(const std::vector<std::string>& argv, std::string input);

  // What a step is waiting for: the command's input to take more (fd,
  // POLLOUT), or, fd -1, its end, looked for again after a short while.
  struct Step {
    bool ended = false;
    int fd = -1;
    short events = 0;
  };
  // Hands the command what it takes now and looks whether it has ended;
  // once it has, Result() says how.
  Step Advance();
  const CommandRun& Result() const { return result_; }
  bool Running() const { return pid_ > 0; }

  // The input's bytes the command has taken, and all of them.
  std::size_t Taken() const { return sent_; }
  std::size_t Total() const { return input_.size(); }
  // The first line of its complaint so far, while it runs.
  std::string ComplaintSoFar() const;

  // Ends a command that has not ended, and all it started (SIGTERM, then
  // SIGKILL for one that will not go), before its input ends: a spooler
  // given half a job would print it.
  void Stop();

  // How long to wait before looking again for a command's end.
  static constexpr int kEndTickMs = 10;

 private:
  void CloseAll();

  pid_t pid_ = -1;
  int toCommand_ = -1;
  int complaints_ = -1;
  std::string input_;
  std::size_t sent_ = 0;
  CommandRun result_;
};

// The path of the executable the PATH gives for the name, or empty.
std::string FindOnPath(const std::string& name);

}  // namespace tk
