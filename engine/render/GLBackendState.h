#pragma once
// Internal to the GL backend: GL objects, caches and the per-frame scratch
// buffers, and the passes that use them (GLBackend_*.cpp).
#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include <epoxy/gl.h>

#include "engine/core/Object.h"
#include "engine/math/Color.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Vector3.h"
#include "engine/render/FontAtlas.h"
#include "engine/render/GLBackend.h"
#include "engine/render/OverlayBatch.h"

namespace sky {

class Camera;
class Material;
class Mesh;
class Texture;
class RenderSettings;

namespace gl {

// Adds the time from construction to destruction to a counter.
class ScopedTimer {
public:
    explicit ScopedTimer(double& seconds) : seconds_(seconds), start_(std::chrono::steady_clock::now()) {}
    ~ScopedTimer() { seconds_ += std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count(); }
    ScopedTimer(const ScopedTimer&) = delete;
    ScopedTimer& operator=(const ScopedTimer&) = delete;

private:
    double& seconds_;
    std::chrono::steady_clock::time_point start_;
};

struct Program {
    GLuint id = 0;
    std::unordered_map<std::string, GLint> uniforms;
    GLint U(const char* name);  // cached location (-1 when unused)
};

struct GpuMesh {
    GLuint vao = 0;
    GLuint vbo = 0;
    GLuint ibo = 0;
    GLsizei indexCount = 0;
    std::uint32_t version = 0;
    std::uint64_t lastUsed = 0;
    GLuint weldedVbo = 0;  // welded normals (attribute 11), made on the first outline draw
    std::uint32_t weldedVersion = 0;
    void Delete() {
        glDeleteVertexArrays(1, &vao);
        const GLuint buffers[] = {vbo, ibo, weldedVbo};
        glDeleteBuffers(3, buffers);
    }
};

struct GpuTexture {
    GLuint id = 0;
    std::uint32_t version = 0;
    int filter = -1;
    int wrap = -1;
    std::uint64_t lastUsed = 0;
};

// Pre-transformed vertex of billboards, lines and trails (world space).
struct StripVertex {
    float x, y, z;
    float u, v;
    std::uint8_t r, g, b, a;
};

// Overlay vertex: position in overlay units, uv, colour, clip rect.
struct OverlayVertex {
    float x, y;
    float u, v;
    std::uint8_t r, g, b, a;
    float clipMinX, clipMinY, clipMaxX, clipMaxY;
};

// Lighting and fog of one camera's pass.
struct FrameLighting {
    Vector3 lightDirection{0.0f, -1.0f, 0.0f};
    Color lightColor = Color::black();
    int pointCount = 0;
    float pointPos[4][4] = {};
    float pointColor[4][3] = {};
    int ambientMode = 0;  // 0 flat, 1 gradient
    Color ambientSky, ambientEquator, ambientGround;
    int fogMode = 0;  // 0 off, 1 linear, 2 exp, 3 exp2
    Color fogColor;
    float fogDensity = 0.0f, fogStart = 0.0f, fogEnd = 0.0f;
    Vector3 cameraPosition;
    Matrix4x4 viewProjection;
};

}  // namespace gl

struct GLBackend::State {
    int width = 0;
    int height = 0;
    // The frame's colour (what the window shows and screenshots read); with
    // multisampling the frame is drawn into msFbo and resolved into it.
    GLuint fbo = 0;
    GLuint colorRb = 0;
    GLuint depthRb = 0;  // on msFbo when multisampling, else on fbo
    int samples = 0;
    GLuint msFbo = 0;
    GLuint msColorRb = 0;
    GLuint DrawFbo() const { return msFbo ? msFbo : fbo; }

    gl::Program meshProgram;
    gl::Program stripProgram;
    gl::Program outlineProgram;
    gl::Program skyProgram;
    gl::Program overlayProgram;
    gl::Program postProgram;

    GLuint instanceVbo = 0;
    GLsizeiptr instanceCapacity = 0;
    GLuint stripVao = 0, stripVbo = 0;
    GLsizeiptr stripCapacity = 0;
    GLuint overlayVao = 0, overlayVbo = 0;
    GLsizeiptr overlayCapacity = 0;
    GLuint emptyVao = 0;  // fullscreen triangles

    std::unordered_map<InstanceId, gl::GpuMesh> meshes;
    std::unordered_map<InstanceId, gl::GpuTexture> textures;
    std::shared_ptr<Texture> white;
    FontAtlas atlas;

    std::uint64_t frame = 0;
    bool reportedError = false;
    int drawCalls = 0;
    int triangles = 0;
    double buildSeconds = 0;  // CPU time building draw lists this frame

    // Scratch, kept between frames to avoid reallocations.
    std::vector<float> instanceData;
    std::vector<gl::StripVertex> stripVertices;
    std::vector<gl::OverlayVertex> overlayVertices;

    GLuint TextureFor(const Texture* texture);
    gl::GpuMesh* MeshFor(const Mesh& mesh);
    void UploadWeldedNormals(gl::GpuMesh& g, const Mesh& mesh);
    void EnsureTarget(int w, int h);
    void EvictUnused();
    void Destroy();
};

namespace gl {

bool BuildPrograms(GLBackend::State& s);
void SetBlend(const Material& m);
void SetLightingUniforms(Program& p, const FrameLighting& f);
FrameLighting GatherLighting(RenderSystem& rs, const RenderSettings& settings, const Camera& camera);
// One camera: clear, skybox, opaque, transparent, world-space overlays.
void DrawCamera(GLBackend::State& s, RenderSystem& rs, Camera& camera);
void DrawPostEffects(GLBackend::State& s, RenderSystem& rs);
// Screen-space overlay batches over the whole target.
void DrawScreenOverlays(GLBackend::State& s, const std::vector<const OverlayBatch*>& batches);
// A batch with the given matrix; depthTest for world-space canvases.
void DrawOverlayBatch(GLBackend::State& s, const OverlayBatch& batch, const Matrix4x4& matrix, bool depthTest);

}  // namespace gl
}  // namespace sky
