// Each shipped level won by the real game: the play screen of the level in the harness,
// its enemies taken out of play at the start, and the player steered by key presses
// alone (walk, jump, climb, through doors) to the crown and back to the horse, until the
// title screen comes. The route of each level is a list of legs; each leg steers with
// what a player sees (where the body is, whether it stands, whether it is blocked) and
// fails when its step budget runs out, so a level whose layout the game's own physics
// cannot cross fails here.
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "game/PlayScreen.h"
#include "tovrel/Crown.h"
#include "tovrel/Enemy.h"
#include "tovrel/Player.h"

namespace {

using flixel::FlxKey;
using flixel::FlxObject;
using playscreen::PlayTest;

constexpr int TILE = 16;
constexpr double BODY_HEIGHT = 30;
// How close a walk has to come to its target x, pixels.
constexpr double WALK_TOLERANCE = 4;
// Steps of no sideways progress, while standing and pushing, after which the body jumps.
constexpr int STALL_STEPS = 8;
// Steps without vertical progress that end a climb down (the body stands on the floor).
constexpr int LANDED_STEPS = 20;
// Steps the title screen may take to come after the win (the player's three seconds).
constexpr int WIN_DEADLINE = 6 * 60;

enum class Move { WALK, CLIMB_UP, CLIMB_DOWN };

// One leg of a route: walk until the body's left edge is at `target` (x), or climb the
// ladder the body is on until its top edge is at `target` (y).
struct Leg {
  Move move;
  double target;
};

// Where to stand in a column, and the top of a body whose feet are on a row's top edge.
constexpr double column(int c) { return c * TILE; }
constexpr double standingOn(int row) { return row * TILE - BODY_HEIGHT; }

struct Route {
  int level;
  std::vector<Leg> legs;
};

// Routes after those tools/check_levels.py finds, in whole legs.
const Route ROUTES[] = {
    {1,
     {
         {Move::WALK, column(66)},          // over the steps and the pit, through the house's door, to its ladder
         {Move::CLIMB_UP, standingOn(27)},  // up through the upper floor
         {Move::WALK, column(89)},          // through the upper door and along the balcony to the tower's ladder
         {Move::CLIMB_UP, standingOn(23)},  // to the top of the tower
         {Move::WALK, column(94)},          // the crown
         {Move::WALK, column(87)},          // back over the ladder, down onto the balcony
         {Move::WALK, column(66)},          // into the house, to the ladder
         {Move::CLIMB_DOWN, standingOn(34)},
         {Move::WALK, column(4)},  // the horse
     }},
    {2,
     {
         {Move::WALK, column(160)},  // through the pond, up the hill, along the plateau, into the tower
         {Move::CLIMB_UP, standingOn(18)},
         {Move::WALK, column(152)},
         {Move::CLIMB_UP, standingOn(14)},
         {Move::WALK, column(157)},  // the crown
         {Move::WALK, column(152)},
         {Move::CLIMB_DOWN, standingOn(19)},
         {Move::WALK, column(160)},
         {Move::CLIMB_DOWN, standingOn(26)},
         {Move::WALK, column(4)},  // down the hill, through the pond, to the horse
     }},
    {3,
     {
         {Move::WALK, column(188)},  // over the moat, through the gate, along the lower hall
         {Move::CLIMB_UP, standingOn(33)},
         {Move::WALK, column(34)},  // the second floor, right to left
         {Move::CLIMB_UP, standingOn(25)},
         {Move::WALK, column(166)},  // the third floor
         {Move::CLIMB_UP, standingOn(17)},
         {Move::WALK, column(42)},  // the top floor to the throne room's crown
         {Move::WALK, column(166)},
         {Move::CLIMB_DOWN, standingOn(26)},
         {Move::WALK, column(34)},
         {Move::CLIMB_DOWN, standingOn(34)},
         {Move::WALK, column(188)},
         {Move::CLIMB_DOWN, standingOn(42)},
         {Move::WALK, column(4)},  // back through the gate and over the moat to the horse
     }},
};

// Pixels a braking body still slides from `speed` (pixels per second): the player brakes
// with an acceleration of 2 * (speed + 200) against its motion.
double brakingDistance(double speed) {
  const double v = std::abs(speed);
  return v / 2 - 100 * std::log1p(v / 200);
}

class LevelWin : public PlayTest, public testing::WithParamInterface<Route> {
 protected:
  // The play screen, or null once it has been left.
  PlayState* screen() const { return h.state<PlayState>() == screen_ ? screen_ : nullptr; }
  tovrel::Player& jim() const { return *screen_->jim; }

