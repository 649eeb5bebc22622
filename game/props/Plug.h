// A physical connector on a rigid body: the end of a cable, a wall socket, a knob. Plugs
// connect to plugs of the other type and direction (a socket is simply such a plug). Each
// plug keeps looking for the nearest plug it could connect to; a free one is pulled in by a
// short magnet and snaps in when close, a held one turns toward it and plugs in when let go
// close by. A plugged pair is held rigidly by a slider joint with zero travel.
#pragma once
#include <limits>
#include <vector>
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/data/Asset.h"
#include "engine/data/DesignerEvent.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/physics/SliderJoint2D.h"
#include "game/audio/SoundDefinition.h"
#include "game/input/IGrabHandler.h"
#include "game/input/PhysicsGrabObject.h"

namespace game {

enum class PlugType { Male = 0, Female = 1 };
enum class PlugDirection { Front = 0, Back = 1 };

class Plug : public engine::Component, public IGrabHandler {
    ENGINE_CLASS(Plug, engine::Component)
public:
    // Sockets closer than this (in the partner socket's local units) count as close.
    static constexpr float kCloseDistance = 0.1f;
    // How much of the remaining angle a held plug turns per physics step at full strength.
    static constexpr float kTurnRate = 0.1f;
    // How far behind a partner socket (along its axis) a held plug counts as behind it.
    static constexpr float kBehindDistance = 0.1f;

    // The touches holding the plug.
    std::vector<engine::Ref<PhysicsGrabObject>> grabObjects;
    // The plug ends up plugged, or unplugged, with nobody holding it.
    engine::DesignerEvent<> OnReleasePlugged;
    engine::DesignerEvent<> OnReleaseUnplugged;
    // The plug becomes close to a partner or plugged, and stops being either.
    engine::DesignerEvent<> OnPlug;
    engine::DesignerEvent<> OnUnplug;
    // Every live plug, in order of creation.
    static inline std::vector<engine::Ref<Plug>> plugs;
    // Below this distance a held plug starts turning toward the partner; below the align
    // distance it turns firmly and lines up with the partner's axis.
    float rotationInfluencePointStartDist = 8;
    float rotationInfluenceAlignStartDist = 2.5f;
    // The magnet: zones of this size, the strength of the inner one and of the outer ones.
    float magnetStartDist = 0.2f;
    float magneticForce2 = 10000;
    float magneticForce1 = -10000;
    bool rotateBehindOtherPlug = true;
    // Game time of the last unplug, and how long after it plugging in is refused.
    float lastUnplugTime = -std::numeric_limits<float>::max();
    float minUnplugTime = 0.1f;
    // While this plug's body is kinematic, no other plug can plug into it.
    bool hideIfKinematic = true;
    bool rotateTowardsSocket = true;
    // On plugging in, the bodies are moved to meet (both plugs must ask for it).
    bool alignWhenPlugged = true;
    bool grabbed = false;
    PlugType type = PlugType::Male;
    PlugDirection direction = PlugDirection::Back;
    // The contact point of the plug; its right axis is the plug's axis. Its own transform
    // when left empty.
    engine::Ref<engine::Transform> socketTransform;
    // A plugged locked plug cannot be unplugged; a held free one plugs in while still held.
    bool lockPlugged = false;
    // The joint holding the pair, on the plug that made the connection.
    engine::Ref<engine::SliderJoint2D> fixJoint;
    // The partner while plugged; partners point to each other.
    engine::Ref<Plug> plugged;
    // The partner at the moment the plug was grabbed.
    engine::Ref<Plug> beforeGrabPlugged;
    // Refreshed each physics step: close to closestPluggable, and the partner if plugged,
    // else the nearest plug it could plug into.
    bool isClose = false;
    bool lastIsCloseOrPlugged = false;
    engine::Ref<Plug> closestPluggable;
    engine::AssetRef<SoundDefinition> plugSound;
    engine::AssetRef<SoundDefinition> unplugSound;
    engine::AssetRef<SoundDefinition> grabSound;
    engine::AssetRef<SoundDefinition> releaseSound;
    bool started = false;

    bool isPluggedOrFixed() const { return plugged.get() != nullptr || isClose; }

    bool CanPlugInto(const Plug* other) const;
    Plug* FindClosestSocket() const;
    bool IsCloseTo(const Plug* plug) const;
    // Connects the pair. False when refused because this plug was unplugged less than
    // minUnplugTime ago; throws engine::Error when either is plugged already ("<name> is
    // already plugged") or the other cannot take this plug ("cant plug into: <name>").
    bool PlugIn(Plug* other);
    void Unplug(bool ignoreLock);
    // Unplugs and pushes the plug out along its axis.
    void UnplugWithImpulse(float impulse);
    void SetKinematic(bool isKinematic);

    // The magnet's pull toward the partner (toward it when positive) at a socket distance.
    float MagnetStrength(float dist) const;
    // The body the plug sits on; null (and one error naming the object) without one.
    engine::Rigidbody2D* body();

    void OnGrabObject(PhysicsGrabObject* grabber) override;
    void OnReleaseObject(PhysicsGrabObject* grabber) override;

    static void Reflect(engine::Reflector<Plug>& r);
    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void FixedUpdate() override;
    void OnDestroy() override;

private:
    void CreateJoint();
    void RemoveJoint();
    void Meet(Plug* other);
    void Turn(Plug* partner, float dist);
    void ApplyMagnet(Plug* partner, float dist);
    void UpdateSound();
    void PlaySound(const engine::AssetRef<SoundDefinition>& sound);
    // Bad data that keeps a plug from ever working, reported once with the object's name.
    void CheckSetup();

    // The contact point: socketTransform, or the plug's own transform when that is gone.
    engine::Transform* socket() const;

    engine::Ref<engine::Rigidbody2D> body_;
    bool reportedNoBody_ = false;
    // This plug made the connection, so the joint is its own to make again on activation.
    bool ownsJoint_ = false;
};

}  // namespace game

ENGINE_ENUM_NAMES(game::PlugType, {game::PlugType::Male, "Male"},
                  {game::PlugType::Female, "Female"})
ENGINE_ENUM_NAMES(game::PlugDirection, {game::PlugDirection::Front, "Front"},
                  {game::PlugDirection::Back, "Back"})
