// Instantiating templates: references inside the copy point into the copy, outside ones stay.
#include <gmock/gmock.h>
#include "DataFixture.h"
#include "engine/core/Find.h"
#include "engine/data/SceneManager.h"
#include "../core/Journal.h"

using namespace engine;

namespace {

// Test component with one reference into its own object tree, one out of it and one to itself, so
// that a copy shows which references are rebound and which are kept.
class Keeper : public Component {
    ENGINE_CLASS(Keeper, Component)
public:
    Ref<GameObject> inner;
    Ref<GameObject> outer;
    Ref<Keeper> self;
    DesignerEvent<> onPing;
    // The names given here are the keys that the JSON template further down uses for inner, self
    // and onPing.
    static void Reflect(Reflector<Keeper>& r) {
        r.Field("inner", &Keeper::inner).Field("outer", &Keeper::outer).Field("self", &Keeper::self)
            .Field("onPing", &Keeper::onPing);
    }
};
ENGINE_REGISTER(Keeper)

TEST_F(DataTest, ALiveCopyPointsItsInnerReferencesIntoTheCopy) {
    GameObject* world = GameObject::Create("World");
    GameObject* original = GameObject::Create("Original");
    GameObject* part = GameObject::Create("Part", original->transform());
    auto* k = original->AddComponent<Keeper>();
    k->inner = part;
    k->outer = world;
    k->self = k;
    auto* sample = part->AddComponent<Sample>();
    sample->count = 42;
    // Turned off before copying, so the enabled flag is checked as state the copy takes over,
    // beside the reflected count.
    sample->SetEnabled(false);
    original->transform()->SetLocalPosition({1, 1, 0});

    // The placement passed here wins over the original's own: the copy ends at (5, 0, 0), not at
    // (1, 1, 0).
    GameObject* copy = Instantiate(original, nullptr, {5, 0, 0}, 90);
    auto* ck = copy->GetComponent<Keeper>();
    ASSERT_NE(ck, nullptr);
    EXPECT_EQ(ck->inner->parent(), copy) << "into the copy, not the original";
    EXPECT_EQ(ck->outer.get(), world) << "outside references are kept";
    EXPECT_EQ(ck->self.get(), ck);
    Sample* cs = ck->inner->GetComponent<Sample>();
    EXPECT_EQ(cs->count, 42);
    EXPECT_FALSE(cs->enabled());
    EXPECT_EQ(copy->transform()->position(), Vec3(5, 0, 0));
    EXPECT_EQ(copy->transform()->rotation(), 90);
    EXPECT_EQ(k->inner.get(), part) << "the original is untouched";
}

TEST_F(DataTest, AFileTemplateCopyPointsItsInnerReferencesIntoEachCopy) {
    // Ids are local to the template: ref 2 is the child Inner, ref 5 the Keeper itself and ref 3
    // the Sample on Inner. The fields and the event target thus all lie inside the copy.
    Write("templates/t.json", R"({"root": {"id": 1, "name": "T",
      "components": [{"id": 5, "class": "Keeper", "fields": {"inner": {"ref": 2}, "self": {"ref": 5},
          "onPing": [{"target": {"ref": 3}, "method": "Poke"}]}}],
      "children": [{"id": 2, "name": "Inner", "components": [{"id": 3, "class": "Sample"}]}]}})");
    GameObject* a = Instantiate(TemplateRef("templates/t.json"));
    // Both copies come from the same file with the same ids, so the checks below fail if the
    // second one resolves to objects of the first.
    GameObject* b = Instantiate(TemplateRef("templates/t.json"), a->transform());
    Keeper* ka = a->GetComponent<Keeper>();
    Keeper* kb = b->GetComponent<Keeper>();
    EXPECT_EQ(ka->inner->parent(), a);
    EXPECT_EQ(kb->inner->parent(), b);
    EXPECT_EQ(kb->self.get(), kb);
    // One poke in b and none in a shows that the event target was bound separately for each copy.
    kb->onPing.Invoke();
    EXPECT_EQ(kb->inner->GetComponent<Sample>()->poked, 1);
    EXPECT_EQ(ka->inner->GetComponent<Sample>()->poked, 0);

    // And a live copy of a file copy rebinds the designer event into the new copy.
    GameObject* c = Instantiate(a);
    // b hangs under a, so c holds copies of both trees; the Keeper read here is the one on c
    // itself.
    c->GetComponent<Keeper>()->onPing.Invoke();
    EXPECT_EQ(c->GetComponent<Keeper>()->inner->GetComponent<Sample>()->poked, 1);
    EXPECT_EQ(ka->inner->GetComponent<Sample>()->poked, 0);
}

TEST_F(DataTest, AnInactiveTemplateIsCopiedAsleepAndWakesOnActivation) {
    // The journal is static, so lines left by an earlier test would break the exact comparisons
    // below.
    Journal::Clear();
    Write("templates/sleepy.json", R"({"root": {"name": "S", "active": false,
      "components": [{"class": "Recorder", "fields": {"label": "S"}}]}})");
    GameObject* s = Instantiate(TemplateRef("templates/sleepy.json"));
    EXPECT_TRUE(Journal::lines().empty());
    GameObject* copy = Instantiate(s);
    EXPECT_TRUE(Journal::lines().empty());
    // Awake was held back while the copy was inactive and now runs just before OnEnable. The
    // source s stays inactive and carries the same label, so a line from it would show up as an
    // extra "S" entry.
    copy->SetActive(true);
    EXPECT_THAT(Journal::lines(), ::testing::ElementsAre("S.Awake", "S.OnEnable"));
}

TEST_F(DataTest, InstantiateRunsAwakeBeforeReturningWithThePlacementAlreadySet) {
    Journal::Clear();
    Write("templates/r.json", R"({"root": {"name": "R", "components": [{"class": "Recorder", "fields": {"label": "R"}}]}})");
    GameObject* parent = GameObject::Create("P");
    parent->transform()->SetLocalPosition({10, 0, 0});
    // The position is in world space and the parent sits at (10, 0, 0), so the local position
    // comes out as (12, 1, 0) - (10, 0, 0) = (2, 1, 0).
    GameObject* r = Instantiate(TemplateRef("templates/r.json"), parent->transform(), {12, 1, 0}, 0);
    EXPECT_THAT(Journal::lines(), ::testing::ElementsAre("R.Awake", "R.OnEnable"));
    EXPECT_EQ(r->transform()->localPosition(), Vec3(2, 1, 0));
    EXPECT_EQ(r->parent(), parent);
}

}  // namespace

// The templates above name Recorder by string.
ENGINE_REGISTER(Recorder)
