/*
 * These tests pin down how the program reports a failure and which status it ends with. The first
 * two call ProcessEntry::guard in this process and capture standard output around it. The last two
 * run the built binary as a child, because the exit status and the printed reason can only be seen
 * from outside. A guard result of -1 corresponds to status 255 there, since a process status keeps
 * just the low eight bits.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <stdexcept>
#include <string>

#include "ProcessEntry.h"
#include "support/ChildProcess.h"

namespace {

struct FailureCase {
  const char* what;
  void (*body)();
  const char* printed;
};

TEST(ProcessEntryTest, FailureHandlerPrintsTheFailureAndGivesMinusOne) {
  const FailureCase cases[] = {
      {"null C string", [] { throw static_cast<const char*>(nullptr); }, "Error : null\n"},
      {"null pointer", [] { throw nullptr; }, "Error : null\n"},
      {"exception", [] { throw std::runtime_error("no renderer"); }, "Error : no renderer\n"},
      {"string", [] { throw std::string("bad manifest"); }, "Error : bad manifest\n"},
  };
  for (const FailureCase& c : cases) {
    testing::internal::CaptureStdout();
    const int status = ProcessEntry::guard(c.body);
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(status, -1) << c.what;
    EXPECT_EQ(out, c.printed) << c.what;
  }
}

TEST(ProcessEntryTest, NormalReturnGivesZeroAndPrintsNothing) {
  testing::internal::CaptureStdout();
  EXPECT_EQ(ProcessEntry::guard([] {}), 0);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
}

TEST(ProcessEntryTest, NoDisplayEndsTheProgramWithErrorAndStatus255) {
  std::string out, err;
  const int status = testsupport::ChildProcess::run({TALVESH_BINARY},
                                                    {{"SDL_VIDEODRIVER", "nonexistent"}, {"DISPLAY", ""}}, &out, &err);
  EXPECT_EQ(status, 255) << out << err;
  // Searching backwards from position 0 can match only at the start, so this is a prefix test.
  EXPECT_EQ(out.rfind("Error : ", 0), 0u) << out;
  EXPECT_GT(out.size(), std::string("Error : \n").size()) << "the reason is missing: " << out;
}

TEST(ProcessEntryTest, MissingManifestEndsTheProgramWithItsPathAndStatus255) {
  testsupport::TempDir dir;
  // The name is appended without a separator, so dir.path() has to end in one; the expected
  // manifest path below relies on the same.
  const std::string copy = dir.path() + "talvesh";
  std::filesystem::copy_file(TALVESH_BINARY, copy);
  std::filesystem::permissions(copy, std::filesystem::perms::owner_all);
  std::string out, err;
  const int status = testsupport::ChildProcess::run({copy}, {{"XDG_DATA_HOME", dir.path()}}, &out, &err);
  EXPECT_EQ(status, 255) << out << err;
  EXPECT_NE(out.find("Error : " + dir.path() + "manifest/default.json"), std::string::npos) << out;
}

}  // namespace
