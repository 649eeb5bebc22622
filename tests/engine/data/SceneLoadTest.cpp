// Loading scene files: every kind of field, references by local id, templates with overrides.
#include <gmock/gmock.h>
#include "DataFixture.h"
#include "engine/core/Find.h"
#include "engine/core/Scene.h"
#include "engine/data/SceneManager.h"

using namespace engine;

namespace {

TEST_F(DataTest, ASceneFileSetsEveryKindOfFieldAndResolvesLocalReferences) {
    // Both files have to exist before the load, because fields of the scene name them by path.
    Write("assets/tune.json", R"({"class": "Tune", "fields": {"volume": 0.25, "notes": ["c", "e"]}})");
    Write("templates/blob.json", R"({"root": {"name": "Blob"}})");
    // References may point forward: the Sample of object 1 names ids 3 and 4, which come later in
    // the file. A ref with a path starts at the object with that id and walks down, so id 3 with
    // "Leaf" is the child of B.
    Write("scenes/main.json", R"({"objects": [
      {"id": 1, "name": "A", "position": [1, 2], "rotation": 30, "scale": [2, 2],
       "components": [{"id": 2, "class": "Sample", "fields": {
          "count": 7, "speed": 2, "loud": true, "label": "hi", "offset": [1, 2, 3],
          "tint": "#ff000080", "mood": "Sleepy", "limits": {"max": 5},
          "target": {"ref": 3}, "buddy": {"ref": 4}, "others": [{"ref": 1}, {"ref": 3, "path": "Leaf"}],
          "tune": "assets/tune.json", "spawn": "templates/blob.json",
          "curve": {"keys": [[0, 0], [1, 2, 0, 0]]}}}]},
      {"id": 3, "name": "B", "children": [{"name": "Leaf"}],
       "components": [{"id": 4, "class": "Sample", "enabled": false}]}
    ]})");
    SceneManager::LoadScene("main");
    Sample* s = FindRootObject("A")->GetComponent<Sample>();
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->count, 7);
    EXPECT_EQ(s->speed, 2.0f);
    EXPECT_TRUE(s->loud);
    EXPECT_EQ(s->label, "hi");
    EXPECT_EQ(s->offset, Vec3(1, 2, 3));
    // The last pair of hex digits in the tint is the alpha: 80 is 128, so a is 128 / 255, about
    // 0.502.
    EXPECT_NEAR(s->tint.a, 128 / 255.0f, 1e-6);
    EXPECT_EQ(s->mood, Mood::Sleepy);
    EXPECT_EQ(s->limits.min, -1) << "unset fields keep their defaults";
    EXPECT_EQ(s->limits.max, 5);
    EXPECT_EQ(s->target->gameObject()->name, "B");
    // Id 4 is the component on B that the file switches off, so this checks both the reference and
    // the "enabled" key.
    EXPECT_FALSE(s->buddy->enabled());
    ASSERT_EQ(s->others.size(), 2u);
    EXPECT_EQ(s->others[1]->name, "Leaf");
    EXPECT_EQ(s->tune->volume, 0.25f);
    // The same pointer from the cache shows that the scene's field and a direct load share one
    // Tune.
    EXPECT_EQ(s->tune.get(), AssetCache::current().Load<Tune>("assets/tune.json")) << "loaded once";
    // The curve runs from (0, 0) to (1, 2), so halfway along it reads 1.
    EXPECT_NEAR(s->curve.Evaluate(0.5f), 1, 1e-5);
    EXPECT_EQ(s->transform()->localRotation(), 30);
    EXPECT_TRUE(SceneManager::IsSceneLoaded("main"));
}

