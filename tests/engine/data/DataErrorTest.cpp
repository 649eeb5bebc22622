// Broken data fails loudly and precisely: file, object, component, field, what was expected.
#include <gmock/gmock.h>
#include "DataFixture.h"
#include "engine/core/Find.h"
#include "engine/data/SceneManager.h"

using namespace engine;
using ::testing::HasSubstr;

namespace {

// Turns the outcome of a load into text. A load that unexpectedly succeeds yields "(no error)", so
// the matcher fails and shows that instead of an escaping exception. The name is given without
// folder or ending: "bad" loads scenes/bad.json.
std::string LoadError(const std::string& name) {
    try {
        SceneManager::LoadScene(name);
    } catch (const Error& e) {
        return e.what();
    }
    return "(no error)";
}

TEST_F(DataTest, FieldErrorsNameFileObjectComponentFieldAndExpectation) {
    // Each entry is the whole component list of one object and a part of the message it must
    // cause. The first spells out the full form; the rest pin only what differs, such as
    // 'limits.max' for a nested struct or 'others[1]' for the second list element, the first being
    // valid.
    struct Case {
        const char* components;
        const char* expected;
    } cases[] = {
        {R"([{"class": "Sample", "fields": {"count": "many"}}])",
         "scenes/bad.json: object 'Root/Kid', component 'Sample', field 'count': expected a whole number, got \"many\""},
        {R"([{"class": "Sample", "fields": {"limits": {"max": true}}}])", "field 'limits.max': expected a number, got true"},
        {R"([{"class": "Sample", "fields": {"others": [{"ref": 1}, 5]}}])", "field 'others[1]': expected a reference to GameObject"},
        {R"([{"class": "Sample", "fields": {"mood": "Happy"}}])", "expected one of \"Calm\" \"Cross\" \"Sleepy\""},
        {R"([{"class": "Sample", "fields": {"speeed": 1}}])", "Sample has no field 'speeed'"},
        {R"([{"class": "Sampel"}])", "unknown component class 'Sampel'"},
        {R"([{"class": "Sample", "fields": {"target": {"ref": 99}}}])", "field 'target': no object or component has id 99"},
        {R"([{"class": "Sample", "fields": {"buddy": {"ref": 1}}}])", "expected a reference to Sample, but object 'Root' is none"},
        {R"([{"class": "Sample", "fields": {"tune": "assets/missing.json"}}])", "field 'tune': missing data file 'assets/missing.json'"},
        {R"([{"class": "Sample", "fields": {"onPoke": [{"target": {"ref": 1}, "method": "Jump"}]}}])", "has no data-callable method 'Jump'"},
        {R"([{"class": "Sample", "fields": {"onPoke": [{"target": {"ref": 2}, "method": "SetCount", "arg": "x"}]}}])", "method 'SetCount' takes a whole number, got \"x\""},
        {R"([{"class": "Sample", "fields": {"spawn": "templates/none.json"}}])", "no template file 'templates/none.json'"},
    };
    for (auto& c : cases) {
        // Id 1 is the object Root and id 2 a Sample component on the first Kid; the case's
        // components go on the second Kid. So a "buddy" reference to 1 finds an object without a
        // Sample, a reference to 2 finds a component that has SetCount, and 99 finds nothing.
        Write("scenes/bad.json", std::string(R"({"objects": [{"id": 1, "name": "Root", "children": [{"name": "Kid", "components": [{"id": 2, "class": "Sample"}]}, {"name": "Kid", "components": )") +
                                     c.components + "}]}]}");
        EXPECT_THAT(LoadError("bad"), HasSubstr(c.expected)) << c.components;
    }
}

TEST_F(DataTest, EveryErrorOfAFileIsReportedAndNothingOfItIsLoaded) {
    // Three mistakes in two objects: a fraction for a whole number, a number for a bool and a
    // string for "active". All must be in the one message, so reading may not stop at the first.
    Write("scenes/bad.json", R"({"objects": [
      {"name": "A", "components": [{"class": "Sample", "fields": {"count": 1.5, "loud": 1}}]},
      {"name": "B", "active": "yes"}]})");
    std::string error = LoadError("bad");
    EXPECT_THAT(error, HasSubstr("field 'count'"));
    EXPECT_THAT(error, HasSubstr("field 'loud'"));
    EXPECT_THAT(error, HasSubstr("object 'B'"));
    // A itself could have been created, but a file with any error must leave neither its objects
    // nor a loaded scene behind.
    EXPECT_EQ(FindRootObject("A"), nullptr);
    EXPECT_FALSE(SceneManager::IsSceneLoaded("bad"));
}

TEST_F(DataTest, BrokenFilesNameTheFileAndWhere) {
    // The doubled comma is in the second line of the text, hence the 2 after the file name. The
    // column is left open.
    Write("scenes/syntax.json", "{\"objects\": [\n  {\"name\": \"A\",,}\n]}");
    EXPECT_THAT(LoadError("syntax"), HasSubstr("scenes/syntax.json:2:"));
    EXPECT_THAT(LoadError("absent"), HasSubstr("missing data file 'scenes/absent.json'"));
    // The template's root is an instance of the same template, the shortest possible cycle. The
    // message lists the chain of files up to the repeated one.
    Write("templates/loop.json", R"({"root": {"template": "templates/loop.json"}})");
    Write("scenes/loop.json", R"({"objects": [{"template": "templates/loop.json"}]})");
    EXPECT_THAT(LoadError("loop"), HasSubstr("templates contain themselves: templates/loop.json -> templates/loop.json"));
}

TEST_F(DataTest, PathsMayNotLeaveTheDataFolder) {
    // Resolve answers a refused path with a false result, while ResolveOrThrow raises Error for
    // it.
    EXPECT_FALSE(DataPaths::Resolve("../etc/passwd"));
    EXPECT_FALSE(DataPaths::Resolve("/etc/passwd"));
    // The first ".." only cancels "a"; the second climbs above the data folder. Looking at the
    // start of the path would not be enough.
    EXPECT_THROW(DataPaths::ResolveOrThrow("a/../../x"), Error);
}

}  // namespace
