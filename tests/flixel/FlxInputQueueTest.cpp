/*
 * Checks the queue between arriving events and the steps that consume them. Each step offers the
 * waiting events to a callback; one the callback refuses is held and offered again in the next
 * step, marked as no longer fresh. The step helper records what was offered, so the tests can
 * compare order and freshness as strings.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "flixel/FlxInputQueue.h"

namespace {

using flixel::FlxInputQueue;

// The number in code serves as the event's identity in the results.
lime::Event numbered(int n) {
  lime::Event event;
  event.type = lime::Event::Type::KeyDown;
  event.code = n;
  return event;
}

// Runs one step and returns "code:fresh" for every event handed over.
std::vector<std::string> step(FlxInputQueue& queue, const std::vector<int>& refuse = {}) {
  std::vector<std::string> seen;
  queue.process([&](const lime::Event& event, bool fresh) {
    seen.push_back(std::to_string(event.code) + (fresh ? ":new" : ":held"));
    // Returning false refuses the event, which keeps it for the next step.
    return std::find(refuse.begin(), refuse.end(), event.code) == refuse.end();
  });
  return seen;
}

TEST(FlxInputQueue, HeldBackEventsComeFirstInTheirOrderThenTheNewOnes) {
  FlxInputQueue queue("test");
  for (int n : {1, 2, 3}) queue.push(numbered(n));
  EXPECT_EQ(step(queue, {2, 3}), (std::vector<std::string>{"1:new", "2:new", "3:new"}));
  queue.push(numbered(4));
  // 2 and 3 were refused before, so they come ahead of the newer 4. Refusing 3 again leaves it as
  // the only event for the third step.
  EXPECT_EQ(step(queue, {3}), (std::vector<std::string>{"2:held", "3:held", "4:new"}));
  EXPECT_EQ(step(queue), (std::vector<std::string>{"3:held"}));
  EXPECT_TRUE(step(queue).empty());
}

TEST(FlxInputQueue, AFloodIsCutAtTheLimitWithOneLogLine) {
  FlxInputQueue queue("keyboard");
  testing::internal::CaptureStdout();
  for (std::size_t i = 0; i < FlxInputQueue::MAX_EVENTS + 50; ++i) queue.push(numbered(int(i)));
  const std::string out = testing::internal::GetCapturedStdout();
  EXPECT_EQ(std::count(out.begin(), out.end(), '\n'), 1) << out;
  // rfind with position 0 matches only at the start, so this is a prefix test.
  EXPECT_EQ(out.rfind("flixel/FlxInputQueue:", 0), 0u) << out;
  EXPECT_NE(out.find("keyboard"), std::string::npos) << out;
  const std::vector<std::string> seen = step(queue);
  EXPECT_EQ(seen.size(), FlxInputQueue::MAX_EVENTS);
  // The oldest events are kept and the 50 beyond the limit are dropped.
  EXPECT_EQ(seen.back(), std::to_string(FlxInputQueue::MAX_EVENTS - 1) + ":new");
  queue.push(numbered(-1));
  EXPECT_EQ(step(queue).size(), 1u) << "room again once the step took them";
}

TEST(FlxInputQueue, ClearDropsNewAndHeldEvents) {
  FlxInputQueue queue("test");
  queue.push(numbered(1));
  // Leaves event 1 held while 2 is still new, so clear() meets both kinds.
  step(queue, {1});
  queue.push(numbered(2));
  queue.clear();
  EXPECT_TRUE(step(queue).empty());
}

}  // namespace
