/*
 * Checks that trace writes source, line number and message to standard output on one line, even
 * when the message is empty.
 */
#include "lime/Log.h"

#include <gtest/gtest.h>

namespace {

TEST(Log, WritesSourceLineAndMessageOnOneLine) {
  testing::internal::CaptureStdout();
  lime::trace("source/PlayState", 42, "Level 3 has no door");
  lime::trace("flixel/FlxSprite", 7, "");
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "source/PlayState:42: Level 3 has no door\nflixel/FlxSprite:7: \n");
}

}  // namespace
