// The growing ribbon: key points, the stretched end, the mesh layout and its equality with a full
// rebuild after every step.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/render/MeshRenderer.hpp"
#include "game/root/GrowingLine2D.hpp"
#include "tests/support/RootWorld.hpp"

namespace rw::test {
namespace {

using engine::Vec2;
using engine::Vec3;

// Key points at turns of 30° or more once 0.5 away, and always 2 away.
const char* kLineTemplate = R"({
  "name": "Line",
  "components": [
    {"type": "MeshRenderer"},
    {"type": "GrowingLine2D", "settings": {"_minAngle": 30, "_minDistance": 0.5, "_maxDistance": 2}}]
})";

struct MeshData {
    std::vector<Vec3> vertices;
    std::vector<Vec2> uv;
    std::vector<Vec3> normals;
    std::vector<int> triangles;
};

void AddPair(MeshData& m, Vec2 p, Vec2 direction, float length) {
    const Vec2 s{-direction.y, direction.x};
    m.vertices.push_back(Vec3{p - s * 0.5f, 0.0f});
    m.vertices.push_back(Vec3{p + s * 0.5f, 0.0f});
    m.uv.push_back({length, 0.0f});
    m.uv.push_back({length, 1.0f});
    m.normals.push_back({-s.x, -s.y, 0.0f});
    m.normals.push_back({s.x, s.y, 0.0f});
    if (m.vertices.size() >= 4) {
        const int v = static_cast<int>(m.vertices.size());
        m.triangles.insert(m.triangles.end(), {v - 1, v - 2, v - 3, v - 2, v - 4, v - 3});
    }
}

// The mesh a full rebuild gives: a pair per key point, then the moving end's pair (at the end
// point, turned along the last step, at the current length).
MeshData Rebuild(const GrowingLine2D& line, Vec2 lastStep) {
    MeshData m;
    for (const GrowLinePoint& p : line.Points()) AddPair(m, p.Position, p.Direction, p.LengthAtPoint);
    AddPair(m, line.LastPosition(), lastStep.Normalized(), line.Length());
    return m;
}

class GrowingLineTest : public ::testing::Test {
protected:
    EngineHarness harness;
    GrowingLine2D* line = nullptr;

    void SetUp() override {
        RegisterRootTestComponents();
        engine::TemplateLibrary::Instance().Clear();
        const auto& proto = engine::TemplateLibrary::Instance().Add("line", engine::Json::parse(kLineTemplate));
        line = harness.Scene().Instantiate(proto)->GetComponent<GrowingLine2D>();
    }
    void TearDown() override { engine::TemplateLibrary::Instance().Clear(); }

    float DrawnLength() const { return line->Material()->GetFloat("_Length"); }
    void ExpectRebuilt(Vec2 lastStep) const {
        const MeshData expected = Rebuild(*line, lastStep);
        const engine::Mesh& mesh = line->Mesh();
        ASSERT_EQ(mesh.Vertices(), expected.vertices);
        ASSERT_EQ(mesh.UVs(), expected.uv);
        ASSERT_EQ(mesh.Normals(), expected.normals);
        ASSERT_EQ(mesh.Triangles(), expected.triangles);
    }
};

TEST_F(GrowingLineTest, FirstGrowAddsTheStartAndTheEndWithTwoQuads) {
    line->Grow({0, -1.5f});
    const auto points = line->Points();
    ASSERT_EQ(points.size(), 2u);
    EXPECT_EQ(points[0].Position, Vec2(0, 0));
    EXPECT_FLOAT_EQ(points[0].LengthAtPoint, 0.0f);
    EXPECT_EQ(points[1].Position, Vec2(0, -1.5f));
    EXPECT_FLOAT_EQ(points[1].LengthAtPoint, 1.5f);
    EXPECT_EQ(points[1].Direction, Vec2(0, -1));
    EXPECT_EQ(points[1].Tangent, Vec2(1, 0));  // the side vector, turned counter-clockwise
    EXPECT_EQ(line->Mesh().VertexCount(), 6);
    EXPECT_EQ(line->Mesh().Triangles().size(), 12u);
    // The second quad has zero length: the moving end sits on the last key point.
    EXPECT_EQ(line->Mesh().Vertices()[4], line->Mesh().Vertices()[2]);
    EXPECT_FLOAT_EQ(line->Length(), 1.5f);
    EXPECT_FLOAT_EQ(DrawnLength(), 1.5f);
    // Right of travel (heading down, that is -x) gets V = 0 and an outward normal.
    EXPECT_EQ(line->Mesh().Vertices()[2], Vec3(-0.5f, -1.5f, 0));
    EXPECT_EQ(line->Mesh().UVs()[2], Vec2(1.5f, 0));
    EXPECT_EQ(line->Mesh().Normals()[2], Vec3(-1, 0, 0));
    ExpectRebuilt({0, -1.5f});
}

TEST_F(GrowingLineTest, AZeroFirstStepLeavesTheNextStepAFirstStepToo) {
    line->Grow({0, 0});
    EXPECT_EQ(line->PointCount(), 2);
    EXPECT_FLOAT_EQ(line->Length(), 0.0f);
    line->Grow({1, 0});
    ASSERT_EQ(line->PointCount(), 4);
    EXPECT_EQ(line->Points()[2].Position, Vec2(0, 0));
    EXPECT_EQ(line->Points()[3].Position, Vec2(1, 0));
    EXPECT_FLOAT_EQ(line->Length(), 1.0f);
    ExpectRebuilt({1, 0});
}

