// Cables as scene data writes them: the fields by name (the note's example), the shipped
// link template and sounds, and a broken cable beside a good one.
#include <gmock/gmock.h>
#include "CableTestSupport.h"
#include "engine/core/Find.h"
#include "engine/data/DataPaths.h"
#include "engine/data/Instantiate.h"
#include "engine/render/LineRenderer.h"
#include "game/props/Line.h"

using namespace engine;
using game::Cable;

namespace cabletest {
namespace {

// A room with one good cable, one whose curve has a single point, and a ball that shows whether
// the scene still runs. Both cables name the same socket and plug through the ids 40 and 41. The
// good one carries every part it needs to be drawn and heard; the broken one has only its curve
// and the cable itself.
constexpr const char* kScene = R"({"root": {"name": "Room", "children": [
  {"id": 40, "name": "Socket", "position": [-3, 1], "components": [
    {"class": "Rigidbody2D", "fields": {"bodyType": "Static"}},
    {"class": "CircleCollider2D", "fields": {"radius": 0.3}}]},
  {"id": 41, "name": "Plug", "position": [3.1, 1], "components": [
    {"class": "Rigidbody2D", "fields": {"mass": 0.5}},
    {"class": "BoxCollider2D", "fields": {"size": [0.8, 0.5]}},
    {"class": "HingeJoint2D",
     "fields": {"anchor": [-0.6, 0], "autoConfigureConnectedAnchor": false, "connectedAnchor": [0, 0]}},
    {"class": "CableEnd"}],
   "children": [{"name": "plug-connection-circle", "position": [-0.6, 0], "rotation": 180}]},
  {"name": "Cable", "components": [
    {"class": "BezierSplineComponent", "fields": {"points": [
      {"position": [-3, 1]}, {"position": [-1, -0.4]}, {"position": [1.5, 0]}, {"position": [2.5, 1]}]}},
    {"class": "Cable", "fields": {
      "startItem": {"ref": 40}, "endItem": {"ref": 41}, "endTangentLength": 0.3,
      "inbetweenItemTemplate": "templates/cable-link.json",
      "dragSound": "assets/sounds/cable-drag.json",
      "moveAirSound": "assets/sounds/cable-swish.json",
      "tensionSound": "assets/sounds/cable-creak.json"}},
    {"class": "LineRenderer", "fields": {
      "useWorldSpace": false, "startWidth": 0.3, "endWidth": 0.3, "textureMode": "Stretch",
      "material": {"texture": "atlases/cable.png"}}},
    {"class": "Line", "fields": {"sortingLayer": "Cables"}}]},
  {"name": "Broken cable", "components": [
    {"class": "BezierSplineComponent", "fields": {"points": [{"position": [0, 2]}]}},
    {"class": "Cable", "fields": {"startItem": {"ref": 40}, "endItem": {"ref": 41},
                                  "inbetweenItemTemplate": "templates/cable-link.json"}}]},
  {"name": "Ball", "position": [0, 3], "components": [
    {"class": "Rigidbody2D"}, {"class": "CircleCollider2D", "fields": {"radius": 0.2}}]}
]}})";

class CableDataTest : public CableTest {
protected:
    CableDataTest() {
        // The room is written to the temporary folder, while the link template, the sounds and the
        // texture it names come from the build and source data folders, so the test also covers
        // the shipped files.
        DataPaths::SetRoots({dir.path(), LE_BUILD_DATA_DIR, LE_SOURCE_DATA_DIR});
        dir.Write("templates/room.json", kScene);
    }
    testsupport::TempDir dir;
};

TEST_F(CableDataTest, ACableFromDataWorksAndABrokenOneBesideItIsOneErrorNamingIt) {
    GameObject* room = Instantiate(TemplateRef("templates/room.json"));
    ASSERT_NE(room, nullptr);
    auto* cable = room->transform()->Find("Cable")->GetComponent<Cable>();
    auto* broken = room->transform()->Find("Broken cable")->GetComponent<Cable>();
    auto* ball = room->transform()->Find("Ball")->GetComponent<Rigidbody2D>();
    // Long enough for both cables to start, for an error repeated every frame to show up in the
    // count, and for the ball to fall from height 3 to below 0.
    runtime.StepSeconds(1);

    ASSERT_TRUE(cable->isBuilt());
    // The straight distances between the four points add up to about 6.39, and 6.39 ÷ 0.5 = 12.8
    // leaves room for 12 whole links. A curve of 6.5 or more would make it 13.
    EXPECT_EQ(cable->cableItems.size(), 12u);  // a curve a little over 6 long, links of 0.5
    EXPECT_FLOAT_EQ(cable->endTangentLength, 0.3f);
    // The scene gives the cable no visualEnd, so this child of the plug has to be picked up while
    // the cable is set up.
    EXPECT_EQ(cable->visualEnd.get(), room->transform()->Find("Plug/plug-connection-circle"));
    EXPECT_NE(cable->dragSoundSource.get(), nullptr);
    EXPECT_GT(cable->GetComponent<LineRenderer>()->positionCount(), 100);
    // Checked after a second of free movement, with the plug dangling from the chain, not only as
    // laid.
    EXPECT_LT(WidestHingeGap(cable), 0.01f);

    EXPECT_FALSE(broken->isBuilt());
    // Exactly one, so a template, sound or reference of the good cable that failed to load with an
    // error would be noticed here too.
    ASSERT_EQ(log.Count(LogLevel::Error), 1);
    // The cable is named by its path from the root, which tells it apart from cables of the same
    // name elsewhere.
    EXPECT_TRUE(log.Contains(LogLevel::Error,
                             "cable Room/Broken cable: its curve has 1 point(s); a cable needs at "
                             "least two"));
    EXPECT_LT(ball->position().y, 0) << "the rest of the scene goes on";
}

}  // namespace
}  // namespace cabletest
