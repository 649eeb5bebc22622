// People drawn together: partners in the same frames as the figure, and the wider canvas for
// partners further out than the rig's canvas reaches.
#include <gtest/gtest.h>

#include "BakeTestFolder.h"
#include "FigureFixture.h"
#include "tools/bake/Bake.h"

namespace bake::testing {
namespace {

class FigurePartners : public BakeTestFolder {
protected:
    BakeReport Run() {
        BakeOptions options{content, out, false, false, false, "tool-1"};
        return Bake(options);
    }
    // The page entry of a sprite: its trimmed rectangle, canvas size and pivot.
    nlohmann::json Sprite(const std::string& name) {
        const auto json = nlohmann::json::parse(ReadText(out / "atlases/person-pairs.json"));
        for (const auto& s : json.at("sprites"))
            if (s.at("name") == name) return s;
        ADD_FAILURE() << "no sprite " << name;
        return {};
    }
};

TEST_F(FigurePartners, PartnersAreDrawnBesideTheFigureAndAWiderCanvasKeepsThePivot) {
    WriteSource("figures/person/rig.json", SmallRig());
    WriteSource("figures/person/pairs.json", Group(R"(
      {"name": "anim-alone", "duration": 0.0833, "keys": [{"at": 0, "pose": "stand"}]},
      {"name": "anim-pair", "duration": 0.0833, "keys": [{"at": 0, "pose": "stand"}],
       "partners": [{"at": [90, 0], "keys": [{"frame": 0, "pose": "stand", "front": 2}]}]},
      {"name": "anim-four", "duration": 0.0833, "wide": 400, "keys": [{"at": 0, "pose": "stand"}],
       "partners": [{"at": [-270, 0], "keys": [{"frame": 0, "pose": "stand"}]},
                    {"at": [270, 0], "keys": [{"frame": 0, "pose": "stand"}]}]})"));
    const BakeReport report = Run();
    ASSERT_TRUE(report.errors.empty()) << report.errors.front();
    for (const auto& w : report.warnings) EXPECT_EQ(w.find("anim-four"), std::string::npos) << w;

    const auto alone = Sprite("anim-alone_0"), pair = Sprite("anim-pair_0"),
               four = Sprite("anim-four_0");
    const int aloneWidth = alone.at("rect")[2], pairWidth = pair.at("rect")[2];
    EXPECT_GT(pairWidth, aloneWidth + 60) << "the partner stands 90 pixels to the right";
    // The trimmed border on the left is the lone figure's: the partner is to the right.
    EXPECT_EQ(pair.at("trim")[0], alone.at("trim")[0]);
    EXPECT_EQ(four.at("size")[0], 300 + 400);
    EXPECT_DOUBLE_EQ(four.at("pivot")[0].get<double>(), 0.5);
    EXPECT_GT(four.at("rect")[2].get<int>(), 540 - 2 * 40);
}

TEST_F(FigurePartners, APartnerOfAnEmptyAnimationIsAnErrorNamingTheField) {
    WriteSource("figures/person/rig.json", SmallRig());
    WriteSource("figures/person/pairs.json", Group(R"(
      {"name": "anim-nobody", "duration": 0.0833, "empty": true,
       "partners": [{"at": [90, 0], "keys": [{"frame": 0, "pose": "stand"}]}]})"));
    const BakeReport report = Run();
    ASSERT_EQ(report.errors.size(), 1u);
    EXPECT_NE(report.errors[0].find("animations[0].partners"), std::string::npos)
        << report.errors[0];
}

}  // namespace
}  // namespace bake::testing
