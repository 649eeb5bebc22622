/*
 * Gives drawable components their shared behaviour: joining the render system's list while
 * enabled, and turning a sorting layer name into an index. Enabling creates the render system if
 * there is none, while disabling and destruction only look for an existing one. The resolved layer
 * is cached in mutable fields, so const callers can refresh it.
 */
#include "engine/render/Renderer.h"

#include "engine/core/Log.h"
#include "engine/data/FieldTraits.h"
#include "engine/data/ProjectSettings.h"
#include "engine/render/RenderSystem.h"

namespace engine {

void Renderer::Reflect(Reflector<Renderer>& r) {
    r.Field("sortingLayerName", &Renderer::sortingLayerName, KnownSortingLayer())
        .Field("sortingOrder", &Renderer::sortingOrder)
        .Field("material", &Renderer::material);
}

int Renderer::sortingLayerIndex() const {
    const ProjectSettings& settings = ProjectSettings::Get();
    // A failed lookup is cached too, so an unknown name logs once until the name or the settings
    // object changes.
    if (layerSettings_ == &settings && layerName_ == sortingLayerName) return layerIndex_;
    layerSettings_ = &settings;
    layerName_ = sortingLayerName;
    layerIndex_ = settings.SortingLayerIndex(sortingLayerName);
    if (layerIndex_ < 0) {
        std::string known;
        for (const std::string& n : settings.sortingLayers)
            known += (known.empty() ? "" : ", ") + n;
        Log::Error(DebugName() + ": sorting layer '" + sortingLayerName +
                   "' is not one of the project's sorting layers (" + known +
                   "); drawn in 'Default'");
        // When 'Default' is not listed either, its negative result is raised to index 0.
        layerIndex_ = std::max(0, settings.SortingLayerIndex("Default"));
    }
    return layerIndex_;
}

Rect Renderer::bounds() const {
    // Each call builds the whole geometry into a throwaway list just to read its rectangle.
    std::vector<Vertex> scratch;
    return BuildGeometry(scratch).worldBounds;
}

uint32_t Renderer::elementCount(const RendererGeometry& g, uint32_t vertexCount) const {
    return g.topology == Topology::Strip ? vertexCount / 2 : vertexCount / 4;
}

Renderer::~Renderer() {
    // Normally gone at OnDisable already; this covers a renderer freed without one.
    if (registryIndex_ >= 0)
        if (RenderSystem* rs = RenderSystem::find()) rs->Remove(this);
}

void Renderer::OnEnable() {
    RenderSystem::current().Add(this);
}

void Renderer::OnDisable() {
    if (RenderSystem* rs = RenderSystem::find()) rs->Remove(this);
}

}  // namespace engine
