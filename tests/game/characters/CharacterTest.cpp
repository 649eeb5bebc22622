// Characters: the overlay that shows the gender, the order kept by the manager, neighbours
// in screen order, and spawning.
#include <gmock/gmock.h>
#include "engine/core/Error.h"
#include "engine/core/Runtime.h"
#include "game/core/ObjectFSM.h"
#include "tests/game/characters/CharacterFixture.h"

using game::Character;
using game::Direction;

namespace {

// Lists the players by object name in the manager's order. Each entry is dereferenced, so a
// destroyed character must have left the list before this is called.
std::vector<std::string> Names(const game::CharacterManager& m) {
    std::vector<std::string> out;
    for (const auto& c : m.players) out.push_back(c->gameObject()->name);
    return out;
}

// The pin renderer is the overlay: on for male, off for female. The event changes isFemale at
// once, but the renderer follows only in the next display frame.
TEST_F(CharacterTest, GenderEventsSwitchTheOverlayAtTheNextLateUpdate) {
    Person p = MakePerson("P");
    p->QueueAction("gender");
    runtime.StepFrame(1.0f / 60);
    EXPECT_TRUE(p.figure.pin->enabled());
    // Called directly instead of through Tick, which would run a display frame first; this way the
    // state between the event and the late update can be checked.
    game::FrameTickManager::FrameTick();  // frame 0 raises "female"
    EXPECT_TRUE(p->isFemale());
    EXPECT_TRUE(p.figure.pin->enabled());  // not before the late update
    runtime.StepFrame(1.0f / 60);
    EXPECT_FALSE(p.figure.pin->enabled());
    Tick();  // frame 1
    Tick();  // frame 2 raises "male"
    EXPECT_FALSE(p->isFemale());
    // Tick runs its display frame before the frame tick, so the "male" event raised by the last
    // one still needs another late update to reach the renderer.
    runtime.StepFrame(1.0f / 60);
    EXPECT_TRUE(p.figure.pin->enabled());
    p->SetIsFemale(true);
    // showOverlay answers at once, with no frame in between.
    EXPECT_FALSE(p->showOverlay);
}

TEST_F(CharacterTest, PlayersAreSortedByWorldXOnEveryTickAndLeaveWhenDestroyed) {
    Person a = MakePerson("A", 2), b = MakePerson("B", -1), c = MakePerson("C", 0.5f);
    EXPECT_TRUE(characters->players.empty());  // they join when they start
    runtime.StepFrame(1.0f / 60);
    // Sorted by x (-1, 0.5, 2) rather than by creation, and already so before the test's first
    // explicit frame tick.
    EXPECT_THAT(Names(*characters), testing::ElementsAre("B", "C", "A"));
    // From 2 to -5, which takes A from the last place to the first once the tick has sorted again.
    a.figure.root->transform()->SetPosition({-5, 0, 0});
    Tick();
    EXPECT_THAT(Names(*characters), testing::ElementsAre("A", "B", "C"));
    engine::DestroyImmediate(b.figure.root);
    // B leaves the list during its destruction; no tick is needed before the neighbour queries are
    // right again.
    EXPECT_THAT(Names(*characters), testing::ElementsAre("A", "C"));
    EXPECT_EQ(a->nextPlayerOnRight(), c.character);
}

TEST_F(CharacterTest, NeighboursSkipInactiveCharactersAndFollowTheFacing) {
    Person first = MakePerson("First", 0), middle = MakePerson("Middle", 1),
           third = MakePerson("Third", 2);
    runtime.StepFrame(1.0f / 60);
    // No tick runs between switching Middle off or on and the queries, so they have to look at the
    // active state when asked.
    middle.figure.root->SetActive(false);
    EXPECT_EQ(first->nextPlayerOnRight(), third.character);
    EXPECT_EQ(third->nextPlayerOnLeft(), first.character);
    // At either end of the row the answer is null, which callers must expect.
    EXPECT_EQ(first->nextPlayerOnLeft(), nullptr);
    EXPECT_EQ(third->nextPlayerOnRight(), nullptr);
    middle.figure.root->SetActive(true);
    EXPECT_EQ(first->nextPlayerOnRight(), middle.character);
    // Facing left (unmirrored) the one in view is on the left, the one behind on the right.
    EXPECT_EQ(middle->nextPlayerInViewDir(), first.character);
    EXPECT_EQ(middle->nextPlayerOnBack(), third.character);
    // Turning swaps view and back without moving anyone, so the same two neighbours change places.
    middle->SetLookDir(Direction::Right);
    EXPECT_EQ(middle->nextPlayerInViewDir(), third.character);
    EXPECT_EQ(middle->nextPlayerOnBack(), first.character);
    EXPECT_EQ(middle->NextPlayerInDir(Direction::Left), first.character);
    // Middle faces right here, so None yielding First shows that it does not mean the view
    // direction.
    EXPECT_EQ(middle->NextPlayerInDir(Direction::None), first.character);
}

TEST_F(CharacterTest, NeighboursAreInScreenOrderWhenFiguresOverlapOrPassEachOther) {
    // Two figures drawn over each other (0.1 apart); the walker passes both.
    Person a = MakePerson("A", 0), b = MakePerson("B", 0.1f), walker = MakePerson("W", -1);
    runtime.StepFrame(1.0f / 60);
    EXPECT_EQ(a->nextPlayerOnRight(), b.character);
    EXPECT_EQ(walker->nextPlayerOnRight(), a.character);
    // Between A at 0 and B at 0.1: a gap of only 0.05 still decides the order, however much the
    // drawings overlap.
    walker.figure.root->transform()->SetPosition({0.05f, 0, 0});
    Tick();
    EXPECT_EQ(a->nextPlayerOnRight(), walker.character);
    EXPECT_EQ(walker->nextPlayerOnRight(), b.character);
    walker.figure.root->transform()->SetPosition({3, 0, 0});
    Tick();
    EXPECT_EQ(b->nextPlayerOnRight(), walker.character);
    EXPECT_EQ(walker->nextPlayerOnLeft(), b.character);
}

TEST_F(CharacterTest, FindPlayerInDirWalksOnlyTheGivenWay) {
    Person a = MakePerson("A", 0), b = MakePerson("B", 1), c = MakePerson("C", 2);
    runtime.StepFrame(1.0f / 60);
    // B stands between the two, so the search has to go on past the nearest neighbour.
    EXPECT_TRUE(a->FindPlayerInDir(c.character, Direction::Right));
    EXPECT_FALSE(a->FindPlayerInDir(c.character, Direction::Left));
    EXPECT_TRUE(c->FindPlayerInDir(a.character, Direction::Left));
    EXPECT_FALSE(b->FindPlayerInDir(b.character, Direction::Right));  // never itself
    EXPECT_FALSE(b->FindPlayerInDir(nullptr, Direction::Right));
}

TEST_F(CharacterTest, FsmIsTheMachineOnTheSameObject) {
    Person p = MakePerson("P");
    // A missing machine gives null, and that answer must not be remembered: the one added next is
    // found without a frame in between.
    EXPECT_EQ(p->fsm(), nullptr);
    auto* fsm = p.figure.root->AddComponent<game::ObjectFSM>();
    EXPECT_EQ(p->fsm(), fsm);
}

TEST_F(CharacterTest, SpawnMakesACharacterFromTheTemplateBelowTheParent) {
    Person original = MakePerson("Template", 0);
    // The template is switched off so that it serves only as a model for copies and does not take
    // part as a character itself.
    original.figure.root->SetActive(false);
    characters->template_ = engine::TemplateRef(original.figure.root);
    auto* parent = engine::GameObject::Create("Row");
    // The parent is away from the origin to show that Spawn takes a world position: read as a
    // local one, {4, 0, 0} would end up at {5, 1, 0}.
    parent->transform()->SetPosition({1, 1, 0});
    Character* made = characters->Spawn({4, 0, 0}, parent->transform());
    // An ASSERT, because the lines below dereference the result.
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->transform()->parent(), parent->transform());
    rendertest::ExpectNear(made->transform()->position(), {4, 0, 0});
    EXPECT_NE(made, original.character);
}

TEST_F(CharacterTest, SpawnWithoutATemplateOrACharacterInItIsAnError) {
    EXPECT_THROW(
        {
            try {
                characters->Spawn({}, nullptr);
            } catch (const engine::Error& e) {
                EXPECT_THAT(e.what(), testing::HasSubstr("no template"));
                // EXPECT_THROW checks only the type, so the message is checked in the inner catch
                // and the error is thrown on for the outer check. If Spawn threw nothing, the
                // outer check would fail.
                throw;
            }
        },
        engine::Error);
    auto* plain = engine::GameObject::Create("Plain");
    // Now a template is set, but its object carries no Character, which must give a different
    // message from the missing template.
    characters->template_ = engine::TemplateRef(plain);
    EXPECT_THROW(
        {
            try {
                characters->Spawn({}, nullptr);
            } catch (const engine::Error& e) {
                EXPECT_THAT(e.what(), testing::HasSubstr("has no Character"));
                throw;
            }
        },
        engine::Error);
}

}  // namespace
