/*
 * Tests the static functions of System: command-line attributes, the entry point, the
 * application's and the user's folders, and exit. Arguments are stored by setArguments and then
 * applied by __parseArguments to two JSON objects, one for the window and one for its context,
 * with a line on standard error for each bad attribute. Since this state belongs to the whole
 * process, helpers put back what they replace: ExitRecorder the exit function, ScopedEnv the
 * environment variables.
 */
#include "lime/System.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "lime/Application.h"
#include "lime/ScopedEnv.h"
#include "lime/TempFolder.h"

namespace {

using nlohmann::json;

// Starting values, copied for each case. Comparing the whole objects afterwards also shows that no
// other attribute was touched.
const json WINDOW = {{"title", "Talvesh"}, {"width", 800}, {"height", 600}, {"x", nullptr}, {"fullscreen", false}};
const json CONTEXT = {{"background", 0}, {"vsync", false}, {"hardware", true}};

// Runs __parseArguments on one argument; returns what it wrote to standard error.
std::string parseOne(const std::string& argument, json& window, json& context) {
  std::vector<std::string> storage = {"talvesh", argument};
  // The pointers lead into `storage`, which must not change after this and lives until parsing is
  // done.
  std::vector<char*> argv;
  for (std::string& s : storage) argv.push_back(s.data());
  lime::System::setArguments(static_cast<int>(argv.size()), argv.data());
  testing::internal::CaptureStderr();
  lime::System::__parseArguments(window, context);
  return testing::internal::GetCapturedStderr();
}

TEST(System, ParseArgumentsAppliesGoodValues) {
  // `context` says which of the two objects the attribute belongs in. Only the first `=` separates
  // name from value, so a title may contain more of them or be empty. Switches must become JSON
  // booleans: 0 is stored as false, which does not equal the number 0.
  const struct {
    std::string argument, name;
    bool context;
    json value;
  } cases[] = {
      {"--window-width=1024", "width", false, 1024},
      {"--window-height=1", "height", false, 1},
      {"--window-frameRate=30", "frameRate", false, 30},
      {"--window-x=-20", "x", false, -20},
      {"--window-title=Hello = World", "title", false, "Hello = World"},
      {"--window-title=", "title", false, ""},
      {"--window-fullscreen=true", "fullscreen", false, true},
      {"--window-resizable=0", "resizable", false, false},
      {"--window-alwaysOnTop=1", "alwaysOnTop", false, true},
      {"--window-hidden=false", "hidden", false, false},
      {"--window-vsync=1", "vsync", true, true},
      {"--window-hardware=false", "hardware", true, false},
      {"--window-antialiasing=4", "antialiasing", true, 4},
      {"--window-colorDepth=0", "colorDepth", true, 0},
      {"--window-background=0x336699", "background", true, 0x336699},
      {"--window-background=#A0b0C0", "background", true, 0xA0B0C0},
      {"--window-background=16777215", "background", true, 0xFFFFFF},
      {"--window-type=opengl", "type", true, "opengl"},
  };
  for (const auto& c : cases) {
    json window = WINDOW, context = CONTEXT;
    EXPECT_EQ(parseOne(c.argument, window, context), "") << c.argument;
    json expectedWindow = WINDOW, expectedContext = CONTEXT;
    (c.context ? expectedContext : expectedWindow)[c.name] = c.value;
    EXPECT_EQ(window, expectedWindow) << c.argument;
    EXPECT_EQ(context, expectedContext) << c.argument;
  }
}

TEST(System, ParseArgumentsIgnoresBadOnesWithOneLineEach) {
  // Several cases sit just past a limit: 0 for a width, 99999999999 for an int, and 16777216, one
  // above 0xFFFFFF, for a colour. Switches are case-sensitive, so TRUE is refused. An attribute
  // without `=` gets its own message.
  const struct {
    std::string argument, message;
  } cases[] = {
      {"--window-wdith=5", "Ignoring --window-wdith=5: unknown window attribute\n"},
      {"--window-=5", "Ignoring --window-=5: unknown window attribute\n"},
      {"--window-width", "Ignoring --window-width: expected --window-NAME=VALUE\n"},
      {"--window-width=abc", "Ignoring --window-width=abc: width takes a positive integer\n"},
      {"--window-width=0", "Ignoring --window-width=0: width takes a positive integer\n"},
      {"--window-width=", "Ignoring --window-width=: width takes a positive integer\n"},
      {"--window-height=99999999999", "Ignoring --window-height=99999999999: height takes a positive integer\n"},
      {"--window-x=1.5", "Ignoring --window-x=1.5: x takes an integer\n"},
      {"--window-fullscreen=yes", "Ignoring --window-fullscreen=yes: fullscreen takes true, false, 1 or 0\n"},
      {"--window-vsync=TRUE", "Ignoring --window-vsync=TRUE: vsync takes true, false, 1 or 0\n"},
      {"--window-antialiasing=-1", "Ignoring --window-antialiasing=-1: antialiasing takes an integer of 0 or more\n"},
      {"--window-background=#12345", "Ignoring --window-background=#12345: background takes an RGB colour: decimal, 0xRRGGBB or #RRGGBB\n"},
      {"--window-background=0x1000000", "Ignoring --window-background=0x1000000: background takes an RGB colour: decimal, 0xRRGGBB or #RRGGBB\n"},
      {"--window-background=16777216", "Ignoring --window-background=16777216: background takes an RGB colour: decimal, 0xRRGGBB or #RRGGBB\n"},
      {"--window-background=#GGGGGG", "Ignoring --window-background=#GGGGGG: background takes an RGB colour: decimal, 0xRRGGBB or #RRGGBB\n"},
  };
  for (const auto& c : cases) {
    json window = WINDOW, context = CONTEXT;
    EXPECT_EQ(parseOne(c.argument, window, context), c.message);
    // A refused value leaves both objects as they were.
    EXPECT_EQ(window, WINDOW) << c.argument;
    EXPECT_EQ(context, CONTEXT) << c.argument;
  }
}

// Only the exact prefix `--window-` marks an attribute. `--window` and `--windowwidth=5` lack the
// second dash group, so they are passed over without a message.
TEST(System, ParseArgumentsLeavesOtherArgumentsAlone) {
  for (const std::string argument : {"--verbose", "window-width=5", "--windowwidth=5", "-window-width=5", "--window"}) {
    json window = WINDOW, context = CONTEXT;
    EXPECT_EQ(parseOne(argument, window, context), "") << argument;
    EXPECT_EQ(window, WINDOW);
    EXPECT_EQ(context, CONTEXT);
  }
}

// The misspelt attribute does not stop the ones after it, and the later width wins, 320 over 640.
// arguments() still returns the full list, with the program's name and `--bogus`.
TEST(System, ParseArgumentsAppliesEachOfSeveralInOrder) {
  std::vector<std::string> storage = {"talvesh", "--window-width=640", "--bogus", "--window-widht=1", "--window-width=320"};
  std::vector<char*> argv;
  for (std::string& s : storage) argv.push_back(s.data());
  lime::System::setArguments(static_cast<int>(argv.size()), argv.data());
  EXPECT_EQ(lime::System::arguments(), storage);
  json window = WINDOW, context = CONTEXT;
  testing::internal::CaptureStderr();
  lime::System::__parseArguments(window, context);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "Ignoring --window-widht=1: unknown window attribute\n");
  EXPECT_EQ(window["width"], 320);
}

