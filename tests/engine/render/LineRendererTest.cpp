// Line renderers: the strip around the points (widths, joins, colours, texture along the
// line), world or local points, and bad calls.
#include <gtest/gtest.h>
#include <cmath>
#include "RenderFixture.h"
#include "engine/core/Error.h"
#include "engine/render/LineRenderer.h"

using namespace engine;
using rendertest::ExpectNear;

namespace {

class LineRendererTest : public RenderTest {
protected:
    LineRendererTest() { MakeCamera("Cam", {0, 0, -10}, 5); }
    LineRenderer* MakeLine(std::vector<Vec3> points) {
        auto* line = GameObject::Create("Line")->AddComponent<LineRenderer>();
        line->positions = std::move(points);
        return line;
    }
    std::vector<Vertex> Drawn() {
        const RenderFrame& frame = Draw();
        if (frame.passes.at(0).items.empty()) return {};
        const DrawItem& item = frame.passes[0].items[0];
        return {frame.vertices.begin() + item.firstVertex,
                frame.vertices.begin() + item.firstVertex + item.vertexCount};
    }
};

TEST_F(LineRendererTest, AStraightLineIsAStripOfItsWidthColouredAndTexturedAlongIt) {
    LineRenderer* line = MakeLine({{0, 0, 1}, {1, 0, 2}, {4, 0, 3}});
    line->startWidth = 0.4f;
    line->endWidth = 0.0f;
    line->startColor = {1, 0, 0, 1};
    line->endColor = {0, 0, 1, 0};
    std::vector<Vertex> v = Drawn();
    ASSERT_EQ(v.size(), 6u);  // a pair per point
    // Widths and colours follow the distance along the line: 0, 1/4, 1.
    ExpectNear(v[0].position, {0, 0.2f, 1});
    ExpectNear(v[1].position, {0, -0.2f, 1});
    ExpectNear(v[2].position, {1, 0.15f, 2});
    ExpectNear(v[3].position, {1, -0.15f, 2});
    ExpectNear(v[4].position, {4, 0, 3});
    EXPECT_EQ(v[0].color, (Color32{255, 0, 0, 255}));
    EXPECT_EQ(v[2].color, (Color32{191, 0, 64, 191}));
    EXPECT_EQ(v[5].color, (Color32{0, 0, 255, 0}));
    EXPECT_FLOAT_EQ(v[2].uv.x, 0.25f);
    EXPECT_FLOAT_EQ(v[4].uv.x, 1);
    EXPECT_FLOAT_EQ(v[0].uv.y, 0);
    EXPECT_FLOAT_EQ(v[1].uv.y, 1);

    const DrawItem& item = Draw().passes[0].items[0];
    EXPECT_EQ(item.kind, DrawKind::Line);
    EXPECT_EQ(item.elementCount, 3u);
    EXPECT_EQ(item.indexCount, 2u * 6);  // two quads between three points

    // Tiled, u counts world units; one width per point wins over start and end.
    line->textureMode = LineTextureMode::Tile;
    line->widths = {1, 2, 3};
    v = Drawn();
    EXPECT_FLOAT_EQ(v[4].uv.x, 4);
    ExpectNear(v[2].position, {1, 1, 2});
    ExpectNear(v[4].position, {4, 1.5f, 3});
}

TEST_F(LineRendererTest, CornersAreMiteredSoTheStripKeepsItsWidth) {
    LineRenderer* line = MakeLine({{0, 0, 0}, {2, 0, 0}, {2, 2, 0}});
    line->SetWidth(1);
    std::vector<Vertex> v = Drawn();
    ASSERT_EQ(v.size(), 6u);
    // The inner and outer corners of a right-angled turn to the left.
    ExpectNear(v[2].position, {1.5f, 0.5f, 0});
    ExpectNear(v[3].position, {2.5f, -0.5f, 0});
    ExpectNear(v[4].position, {1.5f, 2, 0});

    // A hairpin would make an endless miter: it is cut at twice the half width.
    line->positions = {{0, 0, 0}, {2, 0, 0}, {0, 0.01f, 0}};
    for (const Vertex& p : Drawn()) EXPECT_LT((p.position - Vec3{2, 0, 0}).magnitude(), 2.5f);
}

TEST_F(LineRendererTest, LocalPointsMoveWithTheObjectAndWorldPointsDoNot) {
    LineRenderer* line = MakeLine({{0, 0, 0}, {1, 0, 0}});
    line->SetWidth(0.2f);
    line->transform()->SetPosition({1, 1, 0});
    line->transform()->SetRotation(90);
    ExpectNear(Drawn()[2].position, {1, 0.1f, 0});
    line->useWorldSpace = false;
    std::vector<Vertex> v = Drawn();
    ExpectNear(v[0].position, {0.9f, 1, 0});
    ExpectNear(v[2].position, {0.9f, 2, 0});
}

TEST_F(LineRendererTest, RepeatedOrTooFewPointsDrawNothingBroken) {
    LineRenderer* line = MakeLine({{1, 1, 0}});
    EXPECT_TRUE(Drawn().empty());
    line->positions = {{1, 1, 0}, {1, 1, 0}};
    EXPECT_TRUE(Drawn().empty());
    // A repeated point inside a line borrows its neighbour's direction.
    line->positions = {{0, 0, 0}, {1, 0, 0}, {1, 0, 0}, {2, 0, 0}};
    for (const Vertex& p : Drawn()) {
        EXPECT_TRUE(std::isfinite(p.position.x) && std::isfinite(p.position.y));
        EXPECT_NEAR(std::fabs(p.position.y), 0.05f, 1e-5);
    }
}

TEST_F(LineRendererTest, PointAccessChecksTheIndex) {
    LineRenderer* line = MakeLine({{0, 0, 0}, {1, 0, 0}});
    line->SetPositionCount(4);
    EXPECT_EQ(line->GetPosition(3), Vec3(1, 0, 0));
    line->SetPosition(3, {5, 5, 0});
    EXPECT_EQ(line->positions.back(), Vec3(5, 5, 0));
    try {
        line->SetPosition(4, {});
        ADD_FAILURE() << "no error";
    } catch (const Error& e) {
        EXPECT_NE(std::string(e.what()).find("'Line' (LineRenderer)"), std::string::npos)
            << e.what();
        EXPECT_NE(std::string(e.what()).find("point 4"), std::string::npos) << e.what();
    }
    EXPECT_THROW(line->GetPosition(-1), Error);
    EXPECT_THROW(line->SetPositionCount(-1), Error);
}

}  // namespace