TEST_F(DataTest, TemplateInstancesInASceneTakeOverridesAndKeepTheirOwnIds) {
    // Ids in a template are a space of their own: 2 is the child Left here, while in the scene
    // below 2 is the first instance.
    Write("templates/pair.json", R"({"root": {"id": 1, "name": "Pair",
      "components": [{"class": "Sample", "fields": {"target": {"ref": 2}, "count": 1}}],
      "children": [{"id": 2, "name": "Left"}, {"name": "Right", "components": [{"class": "Sample"}]}]}})");
    // References inside overrides use the scene's ids, unlike those in the template. The buddy
    // override therefore starts at object 2, the instance First, and the path leads on to its
    // child Right. An override without a path applies to the root of the instance.
    Write("scenes/main.json", R"({"objects": [
      {"id": 1, "name": "Other"},
      {"id": 2, "template": "templates/pair.json", "name": "First", "position": [3, 0],
       "overrides": [{"class": "Sample", "fields": {"count": 9, "buddy": {"ref": 2, "path": "Right"}}},
                     {"path": "Left", "active": false}]},
      {"template": "templates/pair.json"}
    ]})");
    SceneManager::LoadScene("main");
    GameObject* first = FindRootObject("First");
    ASSERT_NE(first, nullptr);
    Sample* s = first->GetComponent<Sample>();
    EXPECT_EQ(s->count, 9);
    EXPECT_EQ(s->target->gameObject()->name, "Left") << "the template's id 2, not the scene's";
    EXPECT_EQ(s->target->gameObject()->parent(), first);
    EXPECT_EQ(s->buddy->gameObject()->name, "Right");
    EXPECT_FALSE(s->target->gameObject()->activeSelf());
    EXPECT_EQ(first->transform()->position(), Vec3(3, 0, 0));
    // The second instance gives no name and keeps "Pair" from the template; the first was renamed,
    // so this lookup cannot hit it.
    Sample* second = FindRootObject("Pair")->GetComponent<Sample>();
    // The count stays at the template's 1, so the 9 set on the first instance has not leaked into
    // the shared template.
    EXPECT_EQ(second->count, 1);
    EXPECT_NE(second->target.get(), s->target.get());
}

TEST_F(DataTest, DesignerEventsCallBoundMethodsWithTheirOwnOrTheRaisedArgument) {
    // The onPoke bindings cover a call without an argument, one with a fixed argument from "arg",
    // and one whose target is an object (id 3) instead of a component (id 2). The "dynamic"
    // binding passes on what Invoke is given, so Invoke(12) arrives as 12.
    Write("scenes/main.json", R"({"objects": [
      {"id": 1, "name": "Caller", "components": [{"class": "Sample", "fields": {
         "onPoke": [{"target": {"ref": 2}, "method": "Poke"},
                    {"target": {"ref": 2}, "method": "Say", "arg": "hello"},
                    {"target": {"ref": 3}, "method": "SetActive", "arg": false}],
         "onCount": [{"target": {"ref": 2}, "class": "Sample", "method": "SetCount", "dynamic": true}]}}]},
      {"id": 3, "name": "Callee", "components": [{"id": 2, "class": "Sample"}]}
    ]})");
    SceneManager::LoadScene("main");
    Sample* caller = FindRootObject("Caller")->GetComponent<Sample>();
    Sample* callee = FindRootObject("Callee")->GetComponent<Sample>();
    int heard = 0;
    EventId id = caller->onPoke.AddListener([&] { ++heard; });
    caller->onPoke.Invoke();
    EXPECT_EQ(callee->poked, 1);
    EXPECT_EQ(callee->lastText, "hello");
    // The third binding has switched the callee off, yet the calls further down still reach its
    // Sample.
    EXPECT_FALSE(callee->gameObject()->activeSelf());
    EXPECT_EQ(heard, 1);
    caller->onCount.Invoke(12);
    EXPECT_EQ(callee->lastArg, 12);
    caller->onPoke.RemoveListener(id);
    caller->onPoke.RemoveAllListeners();
    // The second Invoke runs the bindings from the file again, taking poked from 1 to 2, while the
    // removed code listener leaves heard at 1.
    caller->onPoke.Invoke();
    EXPECT_EQ(heard, 1);
    EXPECT_EQ(callee->poked, 2) << "bound calls stay when code listeners go";
}

