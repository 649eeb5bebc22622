// The 25 semitones from A1 to A3 that a sound scale maps to definitions ("x" marks a sharp,
// "b" a flat).
#pragma once
#include "engine/data/FieldTraits.h"

namespace game {

// Values count semitones up from A1 = 0, so an octave is 12 steps: A2 is 12 and A3 is 24. An entry
// inserted in the middle shifts the number of each one after it.
enum class TonePitch {
    A1 = 0,
    Bb1,
    B1,
    C2,
    Cx2,
    D2,
    Dx2,
    E2,
    F2,
    Fx2,
    G2,
    Gx2,
    A2,
    Bb2,
    B2,
    C3,
    Cx3,
    D3,
    Dx3,
    E3,
    F3,
    Fx3,
    G3,
    Gx3,
    A3,
};

}  // namespace game

// Pairs each enumerator with a string of the same spelling. The list is written by hand, so a
// pitch added to the enum needs its own pair here.
ENGINE_ENUM_NAMES(
    game::TonePitch, {game::TonePitch::A1, "A1"}, {game::TonePitch::Bb1, "Bb1"},
    {game::TonePitch::B1, "B1"}, {game::TonePitch::C2, "C2"}, {game::TonePitch::Cx2, "Cx2"},
    {game::TonePitch::D2, "D2"}, {game::TonePitch::Dx2, "Dx2"}, {game::TonePitch::E2, "E2"},
    {game::TonePitch::F2, "F2"}, {game::TonePitch::Fx2, "Fx2"}, {game::TonePitch::G2, "G2"},
    {game::TonePitch::Gx2, "Gx2"}, {game::TonePitch::A2, "A2"}, {game::TonePitch::Bb2, "Bb2"},
    {game::TonePitch::B2, "B2"}, {game::TonePitch::C3, "C3"}, {game::TonePitch::Cx3, "Cx3"},
    {game::TonePitch::D3, "D3"}, {game::TonePitch::Dx3, "Dx3"}, {game::TonePitch::E3, "E3"},
    {game::TonePitch::F3, "F3"}, {game::TonePitch::Fx3, "Fx3"}, {game::TonePitch::G3, "G3"},
    {game::TonePitch::Gx3, "Gx3"}, {game::TonePitch::A3, "A3"})
