// Files beyond the data limits (nesting, number range, object count) are refused with an
// error naming the file and where, by the loader and by tools/check alike, without running
// out of stack.
#include <gmock/gmock.h>
#include "DataFixture.h"
#include "engine/core/Find.h"
#include "engine/data/DataCheck.h"
#include "engine/data/DataLimits.h"
#include "engine/data/SceneManager.h"

using namespace engine;
using ::testing::AllOf;
using ::testing::HasSubstr;
using ::testing::Not;

namespace {

// Returns the loader's message, or "(no error)" when the scene loads, so that success and failure
// can both be compared as text.
std::string LimitLoadError(const std::string& name) {
    try {
        SceneManager::LoadScene(name);
    } catch (const Error& e) {
        return e.what();
    }
    return "(no error)";
}

// Checks the whole data folder, not one scene, and puts each error on its own line. The result may
// hold errors from other files of the test, so callers look for a part of it.
std::string CheckErrors() {
    std::string all;
    for (auto& e : CheckAllData().errors) all += e + "\n";
    return all;
}

// `levels` objects, each the only child of the one before: {"name": "L", "children": [...]}.
std::string NestedObjects(int levels) {
    // One level gives {"name": "L", "children": []}. Every level opens an object and a list, so
    // the JSON nests twice as deep as the objects do.
    std::string s;
    for (int i = 0; i < levels; ++i) s += R"({"name": "L", "children": [)";
    for (int i = 0; i < levels; ++i) s += "]}";
    return s;
}

TEST_F(DataTest, DeepNestingIsADataErrorNamingTheFileNotAStackOverflow) {
    // Children 8,000 deep, and a wrong-typed field nested 100,000 deep.
    Write("scenes/children.json", R"({"objects": [)" + NestedObjects(8000) + "]}");
    // The value of "count" is a list within a list, 100,000 times. The depth must be refused
    // before anyone looks at whether the field wanted a whole number.
    Write("scenes/field.json",
          R"({"objects": [{"name": "A", "components": [{"class": "Sample", "fields": {"count": )" +
              std::string(100000, '[') + std::string(100000, ']') + "}}]}]}");
    std::string children = LimitLoadError("children");
    EXPECT_THAT(children, HasSubstr("scenes/children.json:1:"));
    EXPECT_THAT(children, HasSubstr("nest deeper than 512 levels"));
    EXPECT_THAT(LimitLoadError("field"),
                AllOf(HasSubstr("scenes/field.json:1:"), HasSubstr("nest deeper than 512")));
    // Both files must appear in one run: the first refusal may not end the check.
    std::string check = CheckErrors();
    EXPECT_THAT(check, HasSubstr("scenes/children.json:1:"));
    EXPECT_THAT(check, HasSubstr("scenes/field.json:1:"));
}

TEST_F(DataTest, ObjectsNestAtMostTheLimitEvenThroughTemplates) {
    // At the limit of 128 objects the JSON is only some 260 levels deep, well under 512. These
    // files therefore parse, and it is the object limit that refuses them.
    const int limit = DataLimits::kMaxObjectDepth;
    Write("scenes/fits.json", R"({"objects": [)" + NestedObjects(limit) + "]}");
    Write("scenes/deep.json", R"({"objects": [)" + NestedObjects(limit + 1) + "]}");
    // Exactly the limit is allowed; one object more is not.
    EXPECT_EQ(LimitLoadError("fits"), "(no error)");
    std::string deep = LimitLoadError("deep");
    EXPECT_THAT(deep, HasSubstr("scenes/deep.json: object 'L/L/L/"));
    EXPECT_THAT(deep, HasSubstr("objects nest deeper than 128 levels"));
    // Two separate hierarchies are too deep here, yet a single message is expected. A line break
    // would mean a second error.
    Write("scenes/twice.json", R"({"objects": [)" + NestedObjects(limit + 1) + ", " +
                                   NestedObjects(limit + 5) + "]}");
    EXPECT_THAT(LimitLoadError("twice"), Not(HasSubstr("\n"))) << "reported once per load";
    // Half the limit in a template, placed at the bottom of a hierarchy half the limit deep:
    // the template's root still fits, its deepest object does not.
    Write("templates/half.json", R"({"root": )" + NestedObjects(limit / 2 + 1) + "}");
    std::string scene;
    for (int i = 0; i < limit / 2; ++i) scene += R"({"name": "S", "children": [)";
    scene += R"({"template": "templates/half.json"})";
    for (int i = 0; i < limit / 2; ++i) scene += "]}";
    Write("scenes/through.json", R"({"objects": [)" + scene + "]}");
    // The error names the template file, and the path starts at the template's own root, not at
    // the scene's objects.
    EXPECT_THAT(LimitLoadError("through"), AllOf(HasSubstr("templates/half.json: object 'L/L/"),
                                            HasSubstr("nest deeper than 128")));
}

// These numbers are too large even for a double, whose maximum is about 1.8e308, so they fail
// while the text is parsed and the error has a position instead of an object and field. Lines and
// columns count from 1, and the column is that of the number's first character, a minus sign
// included. The number is quoted as written: 1E+309 keeps its capital E.
TEST_F(DataTest, NumbersBeyondRangeAreParseErrorsWithLineAndColumn) {
    struct Case {
        const char* text;
        const char* expected;
    } cases[] = {
        {"{\"objects\": [\n  {\"name\": \"A\", \"position\": [1, 1e400]}]}",
         "scenes/n.json:2:33: the number 1e400 is beyond"},
        {"{\"objects\": [{\"name\": \"A\", \"rotation\": -2.5e999}]}",
         "scenes/n.json:1:40: the number -2.5e999 is beyond"},
        {"{\"objects\": [],\n\n \"x\": 1E+309}", "scenes/n.json:3:7: the number 1E+309"},
    };
    for (auto& c : cases) {
        Write("scenes/n.json", c.text);
        EXPECT_THAT(LimitLoadError("n"), HasSubstr(c.expected)) << c.text;
        EXPECT_THAT(CheckErrors(), HasSubstr(c.expected)) << c.text;
    }
}

// Everything here parses; the refusal comes from the field. 3.5e38 fits a double but not a float,
// whose maximum is about 3.4e38. Where a field has a range, that range is named; "speed" has none,
// so the float's own limit is. Likewise 3000000000 is a whole number, but above the int maximum of
// 2147483647.
TEST_F(DataTest, ValuesBeyondTheirTypeOrTheirFieldsRangeAreRefusedByLoadAndCheckAlike) {
    struct Case {
        const char* object;
        const char* expected;
    } cases[] = {
        {R"({"name": "A", "position": [3.5e38, 0]})",
         "scenes/r.json: object 'A', field 'position': 3.5e+38 is out of range (each number must "
         "be from -100000 to 100000)"},
        {R"({"name": "A", "scale": [1, -3.5e38]})",
         "object 'A', field 'scale': -3.5e+38 is out of range"},
        {R"({"name": "A", "rotation": 1e30})",
         "object 'A', field 'rotation': 1e+30 is out of range"},
        {R"({"name": "A", "components": [{"class": "Rigidbody2D", "fields": {"drag": -1}}]})",
         "object 'A', component 'Rigidbody2D', field 'drag': -1 is out of range (must be between 0 "
         "and 1000000)"},
        {R"({"name": "A", "components": [{"class": "Rigidbody2D", "fields": {"velocity": [0, 3.5e38]}}]})",
         "component 'Rigidbody2D', field 'velocity': 3.5e+38 is out of range"},
        {R"({"name": "A", "components": [{"class": "PolygonCollider2D", "fields": {"points": [[0, 0], [1, 0], [0, 1e9]]}}]})",
         "component 'PolygonCollider2D', field 'points': 1000000000.0 is out of range"},
        {R"({"name": "A", "components": [{"class": "HingeJoint2D", "fields": {"motor": {"maxMotorTorque": -5}}}]})",
         "field 'motor.maxMotorTorque': -5 is out of range (must be at least 0)"},
        {R"({"name": "A", "components": [{"class": "Sample", "fields": {"speed": 3.5e38}}]})",
         "field 'speed': expected a number within the range of a float"},
        {R"({"name": "A", "components": [{"class": "Sample", "fields": {"count": 3000000000}}]})",
         "field 'count': expected a whole number, got 3000000000"},
        {R"({"name": "A", "components": [{"class": "Sample", "fields": {"mood": 7}}]})",
         "field 'mood': expected one of \"Calm\" \"Cross\" \"Sleepy\", got 7"},
        {R"({"name": "A", "components": [{"class": "SpriteRenderer", "fields": {"sortingLayerName": "Frontt"}}]})",
         "component 'SpriteRenderer', field 'sortingLayerName': sorting layer \"Frontt\" is not "
         "listed in project.json (Default, Front)"},
    };
    // Settings are kept once read, so the file must be written before Reload. Otherwise the
    // sorting layer case would be judged by a list without "Front".
    Write("project.json", R"({"sortingLayers": ["Default", "Front"]})");
    ProjectSettings::Reload();
    for (auto& c : cases) {
        Write("scenes/r.json", std::string(R"({"objects": [)") + c.object + "]}");
        std::string loaded = LimitLoadError("r");
        EXPECT_THAT(loaded, HasSubstr(c.expected)) << c.object;
        // The loader's full message is the expected text here, so both must word the error
        // identically. A case that loaded would fail as well, because check does not print "(no
        // error)".
        EXPECT_THAT(CheckErrors(), HasSubstr(loaded)) << "check reports what the loader refuses";
    }
    // Values on the edges: -100000 for a position, 0 for drag, 1e6 for mass. A negative or zero
    // scale is valid too.
    Write("scenes/r.json", R"({"objects": [{"name": "A", "position": [-100000, 5], "scale": [-1, 0],
      "components": [{"class": "Rigidbody2D", "fields": {"drag": 0, "mass": 1e6}},
                     {"class": "SpriteRenderer", "fields": {"sortingLayerName": "Front"}}]}]})");
    EXPECT_EQ(LimitLoadError("r"), "(no error)") << "the limits themselves are allowed";
}