TEST(System, RegistersTheEntryPoint) {
  int called = 0;
  lime::System::__registerEntryPoint("Talvesh", [&] { ++called; });
  EXPECT_EQ(lime::System::entryPointName(), "Talvesh");
  ASSERT_TRUE(lime::System::entryPoint());
  lime::System::entryPoint()();
  EXPECT_EQ(called, 1);
  // Clears the entry point, because the lambda refers to the local `called`, which ends with this
  // test.
  lime::System::__registerEntryPoint("", nullptr);
}

TEST(System, ApplicationDirectoryIsTheTestProgramsFolder) {
  const std::string folder = lime::System::applicationDirectory();
  ASSERT_FALSE(folder.empty());
  EXPECT_EQ(folder.back(), '/');
  // On Linux /proc/self/exe links to the running program. The slash at the end is part of the
  // result, so a file name can be appended directly.
  EXPECT_EQ(folder, std::filesystem::read_symlink("/proc/self/exe").parent_path().string() + "/");
}

// Replaces System::processExit for the life of the object, recording the codes.
class ExitRecorder {
 public:
  // Keeps the real function before the constructor's body replaces it. While a recorder is alive
  // System::exit returns to the test, so the codes can be checked.
  ExitRecorder() : saved_(lime::System::processExit) {
    // The replacement holds `this`, which is why copying is deleted and the destructor must put
    // the saved function back before `codes` goes.
    lime::System::processExit = [this](int code) { codes.push_back(code); };
  }
  ~ExitRecorder() { lime::System::processExit = saved_; }
  ExitRecorder(const ExitRecorder&) = delete;
  ExitRecorder& operator=(const ExitRecorder&) = delete;
  std::vector<int> codes;

