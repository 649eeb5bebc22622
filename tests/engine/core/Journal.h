// Test components that write every lifecycle call into a shared journal, so a test can
// compare the order of calls with what the object model promises.
#pragma once
#include <string>
#include <vector>
#include "engine/core/Component.h"
#include "engine/core/Transform.h"
#include "engine/data/FieldTraits.h"

struct Journal {
    static std::vector<std::string>& lines() {
        static std::vector<std::string> l;
        return l;
    }
    static void Clear() { lines().clear(); }
    static void Write(const std::string& s) { lines().push_back(s); }
    // Lines that start with a prefix ("A." → every call of the component named A).
    static std::vector<std::string> Only(const std::string& prefix) {
        std::vector<std::string> out;
        for (auto& l : lines())
            if (l.rfind(prefix, 0) == 0) out.push_back(l);
        return out;
    }
};

class Recorder : public engine::Component {
    ENGINE_CLASS(Recorder, engine::Component)
public:
    std::string label = "R";
    std::function<void(Recorder&)> onUpdate;

    static void Reflect(engine::Reflector<Recorder>& r) { r.Field("label", &Recorder::label); }

    void Awake() override { Log("Awake"); }
    void OnEnable() override { Log("OnEnable"); }
    void Start() override { Log("Start"); }
    void Update() override {
        Log("Update");
        if (onUpdate) onUpdate(*this);
    }
    void LateUpdate() override { Log("LateUpdate"); }
    void FixedUpdate() override { Log("FixedUpdate"); }
    void OnDisable() override { Log("OnDisable"); }
    void OnDestroy() override { Log("OnDestroy"); }

private:
    void Log(const char* what) { Journal::Write(label + "." + what); }
};
