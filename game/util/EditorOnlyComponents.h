// Markers that draw helpers in an editor only (spring lines, collider outlines, gizmos,
// the screen size) or keep an object out of builds there. The game has no editor, so they
// do nothing; they exist so that scene data may name them.
#pragma once
#include "engine/core/Component.h"

namespace game {

class DisplaySpring : public engine::Component {
    ENGINE_CLASS(DisplaySpring, engine::Component)
};

class DrawBoxCollider : public engine::Component {
    ENGINE_CLASS(DrawBoxCollider, engine::Component)
};

class DrawCircleCollider : public engine::Component {
    ENGINE_CLASS(DrawCircleCollider, engine::Component)
};

class DrawGizmo : public engine::Component {
    ENGINE_CLASS(DrawGizmo, engine::Component)
};

class ShowScreenSize : public engine::Component {
    ENGINE_CLASS(ShowScreenSize, engine::Component)
};

class ExcludeInBuild : public engine::Component {
    ENGINE_CLASS(ExcludeInBuild, engine::Component)
};

}  // namespace game