 private:
  std::function<void(int)> saved_;
};

// A listener returning false lets the exit go on, so both are asked with the same code and the
// process function then gets it once.
TEST(System, ExitAsksTheListenersInOrderAndEndsTheProcess) {
  ExitRecorder exits;
  lime::Application app;
  std::vector<std::string> asked;
  app.onExit.push_back([&](int code) {
    asked.push_back("first " + std::to_string(code));
    return false;
  });
  app.onExit.push_back([&](int code) {
    asked.push_back("second " + std::to_string(code));
    return false;
  });
  lime::System::exit(4);
  EXPECT_EQ(asked, (std::vector<std::string>{"first 4", "second 4"}));
  EXPECT_EQ(exits.codes, std::vector<int>{4});
}

TEST(System, AListenerReturningTrueCancelsTheExit) {
  ExitRecorder exits;
  lime::Application app;
  int later = 0;
  app.onExit.push_back([](int) { return true; });
  // Would count the call and cancel as well; `later` staying 0 shows that asking stops at the
  // first true.
  app.onExit.push_back([&](int) { return ++later > 0; });
  lime::System::exit(1);
  EXPECT_TRUE(exits.codes.empty());
  EXPECT_EQ(later, 0);
}

// With no listeners to ask, the code goes straight to the process function.
TEST(System, ExitWithoutAnApplicationEndsTheProcess) {
  ExitRecorder exits;
  lime::System::exit(255);
  EXPECT_EQ(exits.codes, std::vector<int>{255});
}

// Neither level of Drennow/Talvesh exists yet, so both have to be made.
TEST(System, UserDirectoryIsMadeUnderXdgDataHome) {
  const testing_support::TempFolder base;
  const testing_support::ScopedEnv data("XDG_DATA_HOME", base.path().c_str());
  const std::string folder = lime::System::userDirectory("Drennow", "Talvesh");
  EXPECT_EQ(std::filesystem::path(folder), std::filesystem::path(base.path() + "Drennow/Talvesh/").lexically_normal());
  EXPECT_TRUE(std::filesystem::is_directory(folder));
}

// An empty or relative XDG_DATA_HOME is not a usable base (the XDG rules treat a
// relative one as unset): the folder goes under $HOME/.local/share instead.
TEST(System, UserDirectoryFallsBackToHomeWhenXdgDataHomeIsEmptyOrRelative) {
  const testing_support::TempFolder home;
  // Points HOME at the temporary folder, so the folders made here stay out of the real home.
  const testing_support::ScopedEnv homeVariable("HOME", home.path().c_str());
  for (const char* value : {"", "relative/data", "./data", "data"}) {
    const testing_support::ScopedEnv data("XDG_DATA_HOME", value);
    const std::string folder = lime::System::userDirectory("Drennow", "Talvesh");
    EXPECT_EQ(folder, home.path() + ".local/share/Drennow/Talvesh/") << "XDG_DATA_HOME=\"" << value << "\"";
    EXPECT_TRUE(std::filesystem::is_directory(home.path() + ".local/share/Drennow/Talvesh")) << value;
  }
}

// With no absolute path in either variable the result is an empty string, not a folder relative to
// wherever the program was started.
TEST(System, UserDirectoryIsEmptyWithoutAnAbsoluteBase) {
  const testing_support::ScopedEnv data("XDG_DATA_HOME", "");
  for (const char* value : {"", "relative-home"}) {
    const testing_support::ScopedEnv home("HOME", value);
    EXPECT_EQ(lime::System::userDirectory("Drennow", "Talvesh"), "") << "HOME=\"" << value << "\"";
  }
}

}  // namespace
