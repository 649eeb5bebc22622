// The limits every data file is held to. They keep a broken or hostile file from
// exhausting the stack or the memory of the loader, of tools/check and of the running game:
// a file beyond one of them is refused with an error naming the file and where.
#pragma once
#include <cstddef>

namespace engine::DataLimits {

// Arrays and objects inside one another in one JSON file (counted while parsing, before
// any value is built).
inline constexpr int kMaxJsonDepth = 512;
// Scene objects below one another, counted through template instances: deeper hierarchies
// are refused where the object that crosses the limit is declared.
inline constexpr int kMaxObjectDepth = 128;
// Template instances inside templates (a cycle is reported as a chain before this).
inline constexpr int kMaxTemplateDepth = 16;
// Objects one load may build, template instances included: a template fanned out into
// templates would otherwise grow without bound.
inline constexpr std::size_t kMaxObjectsPerLoad = 100000;

}  // namespace engine::DataLimits
