// The puppet bake end to end: a rig description cut out of the person becomes a template of
// nested, hinged bodies, each drawn on its page with its pivot on its joint, and the
// template animation that spawns it; a broken description is refused with its file and
// field named, and leaves the last good outputs alone.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <set>

#include "BakeTestFolder.h"
#include "tools/bake/Bake.h"
#include "tools/bake/PuppetBake.h"

namespace bake::testing {
namespace {

using Json = nlohmann::json;

// Bakes puppet descriptions into a temporary folder and reads the written JSON back to check how
// its pieces refer to each other. Each test writes a description, runs the bake, loads the
// template and follows it by object name, by component class and by the numeric ids that hinges,
// legs and shadow use to point at bodies and objects. The tests cover jointed parts, refused
// descriptions, drawn legs, the floor shadow and rebaking. The person's rig must be in the content
// folder before a bake, which the fixture's setup sees to.
const char* const kMan = R"({"figure": "person", "pose": "stand", "overlay": true,
  "parts": {"body": {"mass": 1.2}, "head": {"limits": [-35, 35]},
            "upperArmNear": {"limits": [-70, 190]}, "foreArmNear": {"limits": [0, 150]},
            "thighNear": {"limits": [-40, 120]}, "shinNear": {"limits": [0, 150]},
            "upperArmFar": "merge", "foreArmFar": {}, "thighFar": "none"},
  "cables": ["handNear", "head"]})";

class PuppetBake : public BakeTestFolder {
protected:
    void SetUp() override {
        BakeTestFolder::SetUp();
        // The person's rig is copied from the real content folder, so expected numbers that come
        // from its poses, such as the 8° elbow of `stand`, change when that file does.
        WriteSource("figures/person/rig.json",
                    ReadText(std::filesystem::path(LE_CONTENT_DIR) / "figures/person/rig.json"));
    }
    // Figures and speech are switched off, so the person serves only as material for the puppet
    // and the exact comparisons of `baked` and `upToDate` see puppets alone. Errors are handed
    // back unchecked, because one test expects them.
    BakeReport Run() {
        BakeOptions options{content, out, false, false, false, "tool-1"};
        options.figures = false;
        options.speech = false;
        return Bake(options);
    }
    Json Template(const std::string& name) {
        return Json::parse(ReadText(out / "templates/puppets" / (name + ".json")));
    }
    // Every object below `object`, depth first, with its parent's name.
    static void Walk(const Json& object, const std::string& parent,
                     const std::function<void(const Json&, const std::string&)>& visit) {
        // The object itself is visited first, then its children, so a parent is seen before what
        // hangs from it. A visitor that returns early skips its own work for that object; the
        // children are still walked.
        visit(object, parent);
        if (object.contains("children"))
            for (const Json& c : object.at("children")) Walk(c, object.at("name"), visit);
    }
    // Finds the first component of a class. The pointer leads into `object`, so it is good only
    // while that JSON lives, and an object without a `components` entry makes `at` throw.
    static const Json* Component(const Json& object, const std::string& cls) {
        for (const Json& c : object.at("components"))
            if (c.at("class") == cls) return &c;
        return nullptr;
    }
};

