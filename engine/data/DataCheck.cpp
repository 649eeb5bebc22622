/*
 * Loads the project settings, then each scene, template and asset file that the data roots list,
 * and gathers the errors into one result. Scenes and templates are built in a check-only context
 * of their own, while assets go through the shared cache. The settings come first and their
 * failure does not stop the rest.
 */
#include "engine/data/DataCheck.h"

#include "engine/core/GameObject.h"
#include "engine/data/Asset.h"
#include "engine/data/DataPaths.h"
#include "engine/data/ObjectBuilder.h"
#include "engine/data/ProjectSettings.h"
#include "engine/data/SceneManager.h"

namespace engine {
namespace {

void Collect(DataCheckResult& out, const LoadContext& ctx) {
    out.errors.insert(out.errors.end(), ctx.errors().begin(), ctx.errors().end());
}

void CheckScene(const std::string& path, DataCheckResult& out) {
    LoadContext ctx(path);
    ctx.checkOnly = true;
    try {
        Json j = DataPaths::ReadJson(path);
        // The built objects are held until the end of the block, so they still exist when the
        // deferred work runs.
        auto roots = ObjectBuilder::BuildScene(j, ctx);
        ctx.RunDeferred();
    } catch (const std::exception& e) {
        ctx.Error(e.what());
    }
    // Outside the try block, so errors recorded before an exception are kept along with the
    // exception's own message.
    Collect(out, ctx);
}

void CheckTemplate(const std::string& path, DataCheckResult& out) {
    LoadContext ctx(path);
    ctx.checkOnly = true;
    auto root = ObjectBuilder::BuildTemplate(path, ctx);
    ctx.RunDeferred();
    Collect(out, ctx);
}

void CheckAsset(const std::string& path, DataCheckResult& out) {
    try {
        // Expecting the base class Asset accepts any asset class. Load throws, so a file adds one
        // entry here, and an asset that an earlier scene already loaded comes from the cache.
        AssetCache::current().Load(path, TypeOf<Asset>());
    } catch (const std::exception& e) {
        out.errors.push_back(e.what());
    }
}

}  // namespace

DataCheckResult CheckAllData() {
    DataCheckResult out;
    try {
        ProjectSettings::Reload();
        const auto& settings = ProjectSettings::Get();
        // Counted only once the settings have loaded; the other files are counted before their
        // check, whether they pass or not.
        ++out.filesChecked;
        if (!settings.firstScene.empty() &&
            !DataPaths::Exists(SceneManager::ScenePath(settings.firstScene)))
            out.errors.push_back("project.json: \"firstScene\" names the scene '" + settings.firstScene +
                                 "', but there is no " + SceneManager::ScenePath(settings.firstScene));
    } catch (const std::exception& e) {
        out.errors.push_back(e.what());
    }
    for (auto& p : DataPaths::List("scenes", ".json")) {
        ++out.filesChecked;
        CheckScene(p, out);
    }
    for (auto& p : DataPaths::List("templates", ".json")) {
        ++out.filesChecked;
        CheckTemplate(p, out);
    }
    for (auto& p : DataPaths::List("assets", ".json")) {
        ++out.filesChecked;
        CheckAsset(p, out);
    }
    return out;
}

}  // namespace engine