TEST_F(GrowingLineTest, ASharpTurnNearTheLastKeyPointOnlyStretchesAndTurnsTheEnd) {
    line->Grow({0, -1});
    line->Grow({0.3f, 0});  // 90° but only 0.32 from the last key point
    EXPECT_EQ(line->PointCount(), 2);
    const float dist = Vec2::Distance({0, -1}, {0.3f, -1});
    EXPECT_FLOAT_EQ(line->Length(), 1.0f + dist);
    EXPECT_FLOAT_EQ(DrawnLength(), line->Length());
    // The end pair faces the new step's direction.
    EXPECT_EQ(line->Mesh().Normals()[5], Vec3(0, 1, 0));
    ExpectRebuilt({0.3f, 0});
    line->Grow({0.3f, 0});  // now 0.67 away and still turned 90° from the stored direction
    EXPECT_EQ(line->PointCount(), 3);
    ExpectRebuilt({0.3f, 0});
}

TEST_F(GrowingLineTest, AStraightPathAddsAKeyPointOnceTheEndIsMaxDistanceAway) {
    struct Case {
        float step;
        int steps;
        int expectedPoints;
    };
    // A first step, then key points whenever the end is 2 or more past the last one.
    const Case cases[] = {{0.5f, 8, 3}, {0.5f, 9, 4}, {0.5f, 13, 5}, {0.25f, 17, 4}, {2.0f, 4, 5}, {3.0f, 3, 4}};
    for (const Case& c : cases) {
        SetUp();
        for (int i = 0; i < c.steps; ++i) line->Grow({0, -c.step});
        EXPECT_EQ(line->PointCount(), c.expectedPoints) << c.step << " x " << c.steps;
        const auto points = line->Points();
        for (std::size_t i = 2; i < points.size(); ++i)
            EXPECT_GE(points[i].LengthAtPoint - points[i - 1].LengthAtPoint, 2.0f - 1e-5f);
        EXPECT_FLOAT_EQ(line->Length(), c.step * static_cast<float>(c.steps));
    }
}

TEST_F(GrowingLineTest, EveryStepLeavesTheMeshOfAFullRebuildAndTouchesOnlyItsEnd) {
    // Room made beforehand changes nothing of what is built.
    line->ReserveForLength(40.0f);
    EXPECT_EQ(line->Mesh().VertexCount(), 0);
    // A wandering walk: slow curves, sharp turns, pauses and long straight runs.
    Vec2 position{};
    for (int i = 0; i < 3000; ++i) {
        const float angle = std::sin(static_cast<float>(i) * 0.013f) * 2.5f + (i % 400 < 5 ? 1.6f : 0.0f);
        const float stepLength = i % 97 == 0 ? 0.0f : 0.02f + 0.03f * static_cast<float>(i % 7);
        const Vec2 step{std::cos(angle) * stepLength, std::sin(angle) * stepLength};
        const int pointsBefore = line->PointCount();
        // Until something has grown, every step is a first step and rebuilds the small mesh.
        const bool grown = pointsBefore > 0 && line->Points().back().LengthAtPoint > 0;
        const int verticesBefore = line->Mesh().VertexCount();
        const_cast<engine::Mesh&>(line->Mesh()).MarkUploaded();
        line->Grow(step);
        position += step;

        const auto points = line->Points();
        const float tail = Vec2::Distance(points.back().Position, line->LastPosition());
        ASSERT_NEAR(line->Length(), points.back().LengthAtPoint + tail, 1e-4f) << i;
        ASSERT_EQ(DrawnLength(), line->Length()) << i;
        ExpectRebuilt(step);
        if (grown) {
            const engine::DirtyRange dirty = line->Mesh().VerticesDirty();
            ASSERT_EQ(dirty.begin, static_cast<std::size_t>(verticesBefore - 2)) << i;
            ASSERT_EQ(dirty.end, static_cast<std::size_t>(line->Mesh().VertexCount())) << i;
            ASSERT_LE(line->PointCount() - pointsBefore, 1);
        }
    }
    EXPECT_GT(line->PointCount(), 100);
    EXPECT_NEAR(line->LastPosition().x, position.x, 1e-3f);
    EXPECT_NEAR(line->LastPosition().y, position.y, 1e-3f);
}

TEST_F(GrowingLineTest, PointsIsACopy) {
    line->Grow({0, -1});
    auto points = line->Points();
    points.clear();
    EXPECT_EQ(line->PointCount(), 2);
}

TEST_F(GrowingLineTest, TheMeshGoesToTheRendererBeforeTheFirstFrame) {
    auto* renderer = line->GetComponent<engine::MeshRenderer>();
    EXPECT_EQ(renderer->SharedMesh(), nullptr);
    harness.Frame(kRootFrame);
    ASSERT_NE(renderer->SharedMesh(), nullptr);
    EXPECT_EQ(renderer->SharedMesh().get(), &line->Mesh());
    EXPECT_EQ(line->Material(), &renderer->Material());
}

}  // namespace
}  // namespace rw::test
