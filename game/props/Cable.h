// A physical rope between two bodies, the start item and the end item. On creation it lays a
// chain of short rigid links along the curve the designer drew (the Bézier spline component
// on its own object), hinges them together and to the two items. Late in every frame it
// turns the link positions back into a smooth curve with a fixed waviness, which Line
// draws, and drives three looping sounds: dragging (links touching things), air (links
// moving fast) and tension (joints pulling hard).
#pragma once
#include <vector>
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/data/Asset.h"
#include "engine/data/Instantiate.h"
#include "engine/physics/DistanceJoint2D.h"
#include "engine/physics/HingeJoint2D.h"
#include "engine/spline/BezierSplineComponent.h"
#include "game/audio/SoundDefinition.h"
#include "game/audio/SoundInstance.h"
#include "game/props/CableItem.h"

namespace game {

class Cable : public engine::Component {
    ENGINE_CLASS(Cable, engine::Component)
public:
    // The layout curve is walked with this many samples per segment, the drawn one with 2.
    static constexpr int kLayoutStepCount = 10;
    static constexpr int kDrawStepCount = 2;
    // Reaction forces of the link hinges are read as if over this time step.
    static constexpr float kReactionTimeStep = 0.2f;

    float itemLength = 0.5f;
    float noiseScale = 0.5f;
    float noiseAmplitude = 0.1f;
    float noiseScaleInitialized = -1;
    // Links next to the start item that the curve skips.
    int ignoredPointCountAtEnd = 0;
    // Links next to the end item, beyond the always-skipped last link, that the curve skips.
    int ignoredPointCountAtStart = 0;
    engine::Ref<engine::Transform> overrideVisualStart;
    engine::Ref<engine::Transform> overrideVisualEnd;
    engine::Ref<engine::Transform> visualStart;
    engine::Ref<engine::Transform> visualEnd;
    float startTangentLength = 1;
    float endTangentLength = 1;
    float volumeMultiplier = 1;
    std::vector<float> noiseValues;
    engine::Ref<engine::GameObject> startItem;
    engine::Ref<engine::GameObject> endItem;
    engine::TemplateRef inbetweenItemTemplate;
    engine::Ref<engine::BezierSplineComponent> line;
    bool startWasKinematic = false;
    bool endWasKinematic = false;
    engine::AssetRef<SoundDefinition> tensionSound;
    engine::AssetRef<SoundDefinition> moveAirSound;
    engine::AssetRef<SoundDefinition> dragSound;
    engine::Ref<SoundInstance> tensionSoundSource;
    engine::Ref<SoundInstance> moveAirSoundSource;
    engine::Ref<SoundInstance> dragSoundSource;
    engine::Ref<engine::GameObject> soundPosition;
    float smoothCollisionVolumeMultiplier = 0;
    bool startKinematic = false;
    bool setLayerOfParent = false;
    engine::Ref<engine::HingeJoint2D> startItemJoint;
    std::vector<engine::Ref<CableItem>> cableItems;
    engine::Ref<engine::Transform> _generatedContainer;
    float avgMovement = 0;
    float avgReactionForce = 0;
    // A maximum-distance joint between the two items, as long as the chain laid straight:
    // it carries a finger's pull, which the hinges alone let the chain stretch under (see
    // docs/cables.md). Designer-set; on unless a cable is meant to stretch.
    bool limitLength = true;
    engine::Ref<engine::DistanceJoint2D> lengthLimitJoint;

    static void Reflect(engine::Reflector<Cable>& r);

    // Every link (and each end body that was not kinematic on creation) becomes kinematic
    // or dynamic.
    void SetKinematic(bool kinematic);
    void SetNotKinematic() { SetKinematic(false); }
    // An impulse along the cable object's x axis on every link.
    void UnplugWithImpulseCableForce(float impulse);
    // volumeMultiplier from 1 to 0 over `time` seconds, slowly at first.
    void FadeOutSounds(float time);

    // The drawn curve from the links' positions; late in each frame.
    void RefreshLine();
    // The three sounds from the links' motion, contacts and joint forces; late in each frame.
    void UpdateSound();

    // The links were laid and tied to both items: the cable works.
    bool isBuilt() const { return built_; }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;

private:
    // Steps of the creation, in the order they run.
    void CheckData() const;
    void LayLinks();
    CableItem* MakeLink(int index, CableItem* previous, engine::Vec3 localPosition, float length);
    engine::Transform* GeneratedContainer();
    static engine::HingeJoint2D* HingeOf(engine::GameObject* item);
    void ConnectEnd(engine::HingeJoint2D* joint, CableItem* link, engine::Rigidbody2D* itemBody,
                    bool raiseLimits);
    void ConnectStart(CableItem* link);
    static engine::Transform* VisualPointOf(engine::GameObject* item);
    void LimitLength(engine::HingeJoint2D* endJoint);

    // Parts of RefreshLine.
    engine::Vec3 LocalPoint(engine::Transform* t) const;
    engine::Vec3 LocalDirection(engine::Vec3 worldDirection) const;
    void MakeNoiseValues(engine::BezierSpline& spline);
    void StartSounds();
    void SetSource(SoundInstance* instance, float volume, float pitch) const;

    bool built_ = false;
};

}  // namespace game
