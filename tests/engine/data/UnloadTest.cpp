// Unloading a scene runs every exit while the whole dying scene can still be read.
#include <gtest/gtest.h>
#include "DataFixture.h"
#include "engine/core/Find.h"
#include "engine/data/SceneManager.h"

using namespace engine;

namespace {

// Stands for a state machine whose exit work reads another object of its scene.
class ExitReader : public Component {
    ENGINE_CLASS(ExitReader, Component)
public:
    Ref<Sample> camera;
    static std::string seen;
    static void Reflect(Reflector<ExitReader>& r) { r.Field("camera", &ExitReader::camera); }
    void OnDestroy() override { seen = camera ? camera->label : "(gone)"; }
};
std::string ExitReader::seen;
ENGINE_REGISTER(ExitReader)

TEST_F(DataTest, UnloadingASceneKeepsItsObjectsReadableUntilEveryExitHasRun) {
    // The camera comes first, so it is torn down first if exits and freeing interleave.
    Write("scenes/story.json", R"({"objects": [
      {"name": "Camera", "components": [{"id": 1, "class": "Sample", "fields": {"label": "main camera"}}]},
      {"name": "Machine", "components": [{"class": "ExitReader", "fields": {"camera": {"ref": 1}}}]}
    ]})");
    SceneManager::LoadScene("story", LoadSceneMode::Additive);
    Ref<GameObject> machine = FindRootObject("Machine");
    ExitReader::seen.clear();
    SceneManager::UnloadScene("story");
    EXPECT_EQ(ExitReader::seen, "main camera");
    EXPECT_FALSE(machine);
    EXPECT_FALSE(SceneManager::IsSceneLoaded("story"));
}

TEST_F(DataTest, UnloadingAnUnknownSceneIsAnError) {
    EXPECT_THROW(SceneManager::UnloadScene("nowhere"), Error);
}

}  // namespace