TEST_F(PuppetBake, ARigBecomesNestedHingedBodiesDrawnOnTheirJoints) {
    WriteSource("puppets/man.json", kMan);
    const BakeReport report = Run();
    // Stops the test here, since the files read below may not exist after a failed bake.
    ASSERT_TRUE(report.errors.empty()) << report.errors.front();

    const Json root = Template("man").at("root");
    ASSERT_NE(Component(root, "AnimationTemplateInstance"), nullptr);
    ASSERT_NE(Component(root, "PhysicalPuppet"), nullptr);
    std::map<std::string, std::string> parentOf;
    std::map<int, std::string> bodyIds;
    std::map<std::string, Json> hinges;
    std::set<std::string> cables;
    const Json page = Json::parse(ReadText(out / "atlases/puppet-man.json"));
    std::set<std::string> sprites;
    for (const Json& s : page.at("sprites")) sprites.insert(s.at("name"));
    // One walk collects parents, body ids, hinges and cable points. The checks across them come
    // afterwards, when the table of ids is full.
    Walk(root, "", [&](const Json& o, const std::string& parent) {
        const std::string name = o.at("name");
        // Cable points are kept apart from the parts, under the name of the part that carries
        // them, so that `parentOf` holds just the root and the bodies.
        if (Component(o, "PuppetCableConnectionPoint")) {
            cables.insert(parent + "/" + name);
            return;
        }
        parentOf[name] = parent;
        // Hinges refer to a body by the id of its Rigidbody2D component, not by name; this table
        // leads back from the id to the object.
        if (const Json* body = Component(o, "Rigidbody2D")) bodyIds[body->at("id")] = name;
        if (const Json* r = Component(o, "SpriteRenderer")) {
            EXPECT_EQ(r->at("fields").at("sprite"), "atlases/puppet-man#" + name);
            EXPECT_TRUE(sprites.count(name)) << name;
        }
        if (const Json* h = Component(o, "HingeJoint2D")) hinges[name] = h->at("fields");
    });
    // Merged and left-out parts are no bodies; each body hangs from the part it hangs from.
    const std::map<std::string, std::string> want = {
        {"man", ""},
        {"body", "man"},
        {"head", "body"},
        {"upperArmNear", "body"},
        {"foreArmNear", "upperArmNear"},
        {"foreArmFar", "body"},  // its upper arm is merged into the body
        {"thighNear", "body"},
        {"shinNear", "thighNear"}};
    // An exact comparison, so an additional object would fail too. The description never mentions
    // `shinFar`, and no object appears for it.
    EXPECT_EQ(parentOf, want);
    // `handNear` is a place on the forearm and no body of its own, so its cable point hangs from
    // `foreArmNear`.
    EXPECT_EQ(cables, (std::set<std::string>{"foreArmNear/handNearCable", "head/headCable"}));
    for (const char* figure : {"figure", "figure-shadow", "figure-shadow-mirrored", "figure-pin"})
        EXPECT_TRUE(sprites.count(figure)) << figure;

    // Each hinge ties its part to its parent's body, within its limits turned into hinge
    // angles that are 0 in the start pose: the stand's elbow is 8°, so 0 … 150 becomes
    // the connected (upper arm) turning -8 … 142 relative to the forearm.
    for (const auto& [name, hinge] : hinges) {
        SCOPED_TRACE(name);
        // Looks up the id the hinge points at and expects the object it is nested under, so the
        // hinge tree and the object tree must agree.
        EXPECT_EQ(bodyIds.at(hinge.at("connectedBody").at("ref")), parentOf.at(name));
        if (hinge.contains("limits")) {
            // The hinge angle is 0 in the start pose, so 0 has to lie within the limits, or the
            // puppet would begin outside them.
            EXPECT_LE(hinge.at("limits").at("min").get<double>(), 0);
            EXPECT_GE(hinge.at("limits").at("max").get<double>(), 0);
        }
    }
    // Seven parts are bodies, and `body`, from which the others hang, has no hinge. The loop above
    // would pass with no hinges at all, so the count is needed.
    EXPECT_EQ(hinges.size(), 6u);
    EXPECT_DOUBLE_EQ(hinges.at("foreArmNear").at("limits").at("min"), -8);
    EXPECT_DOUBLE_EQ(hinges.at("foreArmNear").at("limits").at("max"), 142);
    EXPECT_FALSE(hinges.at("foreArmFar").contains("limits"));  // none given: a free joint

    // The animation that spawns the puppet points at the template and shows the whole figure as
    // its single frame.
    const Json anim = Json::parse(ReadText(out / "assets/animations/puppets/anim-puppet-man.json"));
    EXPECT_EQ(anim.at("fields").at("template"), "templates/puppets/man.json");
    ASSERT_EQ(anim.at("fields").at("frames").size(), 1u);
    EXPECT_EQ(anim.at("fields").at("frames")[0].at("compoundSprite").at("sprite"),
              "atlases/puppet-man#figure");
}

