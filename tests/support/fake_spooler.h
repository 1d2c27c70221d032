// A spooler client of the test's own, first on the PATH while the object
// lives: it keeps each job's arguments and text in a folder the test made,
// answers on standard output as the real one does, and while refusing
// turns every job away with the real one's words on standard error.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

class FakeSpooler {
 public:
  // `dir`: a folder of the test's own; the client and the jobs go in it.
  explicit FakeSpooler(const std::filesystem::path& dir) : dir_(dir / "spooler") {
    if (const char* path = std::getenv("PATH")) oldPath_ = path;
    std::filesystem::create_directories(dir_ / "bin");
    const std::string d = dir_.string();
    // The folder's name is quoted once, in a variable of the script's own.
    std::ofstream(dir_ / "bin" / "lp") << "#!/bin/sh\n"
                                          "d='"
                                       << d
                                       << "'\n"
                                          "n=0\n"
                                          "while [ -e \"$d/job-$n.txt\" ]; do n=$((n + 1)); done\n"
                                          "printf '%s\\n' \"$@\" >\"$d/job-$n.args\"\n"
                                          "cat >\"$d/job-$n.txt\"\n"
                                          "if [ -e \"$d/refuse\" ]; then\n"
                                          "  echo 'lp: Error - The printer or class does not exist.' >&2; exit 1\n"
                                          "fi\n"
                                          "echo \"request id is Fake-$n (1 file(s))\"\n";
    std::filesystem::permissions(dir_ / "bin" / "lp", std::filesystem::perms::owner_all);
    ::setenv("PATH", ((dir_ / "bin").string() + ":" + oldPath_).c_str(), 1);
  }
  ~FakeSpooler() { ::setenv("PATH", oldPath_.c_str(), 1); }
  FakeSpooler(const FakeSpooler&) = delete;
  FakeSpooler& operator=(const FakeSpooler&) = delete;

  void Refuse(bool refuse) const {
    if (refuse)
      std::ofstream(dir_ / "refuse") << "";
    else
      std::filesystem::remove(dir_ / "refuse");
  }

  struct Job {
    std::vector<std::string> args;
    std::string text;  // what the client was given on its standard input
  };
  // Every job handed over, in order (a refused one too).
  std::vector<Job> Jobs() const {
    std::vector<Job> jobs;
    for (int n = 0; std::filesystem::exists(dir_ / ("job-" + std::to_string(n) + ".txt")); ++n) {
      Job job;
      std::ifstream args(dir_ / ("job-" + std::to_string(n) + ".args"));
      for (std::string line; std::getline(args, line);) job.args.push_back(line);
      std::ifstream text(dir_ / ("job-" + std::to_string(n) + ".txt"), std::ios::binary);
      job.text.assign(std::istreambuf_iterator<char>(text), std::istreambuf_iterator<char>());
      jobs.push_back(std::move(job));
    }
    return jobs;
  }

 private:
  std::filesystem::path dir_;
  std::string oldPath_;
};
