// The puppet bake: every rig description content/puppets/<name>.json cut out of its figure
// in its start pose, each body part drawn in ink onto the atlas page "puppet-<name>", and
// the template <out>/templates/puppets/<name>.json: a root with AnimationTemplateInstance
// and PhysicalPuppet, and below it the parts as nested bodies, each joined to the part it
// hangs from by a hinge with limits, drawn by a sprite whose pivot is its joint. Beside it
// the one-frame template animation <out>/assets/animations/puppets/anim-puppet-<name>.json,
// which shows the whole figure in the start pose and spawns the puppet in its place.
#pragma once
#include <filesystem>
#include <string>
#include <vector>

#include "tools/bake/Bake.h"
#include "tools/bake/FigureSkeleton.h"
#include "tools/bake/PuppetRig.h"

namespace bake {

// Where a part sits in the start pose, animation pixels from the figure's pivot.
struct PartPlace {
    Point joint;  // where it hangs from its parent (the body: the hips)
    Point end;    // the far end of a limb (the hand or foot end), the top of the body or head
};
PartPlace PlaceOfPart(const Skeleton& skeleton, PuppetPart part);

// "anim-puppet-<name>": the template animation that shows the puppet.
std::string PuppetAnimationName(const std::string& puppet);

struct PuppetBakeResult {
    std::vector<std::string> outputs;  // relative to `out`
    std::vector<std::string> warnings;
};
// Bakes one puppet. Throws SourceError.
PuppetBakeResult BakePuppet(const PuppetRig& puppet, const std::filesystem::path& out);

// The puppet bake of `Bake` (stamps in <out>/puppets/<name>.hash).
void BakePuppets(const BakeOptions& options, BakeReport& report);

}  // namespace bake