TEST_F(PuppetBake, ABrokenRigFileIsNamedWithItsFieldAndKeepsTheLastGoodOutputs) {
    WriteSource("puppets/man.json", kMan);
    ASSERT_TRUE(Run().errors.empty());
    // The last good template, taken once. The broken descriptions below overwrite the same source
    // file one after another, and each is measured against this text.
    const std::string good = ReadText(out / "templates/puppets/man.json");
    // A broken description with what its error must contain. `field` and `says` are searched for
    // as parts of the message, so the words around them may change.
    struct Case {
        const char* source;
        const char* field;
        const char* says;
    };
    // The elbow case follows from the start pose: 8° lies below 20 … 90, and shifted by 8 the
    // limits would be 12 … 82, which leave out the hinge's starting angle of 0.
    const Case cases[] = {
        {R"({"figure": "nobody", "pose": "stand", "parts": {}})", "figure", "names no figure"},
        {R"({"figure": "person", "pose": "dance", "parts": {}})", "pose", "names no pose"},
        {R"({"figure": "person", "pose": "stand", "parts": {"tail": {}}})", "parts.tail",
         "is no part of a figure"},
        {R"({"figure": "person", "pose": "stand", "parts": {"foreArmNear": {"limits": [20, 90]}}})",
         "parts.foreArmNear.limits", "the start pose's elbow (8°) lies outside these limits"},
        {R"({"figure": "person", "pose": "stand", "parts": {"head": {"limits": [30, -30]}}})",
         "parts.head.limits", "the minimum is above the maximum"},
        {R"({"figure": "person", "pose": "stand", "parts": {"body": "merge"}})", "parts.body",
         "always a body"},
        {R"({"figure": "person", "pose": "stand", "parts": {"head": "loose"}})", "parts.head",
         "expected an object"},
        {R"({"figure": "person", "pose": "stand", "parts": {"shinNear": {"mass": -1}}})",
         "parts.shinNear.mass", ""},
        {R"({"figure": "person", "pose": "stand", "parts": {}, "cables": ["elbow"]})", "cables[0]",
         "expected one of"},
        {R"({"figure": "person", "pose": "stand", "parts": {"upperArmNear": "none"},
             "cables": ["handNear"]})",
         "cables", "left out"},
        {R"({"figure": "person", "pose": "stand", "parts": {}, "colour": 1})", "colour", ""},
        {R"({"figure": "person", "pose": "stand", "parts": {"shinFar": {}}, "legs": {}})",
         "parts.shinFar", "drawn legs"},
        {R"({"figure": "person", "pose": "stand", "parts": {}, "legs": {"frames": 1}})",
         "legs.frames", ""},
        {R"({"figure": "person", "pose": "stand", "parts": {}, "shadow": 1})", "shadow",
         "expected true or false"},
        {R"({"figure": "person", "pose": "stand", "parts": {)", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.source);
        WriteSource("puppets/man.json", c.source);
        const BakeReport report = Run();
        // Each description must give exactly one error, with no others following from it. This is
        // an ASSERT because the first entry is read next.
        ASSERT_EQ(report.errors.size(), 1u);
        const std::string& error = report.errors[0];
        EXPECT_NE(error.find("puppets/man.json"), std::string::npos) << error;
        EXPECT_NE(error.find(c.field), std::string::npos) << error;
        EXPECT_NE(error.find(c.says), std::string::npos) << error;
        // Byte for byte the first bake's template: a refused description must not write over it.
        EXPECT_EQ(ReadText(out / "templates/puppets/man.json"), good);
    }
    // Fixed, it bakes again; removed, its outputs go with it.
    WriteSource("puppets/man.json", kMan);
    EXPECT_TRUE(Run().errors.empty());
    std::filesystem::remove(content / "puppets/man.json");
    // Deleting the source does nothing to the outputs by itself; the next run finds it gone and
    // removes them.
    const BakeReport gone = Run();
    // The report names the puppet once, while its files are spread over the template, atlas and
    // animation folders, which are looked at one by one.
    EXPECT_EQ(gone.removed, (std::vector<std::string>{"puppets/man"}));
    EXPECT_FALSE(std::filesystem::exists(out / "templates/puppets/man.json"));
    EXPECT_FALSE(std::filesystem::exists(out / "atlases/puppet-man.png"));
    EXPECT_FALSE(std::filesystem::exists(out / "assets/animations/puppets/anim-puppet-man.json"));
}