TEST_F(DataTest, OverridesAndAssetsAreHeldToTheSameRanges) {
    Write("templates/body.json",
          R"({"root": {"name": "Body", "components": [{"class": "Rigidbody2D"}]}})");
    // The template is valid by itself; only the override is out of range. So the error names the
    // scene file that contains the override, together with the object name 'Body' that comes from
    // the template.
    Write("scenes/o.json", R"({"objects": [{"template": "templates/body.json",
      "overrides": [{"class": "Rigidbody2D", "fields": {"angularDrag": -0.5}}]}]})");
    EXPECT_THAT(LimitLoadError("o"), HasSubstr("scenes/o.json: object 'Body', component 'Rigidbody2D', "
                                          "field 'angularDrag': -0.5 is out of range"));
    // No scene refers to this asset, so only a check of all files can find it. Loading it directly
    // must fail on the same value.
    Write("assets/loud.json", R"({"class": "Tune", "fields": {"volume": 1.5}})");
    EXPECT_THAT(CheckErrors(), HasSubstr("assets/loud.json, component 'Tune', field 'volume': 1.5 "
                                         "is out of range (must be between 0 and 1)"));
    EXPECT_THROW(AssetCache::current().Load<Tune>("assets/loud.json"), Error);
}

TEST_F(DataTest, TemplateErrorsNameTheObjectThatRefersToThem) {
    // An instance without a name of its own appears in the path as '(instance of "...")', so it
    // can still be located. For a cycle the error is placed where the loop closes: a contains b,
    // and the instance of a inside b is the one reported, with the whole chain.
    struct Case {
        const char* objects;
        const char* expected;
    } cases[] = {
        {R"({"name": "Room", "children": [{"name": "Lamp", "template": "templates/none.json"}]})",
         "scenes/t.json: object 'Room/Lamp': template \"templates/none.json\": missing data file "
         "'templates/none.json'"},
        {R"({"template": "templates/none.json"})",
         "scenes/t.json: object '(instance of \"templates/none.json\")': template"},
        {R"({"name": "Start", "template": "templates/a.json"})",
         "templates/b.json: object 'B/(instance of \"templates/a.json\")': templates contain "
         "themselves: templates/a.json -> templates/b.json -> templates/a.json"},
        {R"({"name": "Root", "colour": 1})",
         "scenes/t.json: object 'Root': unknown key \"colour\" in an object"},
    };
    // These two templates contain each other. Only the "Start" case refers to them, and a load
    // reads just the files it reaches, so the other cases are not affected by the cycle.
    Write("templates/a.json",
          R"({"root": {"name": "A", "children": [{"template": "templates/b.json"}]}})");
    Write("templates/b.json",
          R"({"root": {"name": "B", "children": [{"template": "templates/a.json"}]}})");
    for (auto& c : cases) {
        Write("scenes/t.json", std::string(R"({"objects": [)") + c.objects + "]}");
        EXPECT_THAT(LimitLoadError("t"), HasSubstr(c.expected)) << c.objects;
    }
    // The correct "objects" key is there as well, so the file would load if unknown keys were
    // ignored. A misspelt key has to be an error, or its content would vanish without notice.
    Write("scenes/t.json", R"({"objects": [], "objcts": []})");
    EXPECT_THAT(LimitLoadError("t"), HasSubstr("scenes/t.json: unknown key \"objcts\" in a scene file"));
    Write("templates/extra.json", R"({"root": {"name": "E"}, "rooot": {}})");
    // No scene uses this template, so the check is asked instead of the loader. Its output also
    // holds errors for the cyclic templates above, hence the search for a part.
    EXPECT_THAT(CheckErrors(),
                HasSubstr("templates/extra.json: unknown key \"rooot\" in a template file"));
}

