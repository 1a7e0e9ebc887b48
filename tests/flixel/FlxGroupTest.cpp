/*
 * Pins down how a group keeps its member list and what it passes on to the members. Removing can
 * leave a null slot that later adds and inserts fill, so the tests compare the whole list, nulls
 * and order included, along with the length. Recycling, counting and the finders then work from
 * the members' alive and exists flags. Groups hold plain pointers while object stores own the
 * objects, and the last two tests build stores of their own to check which members a group may
 * take.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "flixel/FlxG.h"
#include "flixel/FlxGroup.h"
#include "flixel/FlxObjectStore.h"
#include "flixel/FlxSprite.h"

namespace {

using flixel::FlxBasic;
using flixel::FlxG;
using flixel::FlxGroup;
using flixel::FlxSprite;
using flixel::FlxTypedGroup;

// Objects made here go to the engine's loose store; reset() frees them.
class FlxGroupTest : public ::testing::Test {
 protected:
  void TearDown() override { FlxG::reset(); }

  // The pointers are borrowed: the store keeps ownership, so nobody deletes them, and they stay
  // valid until the reset in TearDown.
  std::vector<FlxBasic*> makeBasics(int n) {
    std::vector<FlxBasic*> made;
    for (int i = 0; i < n; ++i) made.push_back(FlxG::make<FlxBasic>());
    return made;
  }
};

// Counts the calls that reach a member. The overrides do not call the base class, so the counts
// show only whether the group passed the call on.
class Counter : public FlxBasic {
 public:
  void update(double) override { ++updates; }
  void draw() override { ++draws; }
  int updates = 0;
  int draws = 0;
};

TEST_F(FlxGroupTest, RemoveWithoutSpliceLeavesANullSlotAndTheLength) {
  FlxGroup group;
  const auto m = makeBasics(3);
  for (FlxBasic* b : m) group.add(b);

  // Leaving a null keeps the other members at their indices, so m[2] stays at index 2.
  EXPECT_EQ(group.remove(m[1]), m[1]);
  EXPECT_EQ(group.length, 3);
  EXPECT_EQ(group.members, (std::vector<FlxBasic*>{m[0], nullptr, m[2]}));

  // With splice the slot itself goes and later members move down, while the null left earlier
  // stays: [m0, null, m2] becomes [null, m2].
  EXPECT_EQ(group.remove(m[0], true), m[0]);
  EXPECT_EQ(group.length, 2);
  EXPECT_EQ(group.members, (std::vector<FlxBasic*>{nullptr, m[2]}));
  EXPECT_EQ(group.remove(m[0]), nullptr) << "removing a non-member";
}

TEST_F(FlxGroupTest, AddFillsTheFirstNullSlotAndIgnoresDuplicatesAndFullGroups) {
  FlxGroup group(3);
  const auto m = makeBasics(5);
  group.add(m[0]);
  group.add(m[1]);
  group.add(m[2]);
  group.remove(m[1]);
  // Lands in slot 1, freed by m[1], and not at the end.
  group.add(m[3]);
  EXPECT_EQ(group.members, (std::vector<FlxBasic*>{m[0], m[3], m[2]}));

  group.add(m[3]);
  // The group already holds its limit of 3 and has no null slot, so m[4] is turned away.
  group.add(m[4]);
  EXPECT_EQ(group.members, (std::vector<FlxBasic*>{m[0], m[3], m[2]})) << "duplicate or over maxSize";
  EXPECT_EQ(group.add(nullptr), nullptr);
  EXPECT_EQ(group.length, 3);
}

TEST_F(FlxGroupTest, InsertUsesANullSlotOrShiftsTheRest) {
  FlxGroup group;
  const auto m = makeBasics(4);
  group.add(m[0]);
  group.add(m[1]);
  // Slot 0 is occupied, so m[0] and m[1] shift up by one and the length grows to 3.
  group.insert(0, m[2]);
  EXPECT_EQ(group.members, (std::vector<FlxBasic*>{m[2], m[0], m[1]}));
  group.remove(m[0]);
  // Slot 1 is null after the removal, so it is simply filled: nothing shifts and the length stays
  // 3.
  group.insert(1, m[3]);
  EXPECT_EQ(group.members, (std::vector<FlxBasic*>{m[2], m[3], m[1]}));
  EXPECT_EQ(group.length, 3);
}

TEST_F(FlxGroupTest, RecycleRevivesTheFirstMemberThatDoesNotExist) {
  FlxTypedGroup<FlxSprite> group;
  FlxSprite* a = group.add(FlxG::make<FlxSprite>());
  FlxSprite* b = group.add(FlxG::make<FlxSprite>());
  FlxSprite* c = group.add(FlxG::make<FlxSprite>());
  // Two members are free, so the result shows that the search goes in list order and revives just
  // one of them.
  b->kill();
  c->kill();

  FlxSprite* got = group.recycle();
  EXPECT_EQ(got, b);
  EXPECT_TRUE(b->exists);
  EXPECT_TRUE(b->alive);
  EXPECT_FALSE(c->exists);
  EXPECT_EQ(group.length, 3);
  EXPECT_TRUE(a->exists);
}

TEST_F(FlxGroupTest, RecycleAddsANewMemberWhenAllExist) {
  FlxTypedGroup<FlxSprite> group;
  FlxSprite* a = group.add(FlxG::make<FlxSprite>());
  int made = 0;
  // The only member exists and the group has no size limit, so the factory must run, exactly once,
  // and its sprite is appended.
  FlxSprite* got = group.recycle([&made] {
    ++made;
    return FlxG::make<FlxSprite>(5, 6);
  });
  ASSERT_NE(got, nullptr);
  EXPECT_NE(got, a);
  EXPECT_EQ(made, 1);
  EXPECT_EQ(group.members, (std::vector<FlxSprite*>{a, got}));
  EXPECT_EQ(got->x, 5);

  FlxSprite* byDefault = group.recycle();
  ASSERT_NE(byDefault, nullptr);
  EXPECT_EQ(group.length, 3) << "no factory: made with FlxG::make";
}

// Below the limit recycle makes new members, so the first two calls fill the group. After that it
// hands out the members in rotation even though both still exist, so a caller may get an object
// that is in use.
TEST_F(FlxGroupTest, RecycleAtMaxSizeReusesTheMembersInTurn) {
  FlxTypedGroup<FlxSprite> group(2);
  FlxSprite* a = group.recycle();
  FlxSprite* b = group.recycle();
  ASSERT_NE(a, b);
  std::vector<FlxSprite*> order;
  for (int i = 0; i < 4; ++i) order.push_back(group.recycle());
  EXPECT_EQ(order, (std::vector<FlxSprite*>{a, b, a, b}));
  EXPECT_EQ(group.length, 2);
}

TEST_F(FlxGroupTest, RecycleWithForceWantsTheExactType) {
  struct Derived : FlxSprite {};
  FlxTypedGroup<FlxSprite> group;
  FlxSprite* plain = group.add(FlxG::make<FlxSprite>());
  FlxSprite* derived = group.add(FlxG::make<Derived>());
  plain->kill();
  derived->kill();
  // The finders only look and revive nothing. That is why derived is still available for the
  // recycle call below, which would otherwise have to make a new object.
  EXPECT_EQ(group.getFirstAvailable<Derived>(), derived);
  EXPECT_EQ(group.getFirstAvailable<FlxSprite>(true), plain);
  // A null factory with force set: the sprite that comes earlier in the list is passed over
  // because its type is not exactly Derived.
  EXPECT_EQ(group.recycle<Derived>(nullptr, true), derived);
}

TEST_F(FlxGroupTest, CountsAndFirstFindersSkipNullSlots) {
  FlxGroup group;
  // -1 tells a group that never had members from one whose count is zero.
  EXPECT_EQ(group.countLiving(), -1) << "no members at all";
  EXPECT_EQ(group.countDead(), -1);
  const auto m = makeBasics(4);
  for (FlxBasic* b : m) group.add(b);
  // The slots are now null, killed, alive, and dead but existing. So one member lives and two are
  // dead, the null counting as neither. The first available is m[1], because m[3] still exists.
  group.remove(m[0]);
  m[1]->kill();
  m[3]->alive = false;  // dead but still there (exists)

  EXPECT_EQ(group.countLiving(), 1);
  EXPECT_EQ(group.countDead(), 2);
  EXPECT_EQ(group.getFirstAlive(), m[2]);
  EXPECT_EQ(group.getFirstDead(), m[1]);
  EXPECT_EQ(group.getFirstExisting(), m[2]);
  EXPECT_EQ(group.getFirstAvailable(), m[1]);
  EXPECT_EQ(group.getFirstNull(), 0);
}

// Plain forEach also visits killed members. After kill() a member has lost both flags, so the
// alive and exists variants agree here.
TEST_F(FlxGroupTest, ForEachVariantsVisitTheRightMembers) {
  FlxGroup group;
  const auto m = makeBasics(3);
  for (FlxBasic* b : m) group.add(b);
  m[1]->kill();
  std::vector<FlxBasic*> all, alive, dead, existing;
  group.forEach([&](FlxBasic* b) { all.push_back(b); });
  group.forEachAlive([&](FlxBasic* b) { alive.push_back(b); });
  group.forEachDead([&](FlxBasic* b) { dead.push_back(b); });
  group.forEachExists([&](FlxBasic* b) { existing.push_back(b); });
  EXPECT_EQ(all, m);
  EXPECT_EQ(alive, (std::vector<FlxBasic*>{m[0], m[2]}));
  EXPECT_EQ(dead, (std::vector<FlxBasic*>{m[1]}));
  EXPECT_EQ(existing, (std::vector<FlxBasic*>{m[0], m[2]}));
}

TEST_F(FlxGroupTest, ForEachRecursesIntoNestedGroups) {
  FlxGroup outer;
  auto* inner = FlxG::make<FlxGroup>();
  const auto m = makeBasics(2);
  inner->add(m[1]);
  outer.add(m[0]);
  outer.add(inner);
  std::vector<FlxBasic*> flat, deep;
  outer.forEach([&](FlxBasic* b) { flat.push_back(b); });
  outer.forEach([&](FlxBasic* b) { deep.push_back(b); }, true);
  EXPECT_EQ(flat, (std::vector<FlxBasic*>{m[0], inner}));
  // A nested group's members come before the group itself, so the inner group is last.
  EXPECT_EQ(deep, (std::vector<FlxBasic*>{m[0], m[1], inner}));
}

// Each flag switches off one thing: active stops updates, visible stops drawing, and a cleared
// exists stops both.
TEST_F(FlxGroupTest, UpdateAndDrawHonourTheFlags) {
  FlxGroup group;
  auto* plain = FlxG::make<Counter>();
  auto* inactive = FlxG::make<Counter>();
  auto* hidden = FlxG::make<Counter>();
  auto* gone = FlxG::make<Counter>();
  inactive->active = false;
  hidden->visible = false;
  gone->exists = false;
  for (Counter* c : {plain, inactive, hidden, gone}) group.add(c);
  group.update(1.0 / 60);
  group.draw();
  EXPECT_EQ(plain->updates, 1);
  EXPECT_EQ(plain->draws, 1);
  EXPECT_EQ(inactive->updates, 0);
  EXPECT_EQ(inactive->draws, 1);
  EXPECT_EQ(hidden->updates, 1);
  EXPECT_EQ(hidden->draws, 0);
  EXPECT_EQ(gone->updates + gone->draws, 0);
}

// kill() on the group clears the flags of the members too, and revive() brings them back together
// with the group.
TEST_F(FlxGroupTest, KillAndReviveReachTheMembers) {
  FlxGroup group;
  const auto m = makeBasics(2);
  for (FlxBasic* b : m) group.add(b);
  group.kill();
  EXPECT_FALSE(group.exists);
  EXPECT_FALSE(m[0]->exists || m[1]->exists);
  group.revive();
  EXPECT_TRUE(group.exists && m[0]->exists && m[1]->alive);
}

// The group only forgets its pointers. The members belong to the store, so they must come through
// undestroyed and still existing.
TEST_F(FlxGroupTest, DestroyEmptiesTheListButLeavesTheMembers) {
  FlxGroup group;
  const auto m = makeBasics(2);
  for (FlxBasic* b : m) group.add(b);
  group.destroy();
  EXPECT_TRUE(group.members.empty());
  EXPECT_EQ(group.length, 0);
  EXPECT_FALSE(m[0]->destroyed);
  EXPECT_TRUE(m[0]->exists);
}

// A group takes only members that live at least as long as it does: a store of its own
// kind only when it is its own store, a longer-lived store always. Objects of no store
// (on the stack) are not checked.
TEST_F(FlxGroupTest, GroupsRefuseMembersThatTheirStoreFreesFirst) {
  using Lifetime = flixel::FlxObjectStore::Lifetime;
  // Two stores of the same kind are needed, because screens A and B have equal lifetimes and yet
  // must not share members. They stand outside the loop so that what they make outlives each row.
  flixel::FlxObjectStore screenA(Lifetime::SCREEN), screenB(Lifetime::SCREEN), game(Lifetime::GAME),
      engine(Lifetime::ENGINE);
  enum Where { A, B, GAME, ENGINE, NONE };
  auto storeOf = [&](Where w) -> flixel::FlxObjectStore* {
    switch (w) {
      case A: return &screenA;
      case B: return &screenB;
      case GAME: return &game;
      case ENGINE: return &engine;
      default: return nullptr;
    }
  };
  // Read a row as group's store, member's store, and whether the member is taken. {GAME, A} is
  // refused because the screen's objects would be freed while the game's group still pointed at
  // them; {A, GAME} is the allowed direction.
  const struct {
    Where group, member;
    bool taken;
  } table[] = {{A, A, true},       {A, B, false},         {A, GAME, true},      {A, ENGINE, true},
               {GAME, A, false},   {GAME, GAME, true},    {GAME, ENGINE, true}, {ENGINE, GAME, false},
               {ENGINE, A, false}, {NONE, A, true},       {A, NONE, true}};
  for (const auto& row : table) {
    SCOPED_TRACE(testing::Message() << "group " << row.group << ", member " << row.member);
    flixel::FlxObjectStore* const gs = storeOf(row.group);
    flixel::FlxObjectStore* const ms = storeOf(row.member);
    FlxGroup unownedGroup;
    FlxBasic unownedMember;
    FlxGroup* const group = gs != nullptr ? gs->make<FlxGroup>() : &unownedGroup;
    FlxBasic* const member = ms != nullptr ? ms->make<FlxBasic>() : &unownedMember;
    // Comes from the group's own store, or from no store, so adding it succeeds and replace always
    // has something to replace.
    FlxBasic* const placeholder = gs != nullptr ? gs->make<FlxBasic>() : &unownedMember;

    testing::internal::CaptureStdout();
    group->add(member);
    const bool added = group->contains(member);
    // add, insert and replace are three ways in, and each must make the check itself. Clearing
    // between them keeps an earlier success from hiding a later refusal.
    group->clear();
    group->insert(0, member);
    const bool inserted = group->contains(member);
    group->clear();
    group->add(placeholder);
    // A successful replace returns the new member.
    const bool replaced = group->replace(placeholder, member) == member;
    const std::string log = testing::internal::GetCapturedStdout();
    EXPECT_EQ(added, row.taken);
    EXPECT_EQ(inserted, row.taken);
    EXPECT_EQ(replaced, row.taken);
    EXPECT_EQ(group->contains(placeholder), !row.taken) << "a refused replace changes nothing";
    // The log line must appear exactly when the member was refused.
    EXPECT_EQ(log.find("flixel/FlxTypedGroup:") != std::string::npos, !row.taken) << log;
  }
}

// An object knows its store from its own constructor on, so what the constructor does
// with `this` is checked too.
TEST_F(FlxGroupTest, ObjectsKnowTheirStoreInTheirConstructor) {
  // Records its store in the initializer list, before the constructor body runs, and then joins a
  // group while still under construction. If the store were set only after construction, seen
  // would be null and the group would have nothing to check.
  struct Joiner : FlxBasic {
    explicit Joiner(FlxGroup* group) : seen(ownerStore()) {
      group->add(this);
      inner = FlxG::make<FlxBasic>();
    }
    const flixel::FlxObjectStore* seen;
    FlxBasic* inner = nullptr;
  };
  flixel::FlxObjectStore screen(flixel::FlxObjectStore::Lifetime::SCREEN);
  auto* lasting = FlxG::make<FlxGroup>();  // the loose store, which outlives any screen
  // Capturing has to start before make(), since the refusal is logged from inside the constructor.
  testing::internal::CaptureStdout();
  Joiner* const joiner = screen.make<Joiner>(lasting);
  const std::string log = testing::internal::GetCapturedStdout();
  EXPECT_EQ(joiner->seen, &screen);
  EXPECT_EQ(joiner->ownerStore(), &screen);
  EXPECT_FALSE(lasting->contains(joiner));
  EXPECT_NE(log.find("flixel/FlxTypedGroup:"), std::string::npos);
  EXPECT_EQ(joiner->inner->ownerStore(), lasting->ownerStore()) << "what it makes goes to the current store";
  FlxBasic onStack;
  EXPECT_EQ(onStack.ownerStore(), nullptr);
}

}  // namespace
