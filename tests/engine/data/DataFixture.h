// A data folder of the test's own, with a few reflected classes to load into it.
#pragma once
#include <string>
#include "engine/core/Component.h"
#include "engine/core/Error.h"
#include "engine/core/Transform.h"
#include "engine/data/Asset.h"
#include "engine/data/Curve.h"
#include "engine/data/DataPaths.h"
#include "engine/data/DesignerEvent.h"
#include "engine/data/FieldTraits.h"
#include "engine/data/Instantiate.h"
#include "engine/data/ProjectSettings.h"
#include "support/EngineTest.h"

enum class Mood { Calm = 0, Cross = 1, Sleepy = 2 };
// Data uses these names, not the numbers: "mood": 7 is refused, and the error lists the names
// given here.
ENGINE_ENUM_NAMES(Mood, {Mood::Calm, "Calm"}, {Mood::Cross, "Cross"}, {Mood::Sleepy, "Sleepy"})

struct Limits {
    ENGINE_STRUCT(Limits)
    float min = -1;
    float max = 1;
    // A struct inside a component is read key by key, and errors join the names with a dot, as in
    // 'limits.max'.
    static void Reflect(engine::Reflector<Limits>& r) {
        r.Field("min", &Limits::min).Field("max", &Limits::max);
    }
};

class Tune : public engine::Asset {
    ENGINE_CLASS(Tune, engine::Asset)
public:
    float volume = 1;
    std::vector<std::string> notes;
    static void Reflect(engine::Reflector<Tune>& r) {
        // Both ends belong to the range. A value outside, such as 1.5, is refused when the asset
        // is loaded and when the data is checked, not clamped.
        r.Field("volume", &Tune::volume, engine::FieldRange::Between(0, 1))
            .Field("notes", &Tune::notes);
    }
};

// A component with a field of every kind data can set.
class Sample : public engine::Component {
    ENGINE_CLASS(Sample, engine::Component)
public:
    // The initial values are what a component has when its data leaves the field out.
    int count = 3;
    float speed = 1.5f;
    bool loud = false;
    std::string label = "none";
    engine::Vec3 offset{};
    engine::Color tint{};
    Mood mood = Mood::Calm;
    Limits limits;
    engine::Ref<engine::Transform> target;
    engine::Ref<Sample> buddy;
    std::vector<engine::Ref<engine::GameObject>> others;
    engine::AssetRef<Tune> tune;
    engine::TemplateRef spawn;
    engine::Curve curve;
    engine::DesignerEvent<> onPoke;
    engine::DesignerEvent<int> onCount;

    // These record calls made through the events. They are not in Reflect, so data cannot set
    // them, and a test that finds them changed knows a method ran. The -1 tells "not called" from
    // SetCount(0).
    int poked = 0;
    int lastArg = -1;
    std::string lastText;
    void Poke() { ++poked; }
    void SetCount(int c) { lastArg = c; }
    void Say(std::string s) { lastText = std::move(s); }

    // The strings are the keys and method names used in data files. A key that isn't listed is an
    // error ("has no field"), and an event can name only methods added with Method. A new member
    // therefore needs its entry here before a test can set it from data.
    static void Reflect(engine::Reflector<Sample>& r) {
        r.Field("count", &Sample::count)
            .Field("speed", &Sample::speed)
            .Field("loud", &Sample::loud)
            .Field("label", &Sample::label)
            .Field("offset", &Sample::offset)
            .Field("tint", &Sample::tint)
            .Field("mood", &Sample::mood)
            .Field("limits", &Sample::limits)
            .Field("target", &Sample::target)
            .Field("buddy", &Sample::buddy)
            .Field("others", &Sample::others)
            .Field("tune", &Sample::tune)
            .Field("spawn", &Sample::spawn)
            .Field("curve", &Sample::curve)
            .Field("onPoke", &Sample::onPoke)
            .Field("onCount", &Sample::onCount)
            .Method("Poke", &Sample::Poke)
            .Method("SetCount", &Sample::SetCount)
            .Method("Say", &Sample::Say);
    }
};

class DataTest : public EngineTest {
protected:
    // The folder member exists by the time this body runs, so its path can be used. The roots have
    // to be set before Reload, because the settings come from project.json in the data folder.
    DataTest() {
        engine::DataPaths::SetRoots({dir.path()});
        engine::ProjectSettings::Reload();
    }
    // Runs before the members are destroyed, so the test's folder is still there during this
    // reload.
    ~DataTest() override { engine::ProjectSettings::Reload(); }
    // The path is relative to the data folder. The text is written as given, so tests can store
    // broken JSON too, and writing the same path again replaces the file.
    void Write(const std::string& path, const std::string& json) { dir.Write(path, json); }
    testsupport::TempDir dir;
};
