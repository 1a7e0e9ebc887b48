/*
 * Sets up the C runtime, runs the program's main and turns an escaped exception into one printed
 * line and a status. The arguments are stored before anything else runs, and the tear-down follows
 * the guarded call whether that succeeded or failed.
 */
#include "ProcessEntry.h"

#include <clocale>
#include <cstdio>
#include <exception>
#include <string>

#include "ApplicationMain.h"
#include "lime/System.h"

namespace {

void printFailure(const std::string& text) { std::printf("Error : %s\n", text.c_str()); }

}  // namespace

int ProcessEntry::run(int argc, char** argv) {
  lime::System::setArguments(argc, argv);
  prepareRuntime();
  const int status = guard([] { ApplicationMain::main(); });
  ApplicationMain::tearDown();
  return status;
}

void ProcessEntry::prepareRuntime() {
  std::setlocale(LC_ALL, "");
  // Must come after the LC_ALL call, which would otherwise overwrite it and could bring in a
  // decimal comma.
  std::setlocale(LC_NUMERIC, "C");
  std::setvbuf(stdout, nullptr, _IONBF, 0);
  std::setvbuf(stderr, nullptr, _IONBF, 0);
}

int ProcessEntry::guard(const std::function<void()>& body) {
  try {
    body();
    return 0;
  } catch (const std::exception& e) {
    printFailure(e.what());
  } catch (const std::string& s) {
    printFailure(s);
  } catch (const char* s) {
    // A std::string must not be built from a null pointer, hence the substitute text.
    printFailure(s != nullptr ? s : "null");
  } catch (std::nullptr_t) {
    printFailure("null");
  } catch (...) {
    printFailure("unknown failure");
  }
  return -1;
}
