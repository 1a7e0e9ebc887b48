#pragma once
#include <map>
#include <optional>
#include <string>
#include <sys/types.h>
#include <vector>

namespace testsupport {

// A program started by a test, with its output captured to files.
class ChildProcess {
 public:
  // Starts `argv` with the current environment changed by `env` (an empty value unsets
  // the variable), in `workingDirectory` when given.
  ChildProcess(const std::vector<std::string>& argv, const std::map<std::string, std::string>& env = {},
               const std::string& workingDirectory = "");
  ~ChildProcess();  // kills the program if it still runs
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;

  // Waits up to `seconds` for the program to end; its exit status, or nothing if it
  // still runs (or died from a signal: then signalled() is true).
  std::optional<int> wait(double seconds);
  bool running();
  bool signalled() const { return signalled_; }
  void kill();
  pid_t pid() const { return pid_; }
  std::string output() const;       // standard output so far
  std::string errorOutput() const;  // standard error so far

  // Runs to the end (at most `seconds`) and returns the exit status, -1 on timeout.
  static int run(const std::vector<std::string>& argv, const std::map<std::string, std::string>& env,
                 std::string* out, std::string* err, double seconds = 30);

 private:
  pid_t pid_ = -1;
  bool done_ = false;
  bool signalled_ = false;
  int status_ = 0;
  std::string outPath_;
  std::string errPath_;
};

// A fresh empty folder under the system's temporary folder, removed with the object.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::string& path() const { return path_; }  // ends in "/"

 private:
  std::string path_;
};

}  // namespace testsupport
