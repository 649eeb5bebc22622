// A sub-scene's camera and ambience: reset and applied on entry, saved on exit, so a
// sub-scene entered again looks as it was left.
#include <gtest/gtest.h>
#include "SceneTestSupport.h"
#include "engine/render/Camera.h"
#include "game/audio/AtmoManager.h"
#include "game/camera/MainCamera.h"

using game::AtmoType;
using game::MainCamera;
using game::SubSceneState;

namespace {

class SubSceneSettingsTest : public scenetest::SceneTest {
protected:
    SubSceneSettingsTest() {
        // Made before the story: the GameScene finds them on creation.
        rig = engine::GameObject::Create("Rig");
        rig->transform()->SetPosition({0, 0, -10});
        engine::GameObject::Create("Camera", rig->transform())->AddComponent<engine::Camera>();
        camera = rig->AddComponent<MainCamera>();
        atmo = engine::GameObject::Create("Atmo")->AddComponent<game::AtmoManager>();
        target = engine::GameObject::Create("Figure")->transform();
        target->SetPosition({4, 5, 0});
        MakeStory({"A", "B"});
        a = scenes[0];
        b = scenes[1];
        a->cameraMaxScale = 0.5f;
        a->cameraScaleMultiplier = 2;
        a->sceneScale = 3;
        a->cameraInverted = false;
        a->atmoType = AtmoType::Night;
        a->atmoVolume = 0.25f;
        a->cameraPosition = {1, 2};
    }
    ~SubSceneSettingsTest() override { camera->SetIsInverted(false); }

    engine::Vec3 at() const { return rig->transform()->position(); }

    engine::GameObject* rig;
    MainCamera* camera;
    game::AtmoManager* atmo;
    engine::Transform* target;
    SubSceneState *a, *b;
    std::vector<bool> inversions;
};

TEST_F(SubSceneSettingsTest, EntryResetsTheCameraThenAppliesTheSubScenesValues) {
    ASSERT_EQ(game::GameScene::mainCamera(), camera);
    ASSERT_EQ(game::GameScene::atmoManager(), atmo);
    // Left over from somewhere else: entry must not keep any of it.
    camera->SetFollowTarget(engine::GameObject::Create("Elsewhere")->transform());
    camera->smoothTargetChangeLerp = 0.3f;
    camera->SetIsInverted(true);

    fsm->SetState(a);
    EXPECT_FLOAT_EQ(camera->maxScale(), 0.5f);
    EXPECT_FLOAT_EQ(camera->scaleMultiplier(), 2);
    EXPECT_FLOAT_EQ(camera->sceneScale(), 3);
    EXPECT_FALSE(MainCamera::isInverted());
    EXPECT_EQ(camera->followTarget.get(), nullptr);
    EXPECT_FLOAT_EQ(camera->smoothTargetChangeLerp, 1);
    EXPECT_EQ(at(), engine::Vec3(1, 2, -10)) << "the saved position, depth kept";
    EXPECT_EQ(atmo->activeAtmo(), AtmoType::Night);
    EXPECT_EQ(atmo->loadedAtmo(), AtmoType::Night);
    EXPECT_FLOAT_EQ(atmo->volume(), 0.25f);

    // A follow target wins over the saved position: the camera jumps to it. The camera is
    // reset before B's values go in, so listeners see the picture go back and forth.
    b->followTarget = target;
    camera->SetIsInverted(true);
    camera->OnInverted.Add([this](bool v) { inversions.push_back(v); });
    fsm->SetState(b);
    EXPECT_EQ(inversions, std::vector<bool>({false, true}));
    EXPECT_EQ(camera->followTarget.get(), target);
    EXPECT_EQ(at(), engine::Vec3(4, 5, -10));
    EXPECT_TRUE(MainCamera::isInverted()) << "a new sub-scene is drawn inverted";
    EXPECT_EQ(atmo->activeAtmo(), AtmoType::Outside);
}

TEST_F(SubSceneSettingsTest, WhatAScriptChangedIsSavedOnExitAndBackOnTheNextEntry) {
    fsm->SetState(a);
    // A scene script at work.
    camera->SetSceneScale(1.5f);
    camera->SetScaleMultiplier(1.25f);
    camera->Invert();
    rig->transform()->SetPosition({7, 8, -10});
    atmo->SetActiveAtmo(AtmoType::Birds);
    atmo->SetVolume(0.5f);
    runtime.StepFrame();

    fsm->SetState(b);
    EXPECT_FLOAT_EQ(a->sceneScale, 1.5f);
    EXPECT_FLOAT_EQ(a->cameraScaleMultiplier, 1.25f);
    EXPECT_FLOAT_EQ(a->cameraMaxScale, 0.5f);
    EXPECT_TRUE(a->cameraInverted);
    EXPECT_EQ(a->cameraPosition, engine::Vec2(7, 8));
    EXPECT_EQ(a->atmoType, AtmoType::Birds);
    EXPECT_FLOAT_EQ(a->atmoVolume, 0.5f);
    EXPECT_FLOAT_EQ(camera->sceneScale(), 1) << "B's own values now";
    EXPECT_EQ(at(), engine::Vec3(0, 0, -10));
    runtime.StepFrame();

    fsm->SetState(a);
    EXPECT_FLOAT_EQ(camera->sceneScale(), 1.5f);
    EXPECT_FLOAT_EQ(camera->scaleMultiplier(), 1.25f);
    EXPECT_TRUE(MainCamera::isInverted());
    EXPECT_EQ(at(), engine::Vec3(7, 8, -10));
    EXPECT_EQ(atmo->activeAtmo(), AtmoType::Birds);
    EXPECT_FLOAT_EQ(atmo->volume(), 0.5f);
}

TEST_F(SubSceneSettingsTest, WithoutAGameSceneLeavingSavesNothing) {
    fsm->SetState(a);
    camera->SetSceneScale(9);
    engine::DestroyImmediate(gameScene);  // the story scene is being torn down
    fsm->SetState(b);
    EXPECT_FLOAT_EQ(a->sceneScale, 3);
}

}  // namespace
