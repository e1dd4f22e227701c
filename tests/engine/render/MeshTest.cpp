/*
 * Checks mesh data without drawing anything: the sizes, winding and normals of the primitives, the
 * way a hand-built mesh checks its triangles, the joining of normals at shared positions, and what
 * an object from CreatePrimitive draws. Mesh::Primitive gives the same mesh for a type on repeated
 * calls, so the last test can compare meshes by address. The first three tests work on a Mesh
 * alone; the last needs a World before it creates an object.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/log/Log.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Primitive.h"

namespace sky {
namespace {

TEST(MeshTest, PrimitivesHaveTheirSizesAndFrontFacesWindClockwiseAroundTheirNormals) {
    struct Case {
        PrimitiveType type;
        Vector3 size;
    };
    const Case cases[] = {{PrimitiveType::Cube, {1, 1, 1}},     {PrimitiveType::Sphere, {1, 1, 1}},
                          {PrimitiveType::Capsule, {1, 2, 1}},  {PrimitiveType::Cylinder, {1, 2, 1}},
                          {PrimitiveType::Plane, {10, 0, 10}},  {PrimitiveType::Quad, {1, 1, 0}}};
    for (const auto& c : cases) {
        const Mesh& m = *Mesh::Primitive(c.type);
        const std::string name(EnumName(c.type));
        EXPECT_EQ(m.bounds().size(), c.size) << name;
        EXPECT_EQ(m.bounds().center, Vector3::zero()) << name;
        // The loop below indexes normals with vertex indices, so a shorter array has to end the
        // test here instead of being read past its end.
        ASSERT_EQ(m.normals().size(), m.vertices().size()) << name;
        ASSERT_EQ(m.uv().size(), m.vertices().size()) << name;
        ASSERT_FALSE(m.triangles().empty()) << name;
        const auto& v = m.vertices();
        const auto& t = m.triangles();
        int wrong = 0;
        for (std::size_t i = 0; i < t.size(); i += 3) {
            // The order of the two edges sets the sign. For (0,0,0), (0,1,0), (1,0,0) the edges
            // are (0,1,0) and (1,0,0), and their cross product is (0,0,-1): clockwise seen from
            // -Z, facing -Z.
            const Vector3 face = Vector3::Cross(v[t[i + 1]] - v[t[i]], v[t[i + 2]] - v[t[i]]);
            const Vector3 n = m.normals()[t[i]] + m.normals()[t[i + 1]] + m.normals()[t[i + 2]];
            // A triangle without area has a zero cross product and counts as wrong too, since its
            // dot product is 0.
            if (Vector3::Dot(face, n) <= 0.0f) ++wrong;
        }
        EXPECT_EQ(wrong, 0) << name;
    }
    // The quad faces a camera looking along +Z; the plane faces up.
    EXPECT_EQ(Mesh::Primitive(PrimitiveType::Quad)->normals()[0], Vector3::back());
    EXPECT_EQ(Mesh::Primitive(PrimitiveType::Plane)->normals()[0], Vector3::up());
}

TEST(MeshTest, BuiltMeshesValidateTrianglesAndRecomputeNormalsAndBounds) {
    Mesh m;
    m.SetVertices({{0, 0, 0}, {0, 1, 0}, {1, 0, 0}});
    {
        LogCapture log;
        // With three vertices the highest valid index is 2, so 3 is refused. The next call is
        // refused because two indices make no whole triangle. Each refusal logs one error and
        // leaves the list empty.
        EXPECT_FALSE(m.SetTriangles({0, 1, 3}));
        EXPECT_FALSE(m.SetTriangles({0, 1}));
        EXPECT_EQ(log.Count(LogLevel::Error), 2u);
    }
    EXPECT_TRUE(m.triangles().empty());
    ASSERT_TRUE(m.SetTriangles({0, 1, 2}));
    m.RecalculateNormals();
    EXPECT_EQ(m.normals()[0], Vector3::back());  // clockwise seen from -Z
    EXPECT_EQ(m.bounds().max(), Vector3(1, 1, 0));
    const auto before = m.version();
    m.SetColors({Color::red(), Color::red(), Color::red()});
    EXPECT_GT(m.version(), before);
    // One vertex is left while the old indices reach 2, so keeping them would point outside the
    // vertex array.
    m.SetVertices({{0, 0, 0}});  // the triangles no longer fit
    EXPECT_TRUE(m.triangles().empty());
}

TEST(MeshTest, WeldedNormalsJoinTheDirectionsOfVerticesThatShareAPosition) {
    // Cube: every corner has three face normals; welded, they point along the diagonal.
    const Mesh& cube = *Mesh::Primitive(PrimitiveType::Cube);
    const auto cubeWelded = cube.WeldedNormals();
    ASSERT_EQ(cubeWelded.size(), cube.vertices().size());
    for (std::size_t i = 0; i < cubeWelded.size(); ++i) {
        // A corner such as (0.5, 0.5, 0.5) gives about (0.577, 0.577, 0.577), the same direction
        // as the sum of the three face normals +X, +Y and +Z.
        const Vector3 diagonal = (cube.vertices()[i] * 2.0f).normalized();
        EXPECT_NEAR((cubeWelded[i] - diagonal).magnitude(), 0.0f, 1e-5f) << i;
    }
    // Sphere: seam vertices repeat one direction, which counts once.
    const Mesh& sphere = *Mesh::Primitive(PrimitiveType::Sphere);
    const auto sphereWelded = sphere.WeldedNormals();
    for (std::size_t i = 0; i < sphereWelded.size(); ++i)
        EXPECT_NEAR(Vector3::Dot(sphereWelded[i], sphere.normals()[i]), 1.0f, 1e-3f) << i;
    // A two-sided quad: opposite normals cancel, so each vertex keeps its own.
    Mesh card;
    card.SetVertices({{0, 0, 0}, {0, 1, 0}, {1, 0, 0}, {0, 0, 0}, {0, 1, 0}, {1, 0, 0}});
    card.SetNormals({{0, 0, -1}, {0, 0, -1}, {0, 0, -1}, {0, 0, 1}, {0, 0, 1}, {0, 0, 1}});
    // The second triangle runs 3, 5, 4, the reverse of the first, so it faces +Z like the normals
    // of its vertices.
    ASSERT_TRUE(card.SetTriangles({0, 1, 2, 3, 5, 4}));
    const auto cardWelded = card.WeldedNormals();
    for (std::size_t i = 0; i < 6; ++i) EXPECT_EQ(cardWelded[i], card.normals()[i]) << i;
}

TEST(MeshTest, FilterMeshIsACopyAndPrimitiveObjectsDrawTheSharedMesh) {
    World world;
    GameObject& go = CreatePrimitive(PrimitiveType::Sphere);
    auto* filter = go.GetComponent<MeshFilter>();
    auto* renderer = go.GetComponent<MeshRenderer>();
    ASSERT_TRUE(filter && renderer);
    EXPECT_EQ(renderer->drawnMesh(), Mesh::Primitive(PrimitiveType::Sphere).get());
    // Asking for mesh() is what makes the copy: the renderer draws the shared sphere before this
    // call and the filter's own mesh after it. Edits through this reference therefore stay with
    // this object.
    Mesh& own = filter->mesh();
    EXPECT_NE(&own, Mesh::Primitive(PrimitiveType::Sphere).get());
    EXPECT_EQ(own.vertexCount(), Mesh::Primitive(PrimitiveType::Sphere)->vertexCount());
    EXPECT_EQ(renderer->drawnMesh(), &own);
    go.transform().SetPosition({0, 2, 0});
    go.transform().SetLocalScale({2, 2, 2});
    EXPECT_EQ(renderer->bounds().center, Vector3(0, 2, 0));
    // The renderer's bounds are in world space: a sphere of size 1 at scale 2 measures 2.
    EXPECT_EQ(renderer->bounds().size(), Vector3(2, 2, 2));
}

}  // namespace
}  // namespace sky
