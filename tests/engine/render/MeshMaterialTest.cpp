/*
 * Checks how a mesh tracks which part of its data still has to be uploaded, and how a material
 * stores values by property. The mesh tests fill a mesh from a strip, call MarkUploaded to start
 * from a clean state, edit it and then read the dirty ranges, the version and NeedsUpload. Dirty
 * ranges are half-open and count elements, so {6, 8} means elements 6 and 7. The material tests
 * write by name or by numeric id and read back; the ids come from static calls and are shared by
 * all materials. In both types the version rises when the contents change.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/render/Material.hpp"
#include "engine/render/Mesh.hpp"

using engine::Color;
using engine::DirtyRange;
using engine::Material;
using engine::Mesh;
using engine::Vec2;
using engine::Vec3;

namespace {

// A ribbon-like strip of `pairs` vertex pairs along x, with its UVs, normals and quads.
struct Strip {
    // A strip of n pairs has 2n entries in each vertex channel and 6(n - 1) indices, so three
    // pairs give 6 vertices and 12 indices.
    std::vector<Vec3> vertices;
    std::vector<Vec2> uvs;
    std::vector<Vec3> normals;
    std::vector<int> triangles;

    explicit Strip(int pairs) {
        for (int i = 0; i < pairs; ++i) {
            float x = static_cast<float>(i);
            vertices.insert(vertices.end(), {{x, -0.5f, 0}, {x, 0.5f, 0}});
            uvs.insert(uvs.end(), {{x, 0}, {x, 1}});
            normals.insert(normals.end(), {{0, -1, 0}, {0, 1, 0}});
            // The first pair has no neighbour to join, so quads start with the second.
            if (i > 0) {
                // v is the vertex count including this pair. For i = 1 it is 4, giving the
                // triangles 3, 2, 1 and 2, 0, 1 between old vertices 0, 1 and new vertices 2, 3.
                int v = 2 * (i + 1);
                triangles.insert(triangles.end(), {v - 1, v - 2, v - 3, v - 2, v - 4, v - 3});
            }
        }
    }

    // Only fills the mesh's channels. The dirty ranges stay set until the test calls MarkUploaded.
    void Upload(Mesh& mesh) const {
        mesh.SetVertices(vertices);
        mesh.SetUVs(uvs);
        mesh.SetNormals(normals);
        mesh.SetTriangles(triangles);
    }
};

}  // namespace

TEST(MeshTest, FirstFillMarksEveryChannelWhole) {
    Mesh mesh;
    // A new mesh is empty and has nothing to send.
    EXPECT_FALSE(mesh.NeedsUpload());
    Strip strip(3);
    strip.Upload(mesh);
    EXPECT_EQ(strip.vertices, mesh.Vertices());
    EXPECT_EQ(strip.uvs, mesh.UVs());
    EXPECT_EQ(strip.normals, mesh.Normals());
    EXPECT_EQ(strip.triangles, mesh.Triangles());
    EXPECT_EQ((DirtyRange{0, 6}), mesh.VerticesDirty());
    EXPECT_EQ((DirtyRange{0, 6}), mesh.UVsDirty());
    EXPECT_EQ((DirtyRange{0, 6}), mesh.NormalsDirty());
    EXPECT_EQ((DirtyRange{0, 12}), mesh.TrianglesDirty());
    EXPECT_TRUE(mesh.NeedsUpload());
    EXPECT_TRUE(mesh.IsDrawable());

    mesh.MarkUploaded();
    EXPECT_FALSE(mesh.NeedsUpload());
    EXPECT_TRUE(mesh.VerticesDirty().Empty());
    EXPECT_TRUE(mesh.TrianglesDirty().Empty());
}

// The second argument of SetVertices is the caller's promise that elements before that index are
// unchanged. The mesh takes it at its word: it neither copies nor marks them.
TEST(MeshTest, StretchingTheEndCopiesAndMarksOnlyTheLastPair) {
    Mesh mesh;
    Strip strip(4);
    strip.Upload(mesh);
    mesh.MarkUploaded();
    uint64_t version = mesh.Version();

    strip.vertices[0] = {-99, -99, 0};  // said to be unchanged: must not be copied
    strip.vertices[6] = {5, -0.5f, 0};
    strip.vertices[7] = {5, 0.5f, 0};
    // Of the 8 vertices only 6 and 7 are taken, so the range is {6, 8}. Vertex 0 keeps its old
    // value, which proves the head was not read, and the other channels stay unmarked.
    mesh.SetVertices(strip.vertices, 6);
    EXPECT_EQ((DirtyRange{6, 8}), mesh.VerticesDirty());
    EXPECT_EQ((Vec3{0, -0.5f, 0}), mesh.Vertices()[0]);
    EXPECT_EQ((Vec3{5, 0.5f, 0}), mesh.Vertices()[7]);
    EXPECT_TRUE(mesh.UVsDirty().Empty());
    EXPECT_TRUE(mesh.TrianglesDirty().Empty());
    EXPECT_GT(mesh.Version(), version);

    // Two edits before one upload join into one range.
    strip.vertices[2] = {1, -0.7f, 0};
    // The range {2, 8} is joined with the pending {6, 8}. Vertex 0 of the strip still holds the
    // odd value, but it lies before index 2 and is again left alone.
    mesh.SetVertices(strip.vertices, 2);
    EXPECT_EQ((DirtyRange{2, 8}), mesh.VerticesDirty());

    // Handing the same tail again with nothing past it changes nothing.
    version = mesh.Version();
    // The start equals the size and the size is the same, so there is no element to copy and the
    // version must hold still.
    mesh.SetVertices(strip.vertices, 8);
    EXPECT_EQ(version, mesh.Version());
}

// Both strips share their first four vertices, so the promise of an unchanged head holds when
// switching between them.
TEST(MeshTest, GrowingShrinkingAndClearing) {
    Mesh mesh;
    Strip strip(2);
    strip.Upload(mesh);
    mesh.MarkUploaded();

    Strip longer(3);
    mesh.SetVertices(longer.vertices, 4);
    EXPECT_EQ(6, mesh.VertexCount());
    EXPECT_EQ((DirtyRange{4, 6}), mesh.VerticesDirty());

    mesh.MarkUploaded();
    uint64_t version = mesh.Version();
    // A smaller size leaves no range to mark, so an empty range alone does not mean that nothing
    // needs uploading; NeedsUpload has to notice the size as well.
    mesh.SetVertices(strip.vertices, 4);  // back to four: nothing to upload, but a new size
    EXPECT_EQ(4, mesh.VertexCount());
    EXPECT_TRUE(mesh.VerticesDirty().Empty());
    EXPECT_GT(mesh.Version(), version);
    EXPECT_TRUE(mesh.NeedsUpload());

    // A range marked before the shrink is clamped to the new size.
    mesh.SetVertices(longer.vertices, 2);
    // The longer strip marked {2, 6}. Without the clamp the range would reach past the four
    // vertices that remain.
    mesh.SetVertices(strip.vertices, 4);
    EXPECT_EQ((DirtyRange{2, 4}), mesh.VerticesDirty());

    mesh.Clear();
    EXPECT_EQ(0, mesh.VertexCount());
    EXPECT_TRUE(mesh.Triangles().empty());
    EXPECT_TRUE(mesh.VerticesDirty().Empty());

    // After a clear, a claim that the head is unchanged cannot hold: everything is copied.
    mesh.SetVertices(longer.vertices, 4);
    // The promised start of 4 lies beyond the now empty mesh, so copying begins at 0; otherwise
    // the first four vertices would have no data.
    EXPECT_EQ(longer.vertices, mesh.Vertices());
    EXPECT_EQ((DirtyRange{0, 6}), mesh.VerticesDirty());
}

// Clear must keep the allocated memory. No refill exceeds the first fill of 20 vertices and 54
// indices, so the data pointers taken here must stay the same throughout.
TEST(MeshTest, RefillingWithinTheOldSizeKeepsTheStorage) {
    Mesh mesh;
    Strip big(10);
    big.Upload(mesh);
    const Vec3* vertices = mesh.Vertices().data();
    const int* triangles = mesh.Triangles().data();
    for (int pairs = 2; pairs <= 10; ++pairs) {
        Strip strip(pairs);
        mesh.Clear();
        strip.Upload(mesh);
        ASSERT_EQ(strip.vertices, mesh.Vertices());
        EXPECT_EQ(vertices, mesh.Vertices().data());
        EXPECT_EQ(triangles, mesh.Triangles().data());
    }
}

// A mesh is drawable when its index count is a multiple of three, every index lies from 0 to the
// vertex count minus one, and the UVs are either absent or one per vertex. An empty mesh meets all
// of this.
TEST(MeshTest, IsDrawableChecksCountsAndIndices) {
    struct Case {
        const char* name;
        std::vector<Vec3> vertices;
        std::vector<Vec2> uvs;
        std::vector<int> triangles;
        bool drawable;
    };
    const std::vector<Vec3> three = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
    const Case cases[] = {
        {"empty", {}, {}, {}, true},
        {"one triangle", three, {{0, 0}, {1, 0}, {0, 1}}, {0, 1, 2}, true},
        {"no UVs at all", three, {}, {0, 1, 2}, true},
        {"index past the vertices", three, {}, {0, 1, 3}, false},
        {"negative index", three, {}, {0, -1, 2}, false},
        {"index count not a multiple of three", three, {}, {0, 1}, false},
        {"UVs missing for one vertex", three, {{0, 0}, {1, 0}}, {0, 1, 2}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Mesh mesh;
        mesh.SetVertices(c.vertices);
        mesh.SetUVs(c.uvs);
        mesh.SetTriangles(c.triangles);
        EXPECT_EQ(c.drawable, mesh.IsDrawable());
    }

    // The index check follows later changes of the vertex count.
    Mesh mesh;
    // The highest index is 3, so four vertices are needed. The answer must turn true when the
    // fourth arrives and false when it goes, without the triangles being set again.
    mesh.SetVertices(three);
    mesh.SetTriangles({0, 2, 3});
    EXPECT_FALSE(mesh.IsDrawable());
    mesh.SetVertices({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}});
    EXPECT_TRUE(mesh.IsDrawable());
    mesh.SetVertices(three);
    EXPECT_FALSE(mesh.IsDrawable());
}

// PropertyId gives a name its id, creating one if needed, while FindPropertyId only looks and
// returns -1 for an unknown name.
TEST(MaterialTest, PropertyIdsAreSharedAndStable) {
    int length = Material::PropertyId("_Length");
    EXPECT_GE(length, 0);
    // The name is put together at run time, so a match shows that ids depend on the characters and
    // not on the address of a literal.
    EXPECT_EQ(length, Material::PropertyId(std::string("_Len") + "gth"));
    EXPECT_EQ(length, Material::FindPropertyId("_Length"));
    EXPECT_NE(length, Material::PropertyId("_Width"));
    EXPECT_EQ("_Length", Material::PropertyName(length));

    EXPECT_EQ(-1, Material::FindPropertyId("_NeverUsedByAnything"));
    Material m;
    EXPECT_FALSE(m.HasFloat("_NeverUsedByAnything"));
    EXPECT_EQ(0.0f, m.GetFloat("_NeverUsedByAnything"));
    EXPECT_EQ(-1, Material::FindPropertyId("_NeverUsedByAnything"));  // reading did not store it
    // Ids outside the known range, below or above, give an empty name.
    EXPECT_EQ("", Material::PropertyName(-1));
    EXPECT_EQ("", Material::PropertyName(1 << 30));
}

// Each value type has its own store. A property set as one type is absent when asked for as
// another, and the read returns that type's default: 0 for an int, clear for a colour.
TEST(MaterialTest, FloatsIntsAndColoursAreKeptApart) {
    Material m("RootRibbon");
    EXPECT_EQ("RootRibbon", m.ShaderName());
    m.SetFloat("_Length", 2.5f);
    m.SetInt("_IsPoisoned", 1);
    m.SetColor("_Tint", {0.1f, 0.2f, 0.3f, 0.4f});

    EXPECT_TRUE(m.HasFloat("_Length"));
    EXPECT_FLOAT_EQ(2.5f, m.GetFloat(Material::PropertyId("_Length")));
    EXPECT_TRUE(m.HasInt("_IsPoisoned"));
    EXPECT_EQ(1, m.GetInt("_IsPoisoned"));
    EXPECT_EQ((Color{0.1f, 0.2f, 0.3f, 0.4f}), m.GetColor("_Tint"));

    EXPECT_FALSE(m.HasInt("_Length"));
    EXPECT_EQ(0, m.GetInt("_Length"));
    EXPECT_FALSE(m.HasFloat("_IsPoisoned"));
    EXPECT_FALSE(m.HasColor("_Width"));
    EXPECT_EQ(Color::Clear(), m.GetColor("_Width"));

    int id = Material::PropertyId("_WaterLength");
    // Writing by id and then by name reaches the same entry, so the second value replaces the
    // first. Together with "_Length" that makes two floats, not three.
    m.SetFloat(id, 1.0f);
    m.SetFloat("_WaterLength", 3.0f);
    EXPECT_FLOAT_EQ(3.0f, m.GetFloat(id));
    EXPECT_EQ(2u, m.Floats().size());

    m.SetFloat(-1, 9.0f);  // not an id: ignored
    m.SetInt(1 << 30, 9);
    EXPECT_EQ(2u, m.Floats().size());
    EXPECT_EQ(1u, m.Ints().size());
}

// Setting a value equal to the stored one leaves the version alone, so anything comparing versions
// sees no change.
TEST(MaterialTest, VersionGrowsOnlyOnRealChangesAndStorageIsReused) {
    Material m;
    int id = Material::PropertyId("_FillValue");
    m.SetFloat(id, 0.0f);
    const auto* storage = m.Floats().data();
    uint64_t version = m.Version();
    m.SetFloat(id, 0.0f);
    EXPECT_EQ(version, m.Version());
    // Every step differs from the one before, so 100 writes raise the version by exactly 100. They
    // overwrite one entry, which is why the storage pointer does not move.
    for (int i = 1; i <= 100; ++i) m.SetFloat("_FillValue", static_cast<float>(i) * 0.01f);
    EXPECT_EQ(version + 100, m.Version());
    EXPECT_EQ(storage, m.Floats().data());
    EXPECT_FLOAT_EQ(1.0f, m.GetFloat(id));
}

// A clone starts with the shader name and values of its source, and after that neither sees the
// other's changes. Both directions are tested.
TEST(MaterialTest, CloneIsIndependent) {
    Material shared("Pickup");
    shared.SetFloat("_FillValue", 1.0f);
    shared.SetInt("_IsPoisoned", 0);

    auto instance = shared.Clone();
    ASSERT_NE(nullptr, instance);
    EXPECT_EQ("Pickup", instance->ShaderName());
    EXPECT_FLOAT_EQ(1.0f, instance->GetFloat("_FillValue"));

    instance->SetFloat("_FillValue", 0.25f);
    instance->SetFloat("_Value", 7.0f);
    // Changed on the source after cloning; the instance must still read the 0 it was copied with.
    shared.SetInt("_IsPoisoned", 1);
    EXPECT_FLOAT_EQ(1.0f, shared.GetFloat("_FillValue"));
    EXPECT_FALSE(shared.HasFloat("_Value"));
    EXPECT_FLOAT_EQ(0.25f, instance->GetFloat("_FillValue"));
    EXPECT_EQ(0, instance->GetInt("_IsPoisoned"));
}
