// The 3D passes of a camera: clear, skybox, opaque meshes instanced by
// (material, mesh) in queue order (outlines last), then transparent meshes, particles, lines and trails
// sorted back to front, then world-space overlay batches.
#include <algorithm>
#include <cmath>
#include <optional>
#include <span>
#include <unordered_map>

#include "engine/core/GameObject.h"
#include "engine/math/Mathf.h"
#include "engine/render/Camera.h"
#include "engine/render/GLBackendState.h"
#include "engine/render/Light.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Texture.h"
#include "engine/render/TrailRenderer.h"

namespace sky::gl {

namespace {

// With 4-byte floats one instance takes 25 * 4 = 100 bytes. WriteInstance must append its floats
// in this order, because drawMesh computes its attribute offsets from the same layout.
constexpr int kInstanceFloats = 25;  // model matrix (16) + normal matrix (9)
constexpr GLsizei kInstanceStride = kInstanceFloats * sizeof(float);

GLenum ToGL(BlendMode b) {
    switch (b) {
        case BlendMode::Zero: return GL_ZERO;
        case BlendMode::One: return GL_ONE;
        case BlendMode::DstColor: return GL_DST_COLOR;
        case BlendMode::SrcColor: return GL_SRC_COLOR;
        case BlendMode::OneMinusDstColor: return GL_ONE_MINUS_DST_COLOR;
        case BlendMode::SrcAlpha: return GL_SRC_ALPHA;
        case BlendMode::OneMinusSrcColor: return GL_ONE_MINUS_SRC_COLOR;
        case BlendMode::DstAlpha: return GL_DST_ALPHA;
        case BlendMode::OneMinusDstAlpha: return GL_ONE_MINUS_DST_ALPHA;
        case BlendMode::SrcAlphaSaturate: return GL_SRC_ALPHA_SATURATE;
        case BlendMode::OneMinusSrcAlpha: return GL_ONE_MINUS_SRC_ALPHA;
    }
    // Reached only for a value outside the enum. Leaving out a default case lets compilers warn
    // when a new BlendMode is not handled.
    return GL_ONE;
}

// Clamps first, then adds 0.5 so that the cast rounds instead of truncating: 0.5 becomes 127.5 +
// 0.5 = 128, and both 1.0 and 2.0 become 255.
std::uint8_t Byte(float f) { return static_cast<std::uint8_t>(std::clamp(f, 0.0f, 1.0f) * 255.0f + 0.5f); }

// Six clip planes taken from a view-projection matrix, used to reject bounding spheres that lie
// wholly outside the view. The test is conservative: a sphere near a corner can pass without being
// on screen.
struct Frustum {
    float planes[6][4];
    explicit Frustum(const Matrix4x4& m) {
        for (int i = 0; i < 3; ++i)
            for (int sign = 0; sign < 2; ++sign) {
                float* p = planes[i * 2 + sign];
                const float s = sign == 0 ? 1.0f : -1.0f;
                // A clip-space point is inside when -w <= x, y, z <= w, so each plane is the
                // matrix's w row plus or minus one of its first three rows. The left plane, for
                // example, is row 3 + row 0, from w + x >= 0.
                for (int c = 0; c < 4; ++c) p[c] = m(3, c) + s * m(i, c);
                // Dividing by the length of the normal turns the plane equation into a true
                // distance, which Visible needs to compare it with a radius. A zero normal is left
                // alone to avoid dividing by zero.
                const float len = std::sqrt(p[0] * p[0] + p[1] * p[1] + p[2] * p[2]);
                if (len > 0.0f)
                    for (float& v : std::span<float>(p, 4)) v /= len;
            }
    }
    bool Visible(const Vector3& c, float radius) const {
        // Normals point inwards, so negative means outside. With radius 2, a centre at distance
        // -1.5 still reaches into the view, while one at -2.5 is rejected.
        for (const auto& p : planes)
            if (p[0] * c.x + p[1] * c.y + p[2] * c.z + p[3] < -radius) return false;
        return true;
    }
};

void WriteInstance(std::vector<float>& out, const Matrix4x4& m) {
    out.insert(out.end(), m.m, m.m + 16);
    // Inverse transpose of the upper 3x3 (up to scale; the shader normalises):
    // columns b x c, c x a, a x b of the columns a, b, c. A mirroring matrix
    // flips them back with the sign of the determinant.
    const Vector3 a(m.m[0], m.m[1], m.m[2]), b(m.m[4], m.m[5], m.m[6]), c(m.m[8], m.m[9], m.m[10]);
    // For a scale of (2, 1, 1) the cross products have lengths 1, 2 and 2, the same ratio as the
    // inverse scales 0.5, 1 and 1. No division is involved, so a matrix flattened along an axis
    // gives no infinities.
    Vector3 n0 = Vector3::Cross(b, c), n1 = Vector3::Cross(c, a), n2 = Vector3::Cross(a, b);
    // dot(a, b x c) is the determinant. With a scale of (-1, 1, 1), n0 comes out as (1, 0, 0) and
    // the determinant as -1, so the flip restores (-1, 0, 0).
    if (Vector3::Dot(a, n0) < 0.0f) {
        n0 = -n0;
        n1 = -n1;
        n2 = -n2;
    }
    const float n[9] = {n0.x, n0.y, n0.z, n1.x, n1.y, n1.z, n2.x, n2.y, n2.z};
    out.insert(out.end(), n, n + 9);
}

// Opaque renderers sharing a material and a mesh, drawn with a single instanced call. The matrices
// are borrowed, so they must stay in place until WriteInstance has copied them; firstInstance
// counts instances, not floats or bytes.
struct Group {
    const Material* material;
    const Mesh* mesh;
    std::vector<const Matrix4x4*> instances;
    int firstInstance = 0;
};

// Compares by address: two materials with equal settings but separate objects form separate
// groups.
struct GroupKey {
    const Material* material;
    const Mesh* mesh;
    bool operator==(const GroupKey&) const = default;
};
struct GroupKeyHash {
    std::size_t operator()(const GroupKey& k) const {
        // Multiplying one hash before the xor keeps the key from being symmetric in its two
        // pointers. Collisions are harmless, since operator== decides.
        return std::hash<const void*>()(k.material) * 31u ^ std::hash<const void*>()(k.mesh);
    }
};

enum class ItemKind { Mesh, Strip };

// A draw sorted with the transparent queue (or an opaque strip).
struct Item {
    ItemKind kind;
    int queue;
    int sortingOrder;
    // Squared distance to the eye; the order is the same as for the real distance and no square
    // root is needed.
    float distance;
    const Material* material;
    const Mesh* mesh = nullptr;
    int firstInstance = 0;  // Mesh
    int firstVertex = 0;    // Strip
    int vertexCount = 0;
};

// Emits the quad as two triangles, 0-1-2 and 0-2-3, so the corners must be given in order around
// the edge. Each quad adds six vertices, and no index buffer is used.
void PushQuad(std::vector<StripVertex>& out, const Vector3 c[4], const float uv[4][2], const Color col[4]) {
    static const int order[6] = {0, 1, 2, 0, 2, 3};
    for (int i : order)
        out.push_back({c[i].x, c[i].y, c[i].z, uv[i][0], uv[i][1], Byte(col[i].r), Byte(col[i].g), Byte(col[i].b),
                       Byte(col[i].a)});
}

// Camera-facing strip through points with per-point half widths and colours.
void BuildStrip(std::vector<StripVertex>& out, const std::vector<Vector3>& pts, const std::vector<float>& width,
                const std::vector<Color>& color, const std::vector<float>& u, const Vector3& eye) {
    // n points give n - 1 quads, so 5 points append 24 vertices. Fewer than two points append
    // nothing, and width, color and u must be as long as pts.
    const std::size_t n = pts.size();
    if (n < 2) return;
    std::vector<Vector3> side(n);
    for (std::size_t i = 0; i < n; ++i) {
        // The direction at an inner point spans both neighbours, so adjoining segments share one
        // side vector and meet without a gap. The end points use their single neighbour.
        Vector3 t = pts[std::min(i + 1, n - 1)] - pts[i == 0 ? 0 : i - 1];
        // Coinciding neighbours give no direction, so an arbitrary axis stands in and keeps the
        // cross product usable.
        if (t.sqrMagnitude() < 1e-12f) t = Vector3::right();
        Vector3 view = eye - pts[i];
        Vector3 s = Vector3::Cross(t, view).normalized();
        // A normalised vector has squared length 1, so a value below 0.5 means that the line
        // points straight at the eye and the cross product vanished. The world up axis then
        // supplies the sideways direction.
        if (s.sqrMagnitude() < 0.5f) s = Vector3::Cross(t, Vector3::up()).normalized();
        // width is the full width at the point; half of it goes to either side.
        side[i] = s * (width[i] * 0.5f);
    }
    for (std::size_t i = 0; i + 1 < n; ++i) {
        const Vector3 c[4] = {pts[i] - side[i], pts[i] + side[i], pts[i + 1] + side[i + 1], pts[i + 1] - side[i + 1]};
        const float uv[4][2] = {{u[i], 0.0f}, {u[i], 1.0f}, {u[i + 1], 1.0f}, {u[i + 1], 0.0f}};
        const Color col[4] = {color[i], color[i], color[i + 1], color[i + 1]};
        PushQuad(out, c, uv, col);
    }
}

// Applies blending, depth writes and culling together. These are global GL states, so each one is
// set on every call, or the previous material's choice would carry over.
void SetDrawState(const Material& m) {
    SetBlend(m);
    glDepthMask(m.zWrite() ? GL_TRUE : GL_FALSE);
    switch (m.cullMode()) {
        case 0: glDisable(GL_CULL_FACE); break;
        case 1: glEnable(GL_CULL_FACE); glCullFace(GL_FRONT); break;
        default: glEnable(GL_CULL_FACE); glCullFace(GL_BACK); break;
    }
}

void SetOutlineUniforms(Program& p, const Material& m) {
    const Color c = m.GetColor("_OutlineColor");
    glUniform4f(p.U("uOutlineColor"), c.r, c.g, c.b, c.a);
    glUniform1f(p.U("uOutlineWidth"), m.GetFloat("_OutlineWidth"));
    SetDrawState(m);
}

// Every uniform is written even when its feature is off, because a program keeps its uniform
// values between draws and would otherwise show those of the last material.
void SetMaterialUniforms(GLBackend::State& s, Program& p, const Material& m) {
    const Color c = m.color();
    glUniform4f(p.U("uColor"), c.r, c.g, c.b, c.a);
    const Vector2 sc = m.mainTextureScale(), of = m.mainTextureOffset();
    glUniform4f(p.U("uMainTexST"), sc.x, sc.y, of.x, of.y);
    glActiveTexture(GL_TEXTURE0);
    const auto tex = m.mainTexture();
    glBindTexture(GL_TEXTURE_2D, s.TextureFor(tex.get()));
    glUniform1i(p.U("uMainTex"), 0);
    glUniform1i(p.U("uLit"), m.shader().lit() ? 1 : 0);
    const Color e = m.IsKeywordEnabled("_EMISSION") ? m.GetColor("_EmissionColor") : Color::black();
    glUniform3f(p.U("uEmission"), e.r, e.g, e.b);
    // Without the keyword the cutoff is -1, which lies below the 0 to 1 range of alpha.
    glUniform1f(p.U("uCutoff"), m.IsKeywordEnabled("_ALPHATEST_ON") ? m.GetFloat("_Cutoff") : -1.0f);
    glUniform1i(p.U("uAdditive"), m.dstBlend() == BlendMode::One ? 1 : 0);
    SetDrawState(m);
}

// Paints the background with one triangle, without testing or writing depth, so whatever is drawn
// later covers it. It leaves the depth test and depth writes off; DrawCamera turns the test back
// on and SetDrawState sets the writes for each material.
void DrawSkybox(GLBackend::State& s, const Material& sky, const FrameLighting& f) {
    Program& p = s.skyProgram;
    glUseProgram(p.id);
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    const bool gradient = sky.shader().name() == "Skybox/Gradient";
    glUniform1i(p.U("uMode"), gradient ? 1 : 0);
    // Any skybox shader other than the gradient one uses its plain _Color as the top colour and an
    // exponent of 1.
    const Color top = gradient ? sky.GetColor("_TopColor") : sky.GetColor("_Color");
    const Color hor = sky.GetColor("_HorizonColor"), bot = sky.GetColor("_BottomColor");
    glUniform4f(p.U("uTop"), top.r, top.g, top.b, 1.0f);
    glUniform4f(p.U("uHorizon"), hor.r, hor.g, hor.b, 1.0f);
    glUniform4f(p.U("uBottom"), bot.r, bot.g, bot.b, 1.0f);
    glUniform1f(p.U("uExponent"), gradient ? sky.GetFloat("_Exponent") : 1.0f);
    glUniformMatrix4fv(p.U("uInvViewProj"), 1, GL_FALSE, f.viewProjection.inverse().data());
    glUniform3f(p.U("uCameraPos"), f.cameraPosition.x, f.cameraPosition.y, f.cameraPosition.z);
    // The draw reads no vertex attributes, but a core profile context still requires a bound
    // vertex array.
    glBindVertexArray(s.emptyVao);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    ++s.drawCalls;
    ++s.triangles;
}

}  // namespace

void SetBlend(const Material& m) {
    if (!m.blends()) {
        glDisable(GL_BLEND);
        return;
    }
    glEnable(GL_BLEND);
    // Colour as the material says; alpha accumulates coverage so the frame
    // stays opaque where something opaque was drawn.
    glBlendFuncSeparate(ToGL(m.srcBlend()), ToGL(m.dstBlend()), GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
}

// Reduces the scene's lights and settings to the values one camera's shaders need. The result
// depends on the camera position, so it has to be gathered again for each camera.
FrameLighting GatherLighting(RenderSystem& rs, const RenderSettings& settings, const Camera& camera) {
    FrameLighting f;
    f.cameraPosition = camera.transform().position();
    f.viewProjection = camera.projectionMatrix() * camera.worldToCameraMatrix();

    const Light* sun = nullptr;
    // Starts below zero so that a directional light with zero intensity can still be picked. On a
    // tie the first one in the list stays.
    float sunStrength = -1.0f;
    std::vector<const Light*> points;
    for (const auto& ref : rs.lights().items()) {
        const Light* l = ref.Get();
        if (!l || !l->isActiveAndEnabled()) continue;
        if (l->type == LightType::Directional) {
            // Judges a light by its strongest channel: intensity 2 with colour (0.5, 0.2, 0.1)
            // scores 1.0 and loses to a white light of intensity 1.5. Spot lights match neither
            // branch and are ignored.
            const float strength = l->intensity * std::max({l->color.r, l->color.g, l->color.b});
            if (strength > sunStrength) {
                sunStrength = strength;
                sun = l;
            }
        } else if (l->type == LightType::Point) {
            points.push_back(l);
        }
    }
    if (sun) {
        f.lightDirection = sun->transform().forward().normalized();
        f.lightColor = sun->color * sun->intensity;
    }
    // The four lights nearest to the camera win, whatever their range or brightness. The stable
    // sort keeps equally distant lights in list order.
    std::stable_sort(points.begin(), points.end(), [&](const Light* a, const Light* b) {
        return (a->transform().position() - f.cameraPosition).sqrMagnitude() <
               (b->transform().position() - f.cameraPosition).sqrMagnitude();
    });
    f.pointCount = static_cast<int>(std::min<std::size_t>(points.size(), 4));
    for (int i = 0; i < f.pointCount; ++i) {
        const Vector3 p = points[i]->transform().position();
        f.pointPos[i][0] = p.x;
        f.pointPos[i][1] = p.y;
        f.pointPos[i][2] = p.z;
        f.pointPos[i][3] = points[i]->range;
        const Color c = points[i]->color * points[i]->intensity;
        f.pointColor[i][0] = c.r;
        f.pointColor[i][1] = c.g;
        f.pointColor[i][2] = c.b;
    }
    f.ambientMode = settings.ambientMode == AmbientMode::Flat ? 0 : 1;
    f.ambientSky = settings.ambientSkyColor * settings.ambientIntensity;
    f.ambientEquator = settings.ambientEquatorColor * settings.ambientIntensity;
    f.ambientGround = settings.ambientGroundColor * settings.ambientIntensity;
    // Mode 0 stands for no fog, so switching fog off overrides the chosen mode.
    f.fogMode = settings.fog ? static_cast<int>(settings.fogMode) : 0;
    f.fogColor = settings.fogColor;
    f.fogDensity = settings.fogDensity;
    f.fogStart = settings.fogStartDistance;
    f.fogEnd = settings.fogEndDistance;
    return f;
}

// Must run while p is the current program, since glUniform calls write to whichever program is in
// use.
void SetLightingUniforms(Program& p, const FrameLighting& f) {
    glUniformMatrix4fv(p.U("uViewProj"), 1, GL_FALSE, f.viewProjection.data());
    glUniform3f(p.U("uCameraPos"), f.cameraPosition.x, f.cameraPosition.y, f.cameraPosition.z);
    glUniform3f(p.U("uLightDir"), f.lightDirection.x, f.lightDirection.y, f.lightDirection.z);
    glUniform3f(p.U("uLightColor"), f.lightColor.r, f.lightColor.g, f.lightColor.b);
    glUniform1i(p.U("uPointCount"), f.pointCount);
    // All four slots are uploaded each time, and uPointCount tells how many were filled.
    glUniform4fv(p.U("uPointPos"), 4, &f.pointPos[0][0]);
    glUniform3fv(p.U("uPointColor"), 4, &f.pointColor[0][0]);
    glUniform1i(p.U("uAmbientMode"), f.ambientMode);
    glUniform3f(p.U("uAmbientSky"), f.ambientSky.r, f.ambientSky.g, f.ambientSky.b);
    glUniform3f(p.U("uAmbientEquator"), f.ambientEquator.r, f.ambientEquator.g, f.ambientEquator.b);
    glUniform3f(p.U("uAmbientGround"), f.ambientGround.r, f.ambientGround.g, f.ambientGround.b);
    glUniform1i(p.U("uFogMode"), f.fogMode);
    glUniform3f(p.U("uFogColor"), f.fogColor.r, f.fogColor.g, f.fogColor.b);
    glUniform3f(p.U("uFogParams"), f.fogDensity, f.fogStart, f.fogEnd);
}

// Draws one camera in three stages: gather visible objects into groups and items, upload their
// instance and strip data, then issue the draws. The order matters because the draws refer to the
// uploaded data by offset. The buffers and vectors in s are reused by the next call.
void DrawCamera(GLBackend::State& s, RenderSystem& rs, Camera& camera) {
    const Rect pr = camera.pixelRect();
    const int vx = static_cast<int>(std::lround(pr.x)), vy = static_cast<int>(std::lround(pr.y));
    // A width of 0.4 rounds to 0 and is raised to 1, so the viewport never has an empty or
    // negative size.
    const int vw = std::max(1, static_cast<int>(std::lround(pr.width)));
    const int vh = std::max(1, static_cast<int>(std::lround(pr.height)));
    glViewport(vx, vy, vw, vh);
    // glClear ignores the viewport but obeys the scissor box. Without it, a camera covering part
    // of the target would clear the rest as well.
    glScissor(vx, vy, vw, vh);
    glEnable(GL_SCISSOR_TEST);
    // Clearing also obeys the write masks, so they are opened first; with depth writes off the
    // depth buffer would keep its old contents.
    glDepthMask(GL_TRUE);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glStencilMask(0xFF);

    const RenderSettings& settings = rs.settings();
    const Material* skybox = settings.skybox.get();
    const bool drawSky = camera.clearFlags == CameraClearFlags::Skybox && skybox &&
                         skybox->shader().program() == ShaderProgram::Skybox;
    switch (camera.clearFlags) {
        // Skybox clears to the background colour too, which is what remains visible when no usable
        // skybox material is set.
        case CameraClearFlags::Skybox:
        case CameraClearFlags::SolidColor: {
            const Color bg = camera.backgroundColor;
            glClearColor(bg.r, bg.g, bg.b, 1.0f);
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
            break;
        }
        // Keeps the colours already in the target, so this camera draws on top of them with fresh
        // depth.
        case CameraClearFlags::Depth:
            glClear(GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
            break;
        case CameraClearFlags::Nothing:
            break;
    }

    const FrameLighting f = GatherLighting(rs, settings, camera);
    if (drawSky) DrawSkybox(s, *skybox, f);

    // Held in an optional so that reset() can end the timing before the upload, which limits it to
    // the CPU gathering work.
    std::optional<ScopedTimer> building(std::in_place, s.buildSeconds);
    const Frustum frustum(f.viewProjection);
    const Vector3 eye = f.cameraPosition;
    const int mask = camera.cullingMask;
    auto layerVisible = [mask](const Component& c) {
        const int layer = c.gameObject().layer();
        // Layers outside 0 to 31 have no bit in the mask and count as visible; testing the range
        // first also avoids an invalid shift.
        return layer < 0 || layer > 31 || (mask & (1 << layer)) != 0;
    };

    // Gather meshes into instanced groups (opaque) or single items (transparent).
    std::unordered_map<GroupKey, std::size_t, GroupKeyHash> groupIndex;
    std::vector<Group> groups;
    std::vector<Item> items;
    std::vector<const Matrix4x4*> transparentMatrices;
    for (const auto& ref : rs.meshRenderers().items()) {
        const MeshRenderer* r = ref.Get();
        if (!r || !layerVisible(*r)) continue;
        const Mesh* mesh = r->drawnMesh();
        if (!mesh || mesh->triangles().empty()) continue;
        const auto& mats = r->sharedMaterials();
        // Only the first material is used, with the default standing in for a missing or null one.
        const Material* mat = !mats.empty() && mats[0] ? mats[0].get() : Material::Default().get();
        const Matrix4x4& m = r->transform().localToWorldMatrix();
        const Bounds& b = mesh->bounds();
        const Vector3 centre = m.MultiplyPoint3x4(b.center);
        // The longest column is the largest axis scale, which keeps the sphere large enough under
        // uneven scaling. Extents (1, 2, 2) have length 3, so with scales 1, 1 and 2 the radius is
        // 6.
        const float scale = std::sqrt(std::max({m.m[0] * m.m[0] + m.m[1] * m.m[1] + m.m[2] * m.m[2],
                                                m.m[4] * m.m[4] + m.m[5] * m.m[5] + m.m[6] * m.m[6],
                                                m.m[8] * m.m[8] + m.m[9] * m.m[9] + m.m[10] * m.m[10]}));
        if (!frustum.Visible(centre, b.extents.magnitude() * scale)) continue;
        // Transparent meshes stay single because each has to be sorted by its own distance, which
        // instancing would prevent.
        if (mat->isTransparentQueue()) {
            Item it{ItemKind::Mesh, mat->renderQueue(), r->sortingOrder, (centre - eye).sqrMagnitude(), mat, mesh};
            // Counts from the start of the transparent matrices for now; the offset of the opaque
            // instances is added once their number is known.
            it.firstInstance = static_cast<int>(transparentMatrices.size());
            transparentMatrices.push_back(&m);
            items.push_back(it);
        } else {
            // groups.size() is the index a new group will get. For a known key try_emplace ignores
            // it and returns the stored index. These indices hold only until groups is sorted
            // below, after which the map must not be used.
            auto [pos, added] = groupIndex.try_emplace(GroupKey{mat, mesh}, groups.size());
            if (added) groups.push_back({mat, mesh, {}, 0});
            groups[pos->second].instances.push_back(&m);
        }
    }

    // Instance data: opaque groups, then the transparent singles.
    s.instanceData.clear();
    int instanceCount = 0;
    // Within a queue, groups with the same material end up next to each other, which lets drawMesh
    // skip setting its uniforms again. Instance IDs rather than addresses decide the order.
    std::sort(groups.begin(), groups.end(), [](const Group& a, const Group& b) {
        if (a.material->renderQueue() != b.material->renderQueue())
            return a.material->renderQueue() < b.material->renderQueue();
        if (a.material != b.material) return a.material->GetInstanceID() < b.material->GetInstanceID();
        return a.mesh->GetInstanceID() < b.mesh->GetInstanceID();
    });
    for (Group& g : groups) {
        g.firstInstance = instanceCount;
        for (const Matrix4x4* m : g.instances) WriteInstance(s.instanceData, *m);
        instanceCount += static_cast<int>(g.instances.size());
    }
    // Groups of 3 and 5 instances start at 0 and 3, so the transparent ones begin at 8 and the
    // second of them gets index 9. This must happen before strips join items, while it holds
    // meshes only.
    const int transparentBase = instanceCount;
    for (const Matrix4x4* m : transparentMatrices) WriteInstance(s.instanceData, *m);
    for (Item& it : items) it.firstInstance += transparentBase;

    // Particles, lines and trails become pre-transformed strips.
    s.stripVertices.clear();
    const Vector3 camRight = camera.transform().right(), camUp = camera.transform().up();
    for (const auto& ref : rs.particleSystems().items()) {
        const ParticleSystem* ps = ref.Get();
        if (!ps || ps->particles().empty() || !layerVisible(*ps)) continue;
        const Material* mat = ps->material ? ps->material.get() : ParticleSystem::DefaultMaterial().get();
        const bool local = ps->simulationSpace == ParticleSimulationSpace::Local;
        const Matrix4x4& m = ps->transform().localToWorldMatrix();
        struct P {
            Vector3 pos;
            float size;
            Color color;
            float d;
        };
        std::vector<P> parts;
        parts.reserve(ps->particles().size());
        for (const Particle& p : ps->particles()) {
            const Vector3 w = local ? m.MultiplyPoint3x4(p.position) : p.position;
            parts.push_back({w, ps->SizeOf(p), ps->ColorOf(p), (w - eye).sqrMagnitude()});
        }
        // A system is one draw call and blends in vertex order, so its particles are sorted far to
        // near here. Against other items the whole system sorts by its transform's position.
        std::sort(parts.begin(), parts.end(), [](const P& a, const P& b) { return a.d > b.d; });
        Item it{ItemKind::Strip, mat->renderQueue(), 0, (ps->transform().position() - eye).sqrMagnitude(), mat};
        it.firstVertex = static_cast<int>(s.stripVertices.size());
        static const float uv[4][2] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
        for (const P& p : parts) {
            // Built from the camera's own axes, so all the squares lie parallel to the screen. A
            // size of 2 puts each edge 1 unit from the centre.
            const Vector3 r = camRight * (p.size * 0.5f), u = camUp * (p.size * 0.5f);
            const Vector3 c[4] = {p.pos - r - u, p.pos - r + u, p.pos + r + u, p.pos + r - u};
            const Color col[4] = {p.color, p.color, p.color, p.color};
            PushQuad(s.stripVertices, c, uv, col);
        }
        it.vertexCount = static_cast<int>(s.stripVertices.size()) - it.firstVertex;
        items.push_back(it);
    }
    // Turns one line or trail into an item sorted by the average of its points. Callers must pass
    // at least two points, as the average divides by their count.
    auto addStrip = [&](const Renderer& r, const std::vector<Vector3>& pts, const std::vector<float>& widths,
                        const std::vector<Color>& colors, const std::vector<float>& u) {
        const auto& mats = r.sharedMaterials();
        const Material* mat = !mats.empty() && mats[0] ? mats[0].get() : ParticleSystem::DefaultMaterial().get();
        Item it{ItemKind::Strip, mat->renderQueue(), r.sortingOrder, 0.0f, mat};
        Vector3 mid = Vector3::zero();
        for (const auto& p : pts) mid += p;
        it.distance = (mid / static_cast<float>(pts.size()) - eye).sqrMagnitude();
        it.firstVertex = static_cast<int>(s.stripVertices.size());
        BuildStrip(s.stripVertices, pts, widths, colors, u, eye);
        it.vertexCount = static_cast<int>(s.stripVertices.size()) - it.firstVertex;
        if (it.vertexCount > 0) items.push_back(it);
    };
    for (const auto& ref : rs.lineRenderers().items()) {
        const LineRenderer* lr = ref.Get();
        if (!lr || lr->positionCount() < 2 || !layerVisible(*lr)) continue;
        const auto pts = lr->WorldPositions();
        std::vector<float> along(pts.size(), 0.0f);
        // Measures progress by length, not by point index. Points at 0, 1 and 4 along a line give
        // t = 0, 0.25 and 1, so a width going from 1 to 3 is 1.5 at the middle point.
        for (std::size_t i = 1; i < pts.size(); ++i) along[i] = along[i - 1] + (pts[i] - pts[i - 1]).magnitude();
        // When all points coincide the length is zero; dividing by 1 instead leaves every t at 0.
        const float total = along.back() > 0.0f ? along.back() : 1.0f;
        std::vector<float> widths(pts.size());
        std::vector<Color> colors(pts.size());
        for (std::size_t i = 0; i < pts.size(); ++i) {
            const float t = along[i] / total;
            along[i] = t;
            widths[i] = Mathf::Lerp(lr->startWidth, lr->endWidth, t) * lr->widthMultiplier;
            colors[i] = Color::Lerp(lr->startColor, lr->endColor, t);
        }
        addStrip(*lr, pts, widths, colors, along);
    }
    for (const auto& ref : rs.trailRenderers().items()) {
        const TrailRenderer* tr = ref.Get();
        if (!tr || !layerVisible(*tr)) continue;
        const auto drawn = tr->DrawnPoints();
        if (drawn.size() < 2) continue;
        std::vector<Vector3> pts;
        std::vector<float> widths, u;
        std::vector<Color> colors;
        const float life = tr->time > 0.0f ? tr->time : 1.0f;
        for (const auto& p : drawn) {
            // Progress along a trail comes from age: with a time of 2, a point aged 0.5 gets t =
            // 0.25. New points therefore have the start width and colour, and old ones approach
            // the end values.
            const float t = std::clamp(p.age / life, 0.0f, 1.0f);
            pts.push_back(p.position);
            widths.push_back(Mathf::Lerp(tr->startWidth, tr->endWidth, t) * tr->widthMultiplier);
            colors.push_back(Color::Lerp(tr->startColor, tr->endColor, t));
            u.push_back(t);
        }
        addStrip(*tr, pts, widths, colors, u);
    }

    building.reset();

    // Upload the frame's instance and strip data once.
    glBindBuffer(GL_ARRAY_BUFFER, s.instanceVbo);
    const auto instanceBytes = static_cast<GLsizeiptr>(s.instanceData.size() * sizeof(float));
    if (instanceBytes > 0) {
        // Growing to twice the need spares later reallocations: if 1200 bytes exceed the capacity,
        // it becomes 2400.
        if (instanceBytes > s.instanceCapacity) s.instanceCapacity = instanceBytes * 2;
        // Passing null gives the buffer fresh storage, so the new data need not wait for earlier
        // draws that still read the old contents.
        glBufferData(GL_ARRAY_BUFFER, s.instanceCapacity, nullptr, GL_STREAM_DRAW);
        glBufferSubData(GL_ARRAY_BUFFER, 0, instanceBytes, s.instanceData.data());
    }
    glBindBuffer(GL_ARRAY_BUFFER, s.stripVbo);
    const auto stripBytes = static_cast<GLsizeiptr>(s.stripVertices.size() * sizeof(StripVertex));
    if (stripBytes > 0) {
        if (stripBytes > s.stripCapacity) s.stripCapacity = stripBytes * 2;
        glBufferData(GL_ARRAY_BUFFER, s.stripCapacity, nullptr, GL_STREAM_DRAW);
        glBufferSubData(GL_ARRAY_BUFFER, 0, stripBytes, s.stripVertices.data());
    }

    glEnable(GL_DEPTH_TEST);
    // LEQUAL lets a surface pass at exactly the depth already stored, so geometry drawn again at
    // the same place is not rejected.
    glDepthFunc(GL_LEQUAL);
    const Material* bound = nullptr;
    Program* boundProgram = nullptr;
    // Lighting is uploaded only when the program changes. The material is forgotten at the same
    // time, because its uniforms were written to the previous program.
    auto use = [&](Program& p) {
        if (boundProgram == &p) return;
        glUseProgram(p.id);
        SetLightingUniforms(p, f);
        boundProgram = &p;
        bound = nullptr;
    };
    auto drawMesh = [&](const Material& mat, const Mesh& mesh, int first, int count) {
        GpuMesh* gm = s.MeshFor(mesh);
        if (!gm) return;
        const bool outline = mat.shader().program() == ShaderProgram::Outline;
        Program& program = outline ? s.outlineProgram : s.meshProgram;
        use(program);
        if (outline) s.UploadWeldedNormals(*gm, mesh);
        if (bound != &mat) {
            if (outline) SetOutlineUniforms(program, mat);
            else SetMaterialUniforms(s, program, mat);
            bound = &mat;
        }
        glBindVertexArray(gm->vao);
        // glVertexAttribPointer records the buffer bound at that moment, and binding a vertex
        // array does not restore this binding, so it is set again for each draw.
        glBindBuffer(GL_ARRAY_BUFFER, s.instanceVbo);
        // The group's start is built into the attribute offsets: instance 3 begins at byte 300,
        // and its normal matrix at 300 + 64 = 364.
        const auto base = static_cast<std::size_t>(first) * kInstanceStride;
        // An attribute holds at most four floats, so the model matrix fills slots 4 to 7 by column
        // and the normal matrix slots 8 to 10.
        for (GLuint c = 0; c < 4; ++c)
            glVertexAttribPointer(4 + c, 4, GL_FLOAT, GL_FALSE, kInstanceStride,
                                  reinterpret_cast<void*>(base + c * 4 * sizeof(float)));
        for (GLuint c = 0; c < 3; ++c)
            glVertexAttribPointer(8 + c, 3, GL_FLOAT, GL_FALSE, kInstanceStride,
                                  reinterpret_cast<void*>(base + (16 + c * 3) * sizeof(float)));
        glDrawElementsInstanced(GL_TRIANGLES, gm->indexCount, GL_UNSIGNED_INT, nullptr, count);
        ++s.drawCalls;
        s.triangles += gm->indexCount / 3 * count;
    };
    auto drawStrip = [&](const Item& it) {
        use(s.stripProgram);
        if (bound != it.material) {
            SetMaterialUniforms(s, s.stripProgram, *it.material);
            bound = it.material;
        }
        // Has to follow SetMaterialUniforms, which may switch culling on. Strips are built to face
        // the eye and should show whichever way their triangles wind.
        glDisable(GL_CULL_FACE);
        glBindVertexArray(s.stripVao);
        glDrawArrays(GL_TRIANGLES, it.firstVertex, it.vertexCount);
        ++s.drawCalls;
        s.triangles += it.vertexCount / 3;
        bound = nullptr;  // the cull state was changed behind the material
    };

    // Opaque: groups in queue order, then opaque strips.
    for (const Group& g : groups) drawMesh(*g.material, *g.mesh, g.firstInstance, static_cast<int>(g.instances.size()));
    // These point into items, so nothing may be added to items from here on.
    std::vector<const Item*> opaqueStrips, transparent;
    for (const Item& it : items) (it.material->isTransparentQueue() ? transparent : opaqueStrips).push_back(&it);
    for (const Item* it : opaqueStrips) drawStrip(*it);

    // Transparent: by queue, then sorting order, then back to front.
    std::stable_sort(transparent.begin(), transparent.end(), [](const Item* a, const Item* b) {
        if (a->queue != b->queue) return a->queue < b->queue;
        if (a->sortingOrder != b->sortingOrder) return a->sortingOrder < b->sortingOrder;
        return a->distance > b->distance;
    });
    for (const Item* it : transparent) {
        if (it->kind == ItemKind::Mesh) drawMesh(*it->material, *it->mesh, it->firstInstance, 1);
        else drawStrip(*it);
    }

    // World-space canvases, depth-tested against the scene.
    for (const auto& batch : rs.overlays())
        if (batch.space == OverlaySpace::World) DrawOverlayBatch(s, batch, f.viewProjection * batch.localToWorld, true);

    // Materials leave their own blend, cull and depth settings behind, so the state is put back
    // for whatever draws next.
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_SCISSOR_TEST);
}

}  // namespace sky::gl