TEST_F(DataTest, DataAssetsLoadOnceAndRefuseTheWrongClass) {
    Write("assets/tune.json", R"({"class": "Tune", "fields": {"volume": 0.5}})");
    Tune* a = AssetCache::current().Load<Tune>("assets/tune.json");
    EXPECT_EQ(a, AssetCache::current().Load<Tune>("assets/tune.json"));
    // The file is already cached as a Tune by now, so the class has to be checked on a cached
    // asset too, not just on a first load.
    EXPECT_THROW(AssetCache::current().Load("assets/tune.json", TypeOf<Sample>()), Error);
}

TEST_F(DataTest, ProjectSettingsNameTheLayersObjectsUse) {
    // A layer's number is its index in this list: Default is 0, Props 1 and Touch 2.
    Write("project.json", R"({"firstScene": "boot", "layers": ["Default", "Props", "Touch"]})");
    // The settings are read again before the scene loads, because the scene's layer name is looked
    // up in them.
    ProjectSettings::Reload();
    Write("scenes/main.json", R"({"objects": [{"name": "A", "layer": "Touch"}]})");
    SceneManager::LoadScene("main");
    EXPECT_EQ(FindRootObject("A")->layer, 2);
    EXPECT_EQ(ProjectSettings::Get().firstScene, "boot");
}

TEST_F(DataTest, SingleLoadsReplaceOtherScenesButKeepPersistentObjects) {
    Write("scenes/one.json", R"({"objects": [{"name": "Keep"}, {"name": "Drop"}]})");
    Write("scenes/two.json", R"({"objects": [{"name": "New"}]})");
    SceneManager::LoadScene("one");
    // Held as Ref because it turns false once its object is destroyed; a raw pointer could not be
    // tested after the second load.
    Ref<GameObject> keep = FindRootObject("Keep");
    Ref<GameObject> drop = FindRootObject("Drop");
    SceneManager::PersistAcrossScenes(keep.get());
    int loaded = 0;
    // Added after the first load, so the count covers scene two alone.
    EventId id = SceneManager::OnSceneLoaded().Add([&](Scene*) { ++loaded; });
    SceneOperation op = SceneManager::LoadScene("two");
    // The listener captures a local variable by reference, so it must not outlive this test.
    SceneManager::OnSceneLoaded().Remove(id);
    // No frame is stepped in between: the load is complete when LoadScene returns.
    EXPECT_TRUE(op.isDone());
    EXPECT_EQ(loaded, 1);
    EXPECT_TRUE(keep);
    EXPECT_FALSE(drop);
    EXPECT_FALSE(SceneManager::IsSceneLoaded("one"));
    EXPECT_NE(FindRootObject("New"), nullptr);
}

TEST_F(DataTest, ObjectsMadeByCodeJoinTheFirstSceneAndOutliveLaterOnes) {
    Write("scenes/boot.json", R"({"objects": [{"name": "Boot"}]})");
    Write("scenes/story.json", R"({"objects": [{"name": "Story"}]})");
    SceneManager::LoadScene("boot");
    SceneManager::LoadScene("story", LoadSceneMode::Additive);
    Ref<GameObject> made = GameObject::Create("Made");
    // Made joins boot although story was loaded more recently.
    EXPECT_EQ(made->scene()->name(), "boot");
    // Had Made joined story, this unload would destroy it and the last check would fail.
    SceneManager::UnloadScene("story");
    SceneManager::LoadScene("story", LoadSceneMode::Additive);
    EXPECT_TRUE(made);
}

}  // namespace

namespace {
TEST_F(DataTest, ASingleLoadAfterObjectsMadeByCodeReplacesTheirScene) {
    Write("scenes/next.json", R"({"objects": [{"name": "Next"}]})");
    Ref<GameObject> made = GameObject::Create("Made");  // joins an implicit home scene
    SceneManager::LoadScene("next");
    // Nothing marked Made as persistent, so the single load takes it away together with the
    // implicit scene it had joined.
    EXPECT_FALSE(made);
    EXPECT_NE(FindRootObject("Next"), nullptr);
    EXPECT_EQ(runtime.persistentSceneOrNull(), nullptr) << "no persistent scene made on the way";
}
}  // namespace