// Drawn legs instead of thighs and shins: the legs, the hips that follow them and the hinge
// the legs read, and a step each way whose offsets carry the legs one step and land.
TEST_F(PuppetBake, DrawnLegsStepByTheirOffsetsAndReadTheHipHinge) {
    WriteSource("puppets/walker.json", R"({"figure": "person", "pose": "stand",
      "parts": {"head": {}, "upperArmNear": {}},
      "legs": {"step": 30, "frames": 5, "limits": [-20, 25]}})");
    const BakeReport report = Run();
    ASSERT_TRUE(report.errors.empty()) << report.errors.front();
    // Copied out of the temporary that `Template` returns, because the pointers and references
    // below lead into this object.
    const Json root = Template("walker").at("root");
    std::map<std::string, const Json*> children;
    for (const Json& c : root.at("children")) children[c.at("name")] = &c;
    ASSERT_EQ(children.size(), 3u);  // body, legs, hips: siblings, so the hips move alone
    const Json& legs = *children.at("legs");
    const Json& hips = *children.at("hips");
    const Json& body = *children.at("body");
    EXPECT_EQ(legs.at("position"), hips.at("position"));
    EXPECT_EQ(body.at("position"), hips.at("position"));  // FollowLegs puts the chest there
    const Json* pull = Component(legs, "PuppetLegs");
    ASSERT_NE(pull, nullptr);
    // The component gives the animation's name without the `anim-` that its file name starts with.
    EXPECT_EQ(pull->at("fields").at("rightAnimName"), "puppet-walker-legs-right");
    EXPECT_EQ(pull->at("fields").at("leftAnimName"), "puppet-walker-legs-left");
    const Json* hinge = Component(body, "HingeJoint2D");
    ASSERT_NE(hinge, nullptr);
    // The references form a ring: the legs read the hinge on the body, the hinge ties the body to
    // the hips, and the hips' FollowLegs names the body as its chest. Each is an id, so a wrong
    // one would still be valid JSON.
    EXPECT_EQ(pull->at("fields").at("forceHinge").at("ref"), hinge->at("id"));
    EXPECT_EQ(hinge->at("fields").at("connectedBody").at("ref"),
              Component(hips, "Rigidbody2D")->at("id"));
    // A kinematic body is not moved by forces or joints, so the body can swing on its hinge
    // without dragging the hips along.
    EXPECT_EQ(Component(hips, "Rigidbody2D")->at("fields").at("bodyType"), "Kinematic");
    // The description gives -20 … 25. On the hinge both ends change sign and trade places, -25 …
    // 20, so that the minimum stays the lower one.
    EXPECT_DOUBLE_EQ(hinge->at("fields").at("limits").at("min"), -25);
    EXPECT_DOUBLE_EQ(hinge->at("fields").at("limits").at("max"), 20);
    EXPECT_GT(hinge->at("fields").at("anchor")[1].get<double>(), 1);  // at the hips
    EXPECT_EQ(Component(hips, "FollowLegs")->at("fields").at("chest").at("ref"),
              Component(body, "Rigidbody2D")->at("id"));

    // Both directions go through the same checks; the sign turns the expected travel of 30 into
    // -30 for the left.
    for (const auto& [name, sign] : {std::pair{"right", 1}, {"left", -1}}) {
        SCOPED_TRACE(name);
        const Json anim =
            Json::parse(ReadText(out / "assets/animations/puppets" /
                                 ("anim-puppet-walker-legs-" + std::string(name) + ".json")));
        const Json& frames = anim.at("fields").at("frames");
        ASSERT_EQ(frames.size(), 6u);  // five moving, one landed
        // Only the sum of the offsets is fixed, not how the moving frames share it; evenly split,
        // a step of 30 over five frames would be 6 each.
        double travel = 0;
        for (const Json& f : frames) travel += f.at("offset")[0].get<double>();
        EXPECT_DOUBLE_EQ(travel, sign * 30);
        // The landed frame adds nothing, so the full step is covered by the end of the fifth
        // frame.
        EXPECT_DOUBLE_EQ(frames.back().at("offset")[0].get<double>(), 0);
    }
}

