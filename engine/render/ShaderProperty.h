// Names of shader parameters ("_Invert", "_MainTex_ST", "_MaskTransformInverse") as small
// integers, so that per-frame code compares numbers instead of strings.
#pragma once
#include <string>
#include <string_view>

namespace engine::ShaderProperty {

// The same name always gives the same id during a run.
int ToId(std::string_view name);
// The name of an id made by ToId; an unknown id gives "".
const std::string& Name(int id);

}  // namespace engine::ShaderProperty
