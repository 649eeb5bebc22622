// The mouse cursor shows what the pointer would do: point at something clickable, hold a
// body, be about to grab one, or nothing special; each in a picture for the normal and one
// for the inverted view. Late in every frame it asks PointerManager and sets the cursor,
// drawn by the system where it can, else by the game on top of its picture.
#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Vector.h"
#include "engine/data/FieldTraits.h"
#include "engine/input/Cursor.h"
#include "engine/render/SpriteRef.h"

namespace engine {
class SpriteRenderer;
}

namespace game {

class CursorManager : public engine::Component {
    ENGINE_CLASS(CursorManager, engine::Component)
public:
    // Sprites ("atlases/cursors#point"); their pivot is their click point, so the game
    // draws a software cursor where the system would.
    engine::SpriteRef cursorPoint;
    engine::SpriteRef cursorDefault;
    engine::SpriteRef cursorPrepareGrab;
    engine::SpriteRef cursorGrab;
    engine::SpriteRef cursorPointInvert;
    engine::SpriteRef cursorDefaultInvert;
    engine::SpriteRef cursorPrepareGrabInvert;
    engine::SpriteRef cursorGrabInvert;
    // The picture now set; null: the system's own cursor.
    engine::SpriteRef cursor;
    // The click point in pixels from the picture's top-left corner.
    engine::Vec2 hotspot;
    engine::CursorMode cursorMode = engine::CursorMode::Auto;

    static void Reflect(engine::Reflector<CursorManager>& r);
    // Nothing when it is the picture already set.
    void SetCursor(const engine::SpriteRef& newCursor);
    // The picture the pointer's state asks for now (null without a mouse).
    engine::SpriteRef WantedCursor() const;

    void LateUpdate() override;
    void OnDisable() override;

private:
    // The game's own drawing of a software cursor, at the mouse.
    void PlaceSoftwareCursor();
    engine::Ref<engine::SpriteRenderer> software_;
};

}  // namespace game

ENGINE_ENUM_NAMES(engine::CursorMode, {engine::CursorMode::Auto, "Auto"},
                  {engine::CursorMode::ForceSoftware, "ForceSoftware"})