// A contact shadow on the floor: the start pose's shadow drawing, thrown from the drawn legs
// (which carry the steps) or, without legs, from the body; behind every part.
TEST_F(PuppetBake, AShadowIsThrownFromWhereThePuppetStandsOnTheFloor) {
    // `standsOn` is the name of the root's child that the shadow must take as its source.
    struct Case {
        const char* name;
        const char* source;
        const char* standsOn;
    };
    // An empty `legs` object is enough to ask for drawn legs. The second description has none and
    // gives a thigh instead, so the shadow falls back to the body.
    const Case cases[] = {
        {"walker", R"({"figure": "person", "pose": "stand", "shadow": true, "sortingOrder": 4,
           "parts": {"head": {}}, "legs": {}})",
         "legs"},
        {"man", R"({"figure": "person", "pose": "stand", "shadow": true, "sortingOrder": 4,
           "parts": {"head": {}, "thighNear": {}}})",
         "body"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The two names differ, so in the second round the walker's description is still there and
        // the error check covers both puppets.
        WriteSource(std::string("puppets/") + c.name + ".json", c.source);
        const BakeReport report = Run();
        ASSERT_TRUE(report.errors.empty()) << report.errors.front();
        const Json root = Template(c.name).at("root");
        std::map<std::string, const Json*> children;
        for (const Json& child : root.at("children")) children[child.at("name")] = &child;
        // Checked before `at`, which would throw on a missing name instead of failing with a plain
        // message.
        ASSERT_TRUE(children.count("Shadow"));
        const Json& shadow = *children.at("Shadow");
        const Json* follow = Component(shadow, "SimpleShadow");
        ASSERT_NE(follow, nullptr);
        // The shadow refers to the id of the object itself, where a hinge refers to the id of a
        // component.
        EXPECT_EQ(follow->at("fields").at("source").at("ref"), children.at(c.standsOn)->at("id"));
        const Json& drawn = Component(shadow, "SpriteRenderer")->at("fields");
        EXPECT_EQ(drawn.at("sprite"), std::string("atlases/puppet-") + c.name + "#figure-shadow");
        // Starts at 1048576, far above the description's order of 4, so the first part found
        // replaces it.
        int lowestPart = 1 << 20;
        Walk(root, "", [&](const Json& o, const std::string&) {
            // The shadow is left out of the search, since its own order is what the lowest part is
            // compared with. Objects without components have nothing drawn to compare.
            if (o.at("name") == "Shadow" || !o.contains("components")) return;
            for (const Json& comp : o.at("components"))
                if (comp.at("class") == "SpriteRenderer")
                    lowestPart =
                        std::min(lowestPart, comp.at("fields").at("sortingOrder").get<int>());
        });
        // Strictly lower, because an equal order would not put the shadow behind that part.
        EXPECT_LT(drawn.at("sortingOrder").get<int>(), lowestPart);
    }
}

TEST_F(PuppetBake, AnUnchangedPuppetIsNotBakedAgain) {
    WriteSource("puppets/man.json", kMan);
    // The first run has to bake, or the second being up to date would prove nothing.
    ASSERT_EQ(Run().baked, (std::vector<std::string>{"puppets/man"}));
    EXPECT_EQ(Run().upToDate, (std::vector<std::string>{"puppets/man"}));
    // The figure's rig is part of the puppet: changing it bakes the puppet anew.
    WriteSource("figures/person/rig.json", ReadText(content / "figures/person/rig.json") + "\n");
    EXPECT_EQ(Run().baked, (std::vector<std::string>{"puppets/man"}));
}

}  // namespace
}  // namespace bake::testing
