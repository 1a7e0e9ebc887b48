/*
 * Checks the order in which FlxSignal calls its listeners, how adding and removing during a
 * dispatch behaves, and how typed arguments are passed. Listeners append to a string or add to a
 * sum, so the result records who ran and in what order.
 */
#include <gtest/gtest.h>

#include <string>

#include "flixel/FlxSignal.h"

namespace {

using flixel::FlxSignal;

TEST(FlxSignalTest, ListenersRunInOrderAndOnceListenersOnlyOnce) {
  FlxSignal signal;
  std::string calls;
  signal.add([&] { calls += "a"; });
  signal.addOnce([&] { calls += "b"; });
  signal.add([&] { calls += "c"; });
  signal.dispatch();
  signal.dispatch();
  EXPECT_EQ(calls, "abcac");
  EXPECT_EQ(signal.size(), 2u);
}

TEST(FlxSignalTest, ChangesDuringADispatch) {
  FlxSignal signal;
  std::string calls;
  // Captured by reference, as both handles get their values only after the first lambda is
  // created.
  FlxSignal::Handle second = 0;
  FlxSignal::Handle self = 0;
  self = signal.add([&] {
    calls += "1";
    signal.remove(second);  // a later listener removed now is not called
    signal.remove(self);    // nor is this one again
    signal.add([&] { calls += "3"; });  // waits for the next dispatch
  });
  second = signal.add([&] { calls += "2"; });
  signal.dispatch();
  EXPECT_EQ(calls, "1");
  signal.dispatch();
  EXPECT_EQ(calls, "13");
  EXPECT_EQ(signal.size(), 1u);
}

TEST(FlxSignalTest, ArgumentsReachEveryListener) {
  flixel::FlxTypedSignal<int, const std::string&> signal;
  int sum = 0;
  signal.add([&](int n, const std::string& s) { sum += n * static_cast<int>(s.size()); });
  signal.add([&](int n, const std::string&) { sum += n; });
  signal.dispatch(3, "four");
  // 3 * 4 letters from the first listener plus 3 from the second.
  EXPECT_EQ(sum, 15);
}

}  // namespace
