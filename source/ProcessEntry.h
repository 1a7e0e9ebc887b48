#pragma once
#include <functional>

// The process entry: prepares the runtime and runs the program inside the one
// failure handler that catches what nothing else handled.
class ProcessEntry {
 public:
  // Keeps the arguments, prepares the runtime, then runs ApplicationMain::main()
  // inside guard(). Returns the process status.
  static int run(int argc, char** argv);

  // Numbers in the C locale (the rest from the environment); stdout and stderr unbuffered.
  static void prepareRuntime();

  // Runs `body`; returns 0 when it returns. A failure that escapes it prints
  // "Error : <text>\n" on standard output ("null" for a null value), with no stack
  // trace, and gives -1, which the system reports as status 255.
  static int guard(const std::function<void()>& body);
};