  std::string where() const {
    std::ostringstream out;
    if (screen() == nullptr) return "the play screen is gone";
    out << "body at (" << jim().x << ", " << jim().y << "), velocity (" << jim().velocity.x << ", " << jim().velocity.y
        << "), health " << jim().health << ", crown " << (screen_->gameCrown->isTaken() ? "taken" : "not taken");
    return out.str();
  }

  void start(int level) {
    screen_ = &play(level);
    ASSERT_NE(screen_->jim, nullptr);
    for (tovrel::Enemy* enemy : screen_->enemies->members) {
      if (enemy != nullptr) enemy->finishKill();
    }
  }

  // One step with `keys` held; false once the play screen has been left.
  bool step(std::set<FlxKey> keys) {
    hold(std::move(keys));
    h.step();
    if (screen() == nullptr) return false;
    crownTaken_ = screen_->gameCrown->isTaken();
    won_ = jim().hasWon;
    return true;
  }

  bool standing() const { return (jim().wasTouching & FlxObject::FLOOR) != 0; }
  bool blocked() const { return (jim().wasTouching & FlxObject::WALL) != 0; }

  // Walks to `x`, jumping when a standing body pushes against a wall or makes no headway.
  void walk(double x, int budget) {
    int stalled = 0;
    double lastX = jim().x;
    for (int i = 0; i < budget; ++i) {
      const double dx = x - jim().x;
      const bool settled = standing() || jim().isOnLadder;
      if (std::abs(dx) <= WALK_TOLERANCE && std::abs(jim().velocity.x) < 1 && settled) return;
      std::set<FlxKey> keys;
      const double reach = std::max(brakingDistance(jim().velocity.x) + WALK_TOLERANCE / 2, WALK_TOLERANCE);
      if (dx > reach) keys.insert(FlxKey::D);
      if (dx < -reach) keys.insert(FlxKey::A);
      stalled = !keys.empty() && std::abs(jim().x - lastX) < 0.5 ? stalled + 1 : 0;
      lastX = jim().x;
      if (!keys.empty() && standing() && (blocked() || stalled >= STALL_STEPS)) {
        keys.insert(FlxKey::SPACE);
        stalled = 0;
      }
      if (!step(keys)) return;
    }
    FAIL() << "could not walk to x = " << x << ": " << where();
  }

  // Climbs the ladder the body is on until its top edge passes `y` (up) or it stands.
  void climb(double y, bool up, int budget) {
    int still = 0;
    double lastY = jim().y;
    for (int i = 0; i < budget; ++i) {
      if (up ? jim().y <= y : jim().y >= y - 1) return;
      if (!step({up ? FlxKey::W : FlxKey::S})) return;
      if (i == 0) {
        ASSERT_TRUE(jim().isOnLadder) << "not on a ladder: " << where();
      }
      still = std::abs(jim().y - lastY) < 0.5 ? still + 1 : 0;
      lastY = jim().y;
      if (!up && still >= LANDED_STEPS) return;
    }
    FAIL() << "could not climb " << (up ? "up" : "down") << " to y = " << y << ": " << where();
  }

  PlayState* screen_ = nullptr;
  // As seen in the last step of the play screen.
  bool crownTaken_ = false;
  bool won_ = false;
};

TEST_P(LevelWin, TheCrownAndTheWayBackWinTheLevel) {
  const Route& route = GetParam();
  start(route.level);
  for (std::size_t i = 0; i < route.legs.size() && screen() != nullptr; ++i) {
    SCOPED_TRACE("leg " + std::to_string(i + 1));
    const Leg& leg = route.legs[i];
    const int budget = 60 * 90;
    switch (leg.move) {
      case Move::WALK:
        walk(leg.target, budget);
        break;
      case Move::CLIMB_UP:
      case Move::CLIMB_DOWN:
        climb(leg.target, leg.move == Move::CLIMB_UP, budget);
        break;
    }
    if (HasFailure()) return;
    if (screen() != nullptr) {
      ASSERT_FALSE(jim().dead) << where();
    }
  }
  releaseAll();
  for (int i = 0; i < WIN_DEADLINE && screen() != nullptr; ++i) step({});
  EXPECT_TRUE(crownTaken_);
  EXPECT_TRUE(won_) << "the route ends at the horse with the crown";
  EXPECT_NE(h.state<MenuState>(), nullptr) << "the title screen did not come after the win";
}

INSTANTIATE_TEST_SUITE_P(ShippedLevels, LevelWin, testing::ValuesIn(ROUTES),
                         [](const testing::TestParamInfo<Route>& info) {
                           return "Level" + std::to_string(info.param.level);
                         });

}  // namespace
