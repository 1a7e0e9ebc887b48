/*
 * Runs a test's program in a forked child whose two output streams go to temporary files, which
 * the parent reads back whole on request. The child is reaped by polling in wait() or by kill().
 * After that, done_ keeps later calls away from a pid the system may have reused.
 */
#include "support/ChildProcess.h"

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace testsupport {

namespace {

// A file that cannot be opened reads as an empty string, for instance before the child has created
// it.
std::string readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// The pid separates test programs running at once, the counter separates names within one: the
// first object in process 4242 gets "talvesh-4242-1.out" and "talvesh-4242-2.err".
std::string tempName(const char* tag) {
  static int counter = 0;
  return (std::filesystem::temp_directory_path() /
          ("talvesh-" + std::to_string(getpid()) + "-" + std::to_string(++counter) + tag))
      .string();
}

[[noreturn]] void execChild(const std::vector<std::string>& argv, const std::map<std::string, std::string>& env,
                            const std::string& cwd, const std::string& outPath, const std::string& errPath) {
  for (const auto& [name, value] : env) {
    if (value.empty()) {
      unsetenv(name.c_str());
    } else {
      setenv(name.c_str(), value.c_str(), 1);
    }
  }
  const int out = open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  const int err = open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  dup2(out, 1);
  dup2(err, 2);
  if (!cwd.empty() && chdir(cwd.c_str()) != 0) _exit(126);
  std::vector<char*> args;
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  execv(args[0], args.data());
  // Reached only when execv fails. _exit skips the exit handlers and stream buffers copied from
  // the parent, which would otherwise run or print twice.
  _exit(127);
}

}  // namespace

ChildProcess::ChildProcess(const std::vector<std::string>& argv, const std::map<std::string, std::string>& env,
                           const std::string& workingDirectory)
    : outPath_(tempName(".out")), errPath_(tempName(".err")) {
  pid_ = fork();
  if (pid_ < 0) throw std::runtime_error("fork failed");
  if (pid_ == 0) execChild(argv, env, workingDirectory, outPath_, errPath_);
}

ChildProcess::~ChildProcess() {
  kill();
  std::filesystem::remove(outPath_);
  std::filesystem::remove(errPath_);
}

std::optional<int> ChildProcess::wait(double seconds) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  while (!done_) {
    int status = 0;
    const pid_t r = waitpid(pid_, &status, WNOHANG);
    if (r == pid_) {
      done_ = true;
      signalled_ = WIFSIGNALED(status);
      status_ = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
      break;
    }
    // Checked after waitpid, so even wait(0) polls once; running() depends on that.
    if (std::chrono::steady_clock::now() >= deadline) return std::nullopt;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  if (signalled_) return std::nullopt;
  return status_;
}

// wait(0) is empty both for a live child and for one ended by a signal. It must run first, since
// it updates signalled_.
bool ChildProcess::running() { return !wait(0).has_value() && !signalled_; }

void ChildProcess::kill() {
  if (done_ || pid_ <= 0) return;
  ::kill(pid_, SIGKILL);
  int status = 0;
  // Blocks until the killed child is reaped, so no zombie remains.
  waitpid(pid_, &status, 0);
  done_ = true;
  signalled_ = true;
}

std::string ChildProcess::output() const { return readFile(outPath_); }
std::string ChildProcess::errorOutput() const { return readFile(errPath_); }

int ChildProcess::run(const std::vector<std::string>& argv, const std::map<std::string, std::string>& env,
                      std::string* out, std::string* err, double seconds) {
  ChildProcess child(argv, env);
  const std::optional<int> status = child.wait(seconds);
  if (out != nullptr) *out = child.output();
  if (err != nullptr) *err = child.errorOutput();
  // Death by a signal gives -1 too. After a timeout, the child's destructor kills the program.
  return status.value_or(-1);
}

TempDir::TempDir() {
  std::string pattern = (std::filesystem::temp_directory_path() / "talvesh-XXXXXX").string();
  // mkdtemp replaces the X's in place, so pattern then holds the real folder name.
  if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
  path_ = pattern + "/";
}

TempDir::~TempDir() {
  std::error_code ignored;
  std::filesystem::remove_all(path_, ignored);
}

}  // namespace testsupport
