// How data names the nine anchors of text and of layout groups' child alignment.
#pragma once
#include "engine/data/FieldTraits.h"
#include "engine/ui/text/TextGenerator.h"

// Pairs each TextAnchor value with the string that stands for it in data, which lets a field such
// as a label's alignment be given by name. The strings belong to the data format: rename one and
// data that uses it no longer matches.
ENGINE_ENUM_NAMES(engine::ui::TextAnchor, {engine::ui::TextAnchor::UpperLeft, "UpperLeft"},
                  {engine::ui::TextAnchor::UpperCenter, "UpperCenter"},
                  {engine::ui::TextAnchor::UpperRight, "UpperRight"},
                  {engine::ui::TextAnchor::MiddleLeft, "MiddleLeft"},
                  {engine::ui::TextAnchor::MiddleCenter, "MiddleCenter"},
                  {engine::ui::TextAnchor::MiddleRight, "MiddleRight"},
                  {engine::ui::TextAnchor::LowerLeft, "LowerLeft"},
                  {engine::ui::TextAnchor::LowerCenter, "LowerCenter"},
                  {engine::ui::TextAnchor::LowerRight, "LowerRight"})