TEST_F(DataTest, ATemplateFanOutBeyondTheObjectLimitIsRefusedOnce) {
    // Ten instances of ten instances ... six levels deep would be a million objects.
    for (int level = 0; level < 6; ++level) {
        // Each of t0 to t5 holds ten instances of the next template, so the total is 1 + 10 + 100
        // and so on up to 1,000,000, or 1,111,111 objects. The files stay tiny and the depth is
        // only 7, so neither nesting limit is reached and the object count alone must stop the
        // load.
        std::string children;
        for (int i = 0; i < 10; ++i)
            children += std::string(i ? ", " : "") + R"({"template": "templates/t)" +
                        std::to_string(level + 1) + R"(.json"})";
        Write("templates/t" + std::to_string(level) + ".json",
              R"({"root": {"name": "T", "children": [)" + children + "]}}");
    }
    // Ends the chain: t6 contains no further template, so this is a fan-out and not a cycle.
    Write("templates/t6.json", R"({"root": {"name": "Leaf"}})");
    Write("scenes/fan.json", R"({"objects": [{"template": "templates/t0.json"}]})");
    std::string error = LimitLoadError("fan");
    EXPECT_THAT(error, HasSubstr("the load would build more than 100000 objects"));
    EXPECT_THAT(error, Not(HasSubstr("\n"))) << "one error, not one per refused object";
    // Although the limit is met only after many objects have been counted, none of them may remain
    // in the scene.
    EXPECT_EQ(FindRootObject("T"), nullptr);
}

}  // namespace
