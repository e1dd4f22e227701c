/*
 * Draws a RenderSystem's frames with OpenGL 3.3 into an offscreen target, then copies the result
 * to the window or to memory. Create checks the context, and Init builds the programs and vertex
 * layouts. Render sizes the target, draws the cameras, post effects and screen overlays in that
 * order, and resolves multisampling into fbo, which Present and ReadPixels read. State keeps GPU
 * copies of meshes and textures by instance id, uploads them again when the source's version
 * changes and drops them after a time without use. The GL calls need the window's context to be
 * current.
 */
#include "engine/render/GLBackend.h"

#include <algorithm>
#include <cstring>

#include "engine/log/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/GLBackendState.h"
#include "engine/render/Mesh.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Texture.h"
#include "engine/render/Window.h"

namespace sky {

namespace gl {

// Looks a uniform location up once per program and remembers it. A name the linked program does
// not use is cached as -1, which glUniform calls silently ignore.
GLint Program::U(const char* name) {
    auto it = uniforms.find(name);
    if (it != uniforms.end()) return it->second;
    const GLint loc = glGetUniformLocation(id, name);
    uniforms.emplace(name, loc);
    return loc;
}

namespace {

// Per-instance model and normal matrices of the instanced mesh programs.
const char* kInstanceGLSL = R"(
layout(location = 4) in vec4 iModel0;
layout(location = 5) in vec4 iModel1;
layout(location = 6) in vec4 iModel2;
layout(location = 7) in vec4 iModel3;
layout(location = 8) in vec3 iNormal0;
layout(location = 9) in vec3 iNormal1;
layout(location = 10) in vec3 iNormal2;
)";

// Has no #version line of its own: BuildPrograms puts the header and kInstanceGLSL in front, which
// declare the iModel and iNormal inputs used here. Normals go through their own matrix because the
// model matrix would tilt them under uneven scale.
const char* kMeshVS = R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUV;
layout(location = 3) in vec4 aColor;
uniform mat4 uViewProj;
uniform vec4 uMainTexST;
out vec3 vWorldPos;
out vec3 vNormal;
out vec2 vUV;
out vec4 vColor;
void main() {
    vec4 wp = mat4(iModel0, iModel1, iModel2, iModel3) * vec4(aPos, 1.0);
    vWorldPos = wp.xyz;
    vNormal = mat3(iNormal0, iNormal1, iNormal2) * aNormal;
    vUV = aUV * uMainTexST.xy + uMainTexST.zw;
    vColor = aColor;
    gl_Position = uViewProj * wp;
}
)";

// Lighting and fog shared by the mesh and strip fragment shaders.
const char* kLightingGLSL = R"(
uniform vec3 uCameraPos;
uniform vec3 uLightDir;
uniform vec3 uLightColor;
uniform int uPointCount;
uniform vec4 uPointPos[4];
uniform vec3 uPointColor[4];
uniform int uAmbientMode;
uniform vec3 uAmbientSky;
uniform vec3 uAmbientEquator;
uniform vec3 uAmbientGround;
uniform int uFogMode;
uniform vec3 uFogColor;
uniform vec3 uFogParams;
vec3 Ambient(vec3 n) {
    if (uAmbientMode == 0) return uAmbientSky;
    float up = clamp(n.y, -1.0, 1.0);
    return up >= 0.0 ? mix(uAmbientEquator, uAmbientSky, up) : mix(uAmbientEquator, uAmbientGround, -up);
}
vec3 Lighting(vec3 n, vec3 worldPos) {
    vec3 light = Ambient(n) + uLightColor * max(dot(n, -uLightDir), 0.0);
    for (int i = 0; i < uPointCount; ++i) {
        vec3 d = uPointPos[i].xyz - worldPos;
        float dist = length(d);
        float att = clamp(1.0 - dist / max(uPointPos[i].w, 1e-4), 0.0, 1.0);
        light += uPointColor[i] * max(dot(n, d / max(dist, 1e-4)), 0.0) * att * att;
    }
    return light;
}
float FogFactor(vec3 worldPos) {
    if (uFogMode == 0) return 1.0;
    float dist = length(worldPos - uCameraPos);
    if (uFogMode == 1) {
        float span = uFogParams.z - uFogParams.y;
        return span <= 0.0 ? (dist >= uFogParams.z ? 0.0 : 1.0) : clamp((uFogParams.z - dist) / span, 0.0, 1.0);
    }
    float d = uFogParams.x * dist;
    return clamp(uFogMode == 2 ? exp(-d) : exp(-d * d), 0.0, 1.0);
}
)";

// The cutoff test comes before lighting so that discarded pixels skip that work. Back faces flip
// their normal, so both sides of a surface are lit from the side that is seen. Emission is added
// after lighting, which keeps it visible in the dark, and fog comes last so that it covers
// emission as well.
const char* kMeshFS = R"(
in vec3 vWorldPos;
in vec3 vNormal;
in vec2 vUV;
in vec4 vColor;
uniform sampler2D uMainTex;
uniform vec4 uColor;
uniform int uLit;
uniform vec3 uEmission;
uniform float uCutoff;
out vec4 fragColor;
void main() {
    vec4 c = texture(uMainTex, vUV) * uColor * vColor;
    if (c.a < uCutoff) discard;
    if (uLit == 1) {
        vec3 n = normalize(vNormal);
        if (!gl_FrontFacing) n = -n;
        c.rgb *= Lighting(n, vWorldPos);
    }
    c.rgb += uEmission;
    c.rgb = mix(uFogColor, c.rgb, FogFactor(vWorldPos));
    fragColor = c;
}
)";

// Outline hull: each vertex moves along its welded normal so that every face
// moves out by uOutlineWidth metres in world space (the division keeps hard
// edges closed; its floor stops spikes at very sharp corners).
const char* kOutlineVS = R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 11) in vec3 aWelded;
uniform mat4 uViewProj;
uniform float uOutlineWidth;
out vec3 vWorldPos;
void main() {
    mat3 nm = mat3(iNormal0, iNormal1, iNormal2);
    vec3 n = normalize(nm * aNormal);
    vec3 w = normalize(nm * aWelded);
    vec4 wp = mat4(iModel0, iModel1, iModel2, iModel3) * vec4(aPos, 1.0);
    wp.xyz += w * (uOutlineWidth / max(dot(w, n), 0.25));
    vWorldPos = wp.xyz;
    gl_Position = uViewProj * wp;
}
)";

// Takes uFogColor and FogFactor from kLightingGLSL, so outlines fade into the fog together with
// the meshes they surround. The alpha is left out of the fog mix.
const char* kOutlineFS = R"(
in vec3 vWorldPos;
uniform vec4 uOutlineColor;
out vec4 fragColor;
void main() {
    fragColor = vec4(mix(uFogColor, uOutlineColor.rgb, FogFactor(vWorldPos)), uOutlineColor.a);
}
)";

// Strip vertices are already in world space, so there is no model matrix and no per-instance
// input.
const char* kStripVS = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec2 aUV;
layout(location = 2) in vec4 aColor;
uniform mat4 uViewProj;
uniform vec4 uMainTexST;
out vec3 vWorldPos;
out vec2 vUV;
out vec4 vColor;
void main() {
    vWorldPos = aPos;
    vUV = aUV * uMainTexST.xy + uMainTexST.zw;
    vColor = aColor;
    gl_Position = uViewProj * vec4(aPos, 1.0);
}
)";

// Strips are unlit; from the shared lighting source they use just the fog.
const char* kStripFS = R"(
in vec3 vWorldPos;
in vec2 vUV;
in vec4 vColor;
uniform sampler2D uMainTex;
uniform vec4 uColor;
uniform int uAdditive;
out vec4 fragColor;
void main() {
    vec4 c = texture(uMainTex, vUV) * uColor * vColor;
    float f = FogFactor(vWorldPos);
    // Additive effects fade out in fog instead of turning fog-coloured.
    c.rgb = uAdditive == 1 ? c.rgb * f : mix(uFogColor, c.rgb, f);
    fragColor = c;
}
)";

// Makes one triangle that covers the screen from gl_VertexID alone: corners (-1,-1), (3,-1) and
// (-1,3). With z equal to w it lies at depth 1.0, the far end of the range. vDir runs from the
// camera to the far plane and is left unnormalised, since it interpolates correctly across the
// flat plane just in that form.
const char* kSkyVS = R"(#version 330 core
uniform mat4 uInvViewProj;
uniform vec3 uCameraPos;
out vec3 vDir;
void main() {
    vec2 p = vec2((gl_VertexID == 1) ? 3.0 : -1.0, (gl_VertexID == 2) ? 3.0 : -1.0);
    vec4 w = uInvViewProj * vec4(p, 1.0, 1.0);
    vDir = w.xyz / w.w - uCameraPos;
    gl_Position = vec4(p, 1.0, 1.0);
}
)";

// Mode 0 fills the sky with uTop. Otherwise the height of the view direction blends from the
// horizon to the top or bottom colour, and the exponent shapes the blend: at y = 0.25 an exponent
// of 0.5 gives an even mix, while 1 gives a quarter. The floor of 0.01 keeps pow away from a zero
// or negative exponent.
const char* kSkyFS = R"(#version 330 core
in vec3 vDir;
uniform int uMode;
uniform vec4 uTop;
uniform vec4 uHorizon;
uniform vec4 uBottom;
uniform float uExponent;
out vec4 fragColor;
void main() {
    if (uMode == 0) { fragColor = vec4(uTop.rgb, 1.0); return; }
    float y = normalize(vDir).y;
    float e = max(uExponent, 0.01);
    vec3 c = y >= 0.0 ? mix(uHorizon.rgb, uTop.rgb, pow(y, e)) : mix(uHorizon.rgb, uBottom.rgb, pow(-y, e));
    fragColor = vec4(c, 1.0);
}
)";

// Passes the position on before uMatrix is applied, so the fragment shader can compare it with a
// clip rectangle in the same units as the vertices. As the rectangle is a vertex attribute, quads
// with different clips can share one draw call.
const char* kOverlayVS = R"(#version 330 core
layout(location = 0) in vec2 aPos;
layout(location = 1) in vec2 aUV;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec4 aClip;
uniform mat4 uMatrix;
out vec2 vPos;
out vec2 vUV;
out vec4 vColor;
out vec4 vClip;
void main() {
    vPos = aPos;
    vUV = aUV;
    vColor = aColor;
    vClip = aClip;
    gl_Position = uMatrix * vec4(aPos, 0.0, 1.0);
}
)";

// Clip holds min x, min y, max x, max y. The minimum edge is inside and the maximum edge outside,
// so two rectangles that touch never both draw a pixel on their common border. With uDiscardBelow
// at 0 no pixel is dropped for its alpha.
const char* kOverlayFS = R"(#version 330 core
in vec2 vPos;
in vec2 vUV;
in vec4 vColor;
in vec4 vClip;
uniform sampler2D uTex;
uniform float uDiscardBelow;
out vec4 fragColor;
void main() {
    if (vPos.x < vClip.x || vPos.y < vClip.y || vPos.x >= vClip.z || vPos.y >= vClip.w) discard;
    vec4 c = texture(uTex, vUV) * vColor;
    if (c.a < uDiscardBelow) discard;
    fragColor = c;
}
)";

// The same screen-covering triangle as the sky's; over its visible part vUV runs from 0 to 1.
const char* kPostVS = R"(#version 330 core
out vec2 vUV;
void main() {
    vec2 p = vec2((gl_VertexID == 1) ? 3.0 : -1.0, (gl_VertexID == 2) ? 3.0 : -1.0);
    vUV = p * 0.5 + 0.5;
    gl_Position = vec4(p, 0.0, 1.0);
}
)";

// Outputs a colour factor and samples no scene texture. The distance from the centre is scaled by
// the square root of 2 so that r is 1 in the corners. Smoothness 0 starts the darkening at r =
// 0.6, smoothness 1 at the centre. With uVignette at 0.5 a corner ends at half the tint.
const char* kPostFS = R"(#version 330 core
in vec2 vUV;
uniform vec3 uTint;
uniform float uVignette;
uniform float uSmoothness;
out vec4 fragColor;
void main() {
    float r = length(vUV - vec2(0.5)) * 1.41421356;
    float v = uVignette * smoothstep(0.6 * (1.0 - clamp(uSmoothness, 0.0, 1.0)), 1.0, r);
    fragColor = vec4(uTint * (1.0 - v), 1.0);
}
)";

// Gives back a shader the caller must delete, or 0 after logging the driver's message and deleting
// the failed shader.
GLuint Compile(GLenum type, const std::string& source, const char* label) {
    const GLuint sh = glCreateShader(type);
    const char* src = source.c_str();
    glShaderSource(sh, 1, &src, nullptr);
    glCompileShader(sh);
    GLint ok = 0;
    glGetShaderiv(sh, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[2048] = {};
        glGetShaderInfoLog(sh, sizeof(log), nullptr, log);
        Log::Error("GLBackend: {} shader does not compile: {}", label, log);
        glDeleteShader(sh);
        return 0;
    }
    return sh;
}

bool Link(Program& p, const std::string& vs, const std::string& fs, const char* label) {
    // Both stages are compiled before either result is checked, so errors in both reach the log in
    // one run.
    const GLuint v = Compile(GL_VERTEX_SHADER, vs, label);
    const GLuint f = Compile(GL_FRAGMENT_SHADER, fs, label);
    if (!v || !f) {
        if (v) glDeleteShader(v);
        if (f) glDeleteShader(f);
        return false;
    }
    p.id = glCreateProgram();
    glAttachShader(p.id, v);
    glAttachShader(p.id, f);
    glLinkProgram(p.id);
    // Attached shaders are just marked for deletion here; GL frees them together with the program.
    glDeleteShader(v);
    glDeleteShader(f);
    GLint ok = 0;
    glGetProgramiv(p.id, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[2048] = {};
        glGetProgramInfoLog(p.id, sizeof(log), nullptr, log);
        Log::Error("GLBackend: {} program does not link: {}", label, log);
        // p.id stays set, so Destroy still deletes the program that failed to link.
        return false;
    }
    return true;
}

}  // namespace

// Builds the programs in turn and stops at the first failure. GLSL wants #version before any other
// code, so stages joined from several pieces get it from header, while the self-contained ones
// carry it in their own source.
bool BuildPrograms(GLBackend::State& s) {
    const std::string header = "#version 330 core\n";
    return Link(s.meshProgram, header + kInstanceGLSL + kMeshVS, header + kLightingGLSL + kMeshFS, "mesh") &&
           Link(s.stripProgram, kStripVS, header + kLightingGLSL + kStripFS, "strip") &&
           Link(s.outlineProgram, header + kInstanceGLSL + kOutlineVS, header + kLightingGLSL + kOutlineFS,
                "outline") &&
           Link(s.skyProgram, kSkyVS, kSkyFS, "skybox") && Link(s.overlayProgram, kOverlayVS, kOverlayFS, "overlay") &&
           Link(s.postProgram, kPostVS, kPostFS, "post");
}

}  // namespace gl

// ---- State -----------------------------------------------------------------

GLuint GLBackend::State::TextureFor(const Texture* texture) {
    // Untextured draws sample plain white, which lets the shaders multiply by a texture without a
    // special case.
    if (!texture) texture = white.get();
    // Creates an empty entry on first use; its zero id then makes the code below generate the
    // texture.
    gl::GpuTexture& t = textures[texture->GetInstanceID()];
    t.lastUsed = frame;
    const int filter = static_cast<int>(texture->filterMode);
    const int wrap = static_cast<int>(texture->wrapMode);
    if (!t.id) glGenTextures(1, &t.id);
    // Filter and wrap belong to the texture object, so a change in them alone sets parameters
    // without uploading the pixels again. When this block runs it leaves the texture bound to the
    // active unit, otherwise the binding is untouched; callers have to bind the returned id
    // themselves.
    if (t.version != texture->version() || t.filter != filter || t.wrap != wrap) {
        glBindTexture(GL_TEXTURE_2D, t.id);
        if (t.version != texture->version()) {
            glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
            glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, texture->width(), texture->height(), 0, GL_RGBA,
                         GL_UNSIGNED_BYTE, texture->pixels().data());
            // The mipmapped minification filter needs a full mip chain, and new pixels make the
            // old levels stale.
            if (texture->filterMode == FilterMode::Bilinear) glGenerateMipmap(GL_TEXTURE_2D);
        }
        const bool point = texture->filterMode == FilterMode::Point;
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, point ? GL_NEAREST : GL_LINEAR_MIPMAP_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, point ? GL_NEAREST : GL_LINEAR);
        const GLint w = texture->wrapMode == TextureWrapMode::Clamp ? GL_CLAMP_TO_EDGE : GL_REPEAT;
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, w);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, w);
        // A point-filtered texture has just level 0, so the range of levels is cut to match.
        if (point && t.version != texture->version()) glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
        t.version = texture->version();
        t.filter = filter;
        t.wrap = wrap;
    }
    return t.id;
}

// Returns the GPU copy of a mesh, uploading it when it is new or its version has moved on, and
// null when there is nothing to draw. The pointer leads into the cache, so don't keep it across
// frames: EvictUnused may erase the entry.
gl::GpuMesh* GLBackend::State::MeshFor(const Mesh& mesh) {
    gl::GpuMesh& g = meshes[mesh.GetInstanceID()];
    g.lastUsed = frame;
    // A mesh without indices is cached as well, so it is not rebuilt on each request.
    if (g.vao && g.version == mesh.version()) return g.indexCount > 0 ? &g : nullptr;

    if (!g.vao) {
        glGenVertexArrays(1, &g.vao);
        glGenBuffers(1, &g.vbo);
        glGenBuffers(1, &g.ibo);
    }
    // Interleaved position, normal, uv, colour (36 bytes).
    struct V {
        float p[3], n[3], uv[2];
        std::uint8_t c[4];
    };
    const auto& pos = mesh.vertices();
    const std::vector<Vector3> nrm = mesh.DrawnNormals();
    const auto& uv = mesh.uv();
    const auto& col = mesh.colors();
    // Optional streams count when they have one entry per vertex; otherwise uv falls back to 0 and
    // colour to white.
    const bool hasUV = uv.size() == pos.size(), hasC = col.size() == pos.size();
    std::vector<V> verts(pos.size());
    // Clamps first, because converting a float outside the byte's range is undefined, then rounds
    // to nearest: 0.5 becomes 127.5 + 0.5 = 128.
    auto byte = [](float f) { return static_cast<std::uint8_t>(std::clamp(f, 0.0f, 1.0f) * 255.0f + 0.5f); };
    for (std::size_t i = 0; i < pos.size(); ++i) {
        V& v = verts[i];
        // Indexed without a check, so DrawnNormals has to supply a normal for each vertex.
        const Vector3 n = nrm[i];
        v = {{pos[i].x, pos[i].y, pos[i].z}, {n.x, n.y, n.z}, {hasUV ? uv[i].x : 0.0f, hasUV ? uv[i].y : 0.0f}, {255, 255, 255, 255}};
        if (hasC) {
            v.c[0] = byte(col[i].r);
            v.c[1] = byte(col[i].g);
            v.c[2] = byte(col[i].b);
            v.c[3] = byte(col[i].a);
        }
    }
    std::vector<GLuint> idx(mesh.triangles().begin(), mesh.triangles().end());
    // The vertex array is bound first because it records the attribute setup and the index buffer
    // binding that follow.
    glBindVertexArray(g.vao);
    glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(verts.size() * sizeof(V)), verts.data(), GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(V), reinterpret_cast<void*>(offsetof(V, p)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(V), reinterpret_cast<void*>(offsetof(V, n)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(V), reinterpret_cast<void*>(offsetof(V, uv)));
    glEnableVertexAttribArray(3);
    // GL_TRUE maps the bytes 0..255 to 0..1 in the shader.
    glVertexAttribPointer(3, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(V), reinterpret_cast<void*>(offsetof(V, c)));
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(idx.size() * sizeof(GLuint)), idx.data(),
                 GL_STATIC_DRAW);
    // Per-instance model matrix (4 columns) and normal matrix (3 columns).
    for (GLuint a = 4; a <= 10; ++a) {
        // Divisor 1 moves these attributes on once per instance instead of once per vertex. Their
        // pointers are not set in this loop and must be in place before the mesh is drawn.
        glEnableVertexAttribArray(a);
        glVertexAttribDivisor(a, 1);
    }
    // Unbound so that later index buffer binds don't change this mesh's vertex array.
    glBindVertexArray(0);
    g.indexCount = static_cast<GLsizei>(idx.size());
    g.version = mesh.version();
    return g.indexCount > 0 ? &g : nullptr;
}

// Adds the extra normals of kOutlineVS to a mesh already uploaded by MeshFor, whose vertex array
// must exist. They have their own buffer and version, so a mesh that is never outlined doesn't pay
// for them. The assertion guards the direct upload of Vector3 as three packed floats.
void GLBackend::State::UploadWeldedNormals(gl::GpuMesh& g, const Mesh& mesh) {
    static_assert(sizeof(Vector3) == 3 * sizeof(float));
    if (g.weldedVbo && g.weldedVersion == mesh.version()) return;
    if (!g.weldedVbo) glGenBuffers(1, &g.weldedVbo);
    const std::vector<Vector3> welded = mesh.WeldedNormals();
    glBindVertexArray(g.vao);
    glBindBuffer(GL_ARRAY_BUFFER, g.weldedVbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(welded.size() * sizeof(Vector3)), welded.data(),
                 GL_STATIC_DRAW);
    glEnableVertexAttribArray(11);
    // Reads from the buffer bound to GL_ARRAY_BUFFER at this moment, so the welded buffer must
    // still be bound.
    glVertexAttribPointer(11, 3, GL_FLOAT, GL_FALSE, sizeof(Vector3), nullptr);
    glBindVertexArray(0);
    g.weldedVersion = mesh.version();
}

// Makes the offscreen target match the given size and returns at once when it already does. With
// multisampling, depthRb belongs to msFbo and fbo has colour alone; without it, depthRb belongs to
// fbo. Leaves fbo bound, so the caller must bind the one it draws to.
void GLBackend::State::EnsureTarget(int w, int h) {
    // A window can have a drawable of size 0, for which a frame buffer would be incomplete.
    w = std::max(1, w);
    h = std::max(1, h);
    if (fbo && w == width && h == height) return;
    if (!fbo) {
        glGenFramebuffers(1, &fbo);
        glGenRenderbuffers(1, &colorRb);
        glGenRenderbuffers(1, &depthRb);
    }
    width = w;
    height = h;
    if (samples > 0) {
        // Multisampled colour and depth; the frame resolves into fbo's colour.
        if (!msFbo) {
            glGenFramebuffers(1, &msFbo);
            glGenRenderbuffers(1, &msColorRb);
        }
        glBindRenderbuffer(GL_RENDERBUFFER, msColorRb);
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_RGBA8, w, h);
        // Depth needs the same sample count as colour, or the frame buffer is incomplete.
        glBindRenderbuffer(GL_RENDERBUFFER, depthRb);
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_DEPTH24_STENCIL8, w, h);
        glBindFramebuffer(GL_FRAMEBUFFER, msFbo);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, msColorRb);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, depthRb);
        if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
            Log::Warning("GLBackend: {}x multisampling is not available at {}x{}, drawing without it", samples, w, h);
            glBindFramebuffer(GL_FRAMEBUFFER, 0);
            glDeleteFramebuffers(1, &msFbo);
            glDeleteRenderbuffers(1, &msColorRb);
            msFbo = msColorRb = 0;
            // Sends this call on to the single-sampled path below, which gives depthRb new
            // storage. As samples stays 0, later resizes don't try multisampling again.
            samples = 0;
        }
    }
    glBindRenderbuffer(GL_RENDERBUFFER, colorRb);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, w, h);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colorRb);
    if (samples == 0) {
        glBindRenderbuffer(GL_RENDERBUFFER, depthRb);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, w, h);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, depthRb);
    }
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
        Log::Error("GLBackend: the {}x{} frame buffer is incomplete", w, h);
}

// Frees GPU copies that have gone unused for more than kKeepFrames frames, looking once every 60
// frames. A copy last used in frame 100 has age 80 in frame 180 and stays, then age 140 in frame
// 240 and goes. If its source is drawn again later, TextureFor or MeshFor uploads it anew.
void GLBackend::State::EvictUnused() {
    constexpr std::uint64_t kKeepFrames = 120;
    if (frame % 60 != 0) return;
    for (auto it = meshes.begin(); it != meshes.end();) {
        if (frame - it->second.lastUsed > kKeepFrames) {
            it->second.Delete();
            // erase returns the next entry, so the loop advances the iterator itself just when it
            // keeps one.
            it = meshes.erase(it);
        } else {
            ++it;
        }
    }
    for (auto it = textures.begin(); it != textures.end();) {
        if (frame - it->second.lastUsed > kKeepFrames) {
            glDeleteTextures(1, &it->second.id);
            it = textures.erase(it);
        } else {
            ++it;
        }
    }
}

// Releases the GL objects and needs their context to be current. GL ignores the name 0 in these
// delete calls, so setup that stopped early can be cleaned up too. Ids outside the two caches keep
// their old values, so the State must not be used afterwards.
void GLBackend::State::Destroy() {
    for (auto& [id, m] : meshes) m.Delete();
    meshes.clear();
    for (auto& [id, t] : textures) glDeleteTextures(1, &t.id);
    textures.clear();
    for (gl::Program* p : {&meshProgram, &stripProgram, &outlineProgram, &skyProgram, &overlayProgram, &postProgram})
        if (p->id) glDeleteProgram(p->id);
    const GLuint buffers[] = {instanceVbo, stripVbo, overlayVbo};
    glDeleteBuffers(3, buffers);
    const GLuint vaos[] = {stripVao, overlayVao, emptyVao};
    glDeleteVertexArrays(3, vaos);
    if (fbo) {
        glDeleteFramebuffers(1, &fbo);
        glDeleteRenderbuffers(1, &colorRb);
        glDeleteRenderbuffers(1, &depthRb);
    }
    if (msFbo) {
        glDeleteFramebuffers(1, &msFbo);
        glDeleteRenderbuffers(1, &msColorRb);
    }
}

// ---- GLBackend ---------------------------------------------------------------

GLBackend::GLBackend(Window& window) : window_(window), state_(std::make_unique<State>()) {}

GLBackend::~GLBackend() {
    // Deletes act on whichever context is current, and object names from this one could belong to
    // other objects there.
    window_.MakeCurrent();
    state_->Destroy();
}

std::unique_ptr<GLBackend> GLBackend::Create(Window& window) {
    window.MakeCurrent();
    // epoxy_gl_version gives ten times the major version plus the minor, so 3.3 is 33. It asks the
    // current context, hence MakeCurrent first.
    if (epoxy_gl_version() < 33) {
        Log::Error("GLBackend: OpenGL 3.3 is needed, the context offers {}.{}", epoxy_gl_version() / 10,
                   epoxy_gl_version() % 10);
        return nullptr;
    }
    std::unique_ptr<GLBackend> b(new GLBackend(window));
    // On failure b goes out of scope and its destructor releases what Init had created.
    if (!b->Init()) return nullptr;
    return b;
}

bool GLBackend::Init() {
    State& s = *state_;
    if (!gl::BuildPrograms(s)) return false;
    s.white = Texture::white();
    glGenBuffers(1, &s.instanceVbo);
    // A core profile refuses to draw without a vertex array, even when the shader works from
    // gl_VertexID alone.
    glGenVertexArrays(1, &s.emptyVao);

    glGenVertexArrays(1, &s.stripVao);
    glGenBuffers(1, &s.stripVbo);
    glBindVertexArray(s.stripVao);
    // Each glVertexAttribPointer call stores the buffer bound at that time, so the buffer is bound
    // before the layout is described. It still has no storage here; the layout stays valid when
    // data is uploaded later.
    glBindBuffer(GL_ARRAY_BUFFER, s.stripVbo);
    using SV = gl::StripVertex;
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(SV), reinterpret_cast<void*>(offsetof(SV, x)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(SV), reinterpret_cast<void*>(offsetof(SV, u)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(SV), reinterpret_cast<void*>(offsetof(SV, r)));

    glGenVertexArrays(1, &s.overlayVao);
    glGenBuffers(1, &s.overlayVbo);
    glBindVertexArray(s.overlayVao);
    glBindBuffer(GL_ARRAY_BUFFER, s.overlayVbo);
    using OV = gl::OverlayVertex;
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(OV), reinterpret_cast<void*>(offsetof(OV, x)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(OV), reinterpret_cast<void*>(offsetof(OV, u)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(OV), reinterpret_cast<void*>(offsetof(OV, r)));
    glEnableVertexAttribArray(3);
    // Reads four floats from clipMinX on, so the clip fields must stay adjacent and in the order
    // kOverlayFS compares them.
    glVertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, sizeof(OV), reinterpret_cast<void*>(offsetof(OV, clipMinX)));
    glBindVertexArray(0);

    // Multisampling as the window asks, where the driver offers that many.
    GLint maxSamples = 0;
    glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
    const int samples = std::min(window_.samples(), static_cast<int>(maxSamples));
    // A request for 8 samples on a driver limited to 4 gives 4; a request for 1 gives 0, which
    // turns multisampling off.
    s.samples = samples >= 2 ? samples : 0;

    glFrontFace(GL_CW);  // front faces wind clockwise (left-handed convention)
    // GL keeps an error until it is read, so this one check covers the calls above as well.
    if (glGetError() != GL_NO_ERROR) {
        Log::Error("GLBackend: OpenGL reported an error while setting up");
        return false;
    }
    return true;
}

// Draws one frame and leaves the finished image in fbo; showing it is up to Present.
void GLBackend::Render(RenderSystem& system, RenderStats& stats) {
    State& s = *state_;
    // Advanced before any drawing, because cache entries are stamped with this number when used.
    ++s.frame;
    s.drawCalls = 0;
    s.triangles = 0;
    s.buildSeconds = 0;
    s.EnsureTarget(window_.drawableWidth(), window_.drawableHeight());
    glBindFramebuffer(GL_FRAMEBUFFER, s.DrawFbo());
    glViewport(0, 0, s.width, s.height);
    // glClear obeys the scissor and the write masks, so state left from the last frame would keep
    // parts of the target from being cleared.
    glDisable(GL_SCISSOR_TEST);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glDepthMask(GL_TRUE);
    glStencilMask(0xFF);
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClearDepth(1.0);
    glClearStencil(0);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);

    // Cameras by depth; equal depths keep their enable order.
    std::vector<Camera*> cameras;
    // A registered camera may be gone by now, in which case Get yields null.
    for (const auto& ref : system.cameras().items())
        if (Camera* c = ref.Get(); c && c->isActiveAndEnabled()) cameras.push_back(c);
    std::stable_sort(cameras.begin(), cameras.end(), [](const Camera* a, const Camera* b) { return a->depth < b->depth; });
    for (Camera* c : cameras) gl::DrawCamera(s, system, *c);

    // Post effects and screen overlays cover the whole target, whatever part the cameras drew to.
    glViewport(0, 0, s.width, s.height);
    glDisable(GL_SCISSOR_TEST);
    gl::DrawPostEffects(s, system);

    std::vector<const OverlayBatch*> screen;
    for (const auto& b : system.overlays())
        if (b.space == OverlaySpace::Screen) screen.push_back(&b);
    // Batches with equal sortingOrder keep the order in which they were submitted.
    std::stable_sort(screen.begin(), screen.end(),
                     [](const OverlayBatch* a, const OverlayBatch* b) { return a->sortingOrder < b->sortingOrder; });
    gl::DrawScreenOverlays(s, screen);

    if (s.msFbo) {
        // A blit is cut by the scissor too. Source and target rectangles are the same size, as GL
        // requires when resolving samples.
        glDisable(GL_SCISSOR_TEST);
        glBindFramebuffer(GL_READ_FRAMEBUFFER, s.msFbo);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, s.fbo);
        glBlitFramebuffer(0, 0, s.width, s.height, 0, 0, s.width, s.height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    }
    glBindFramebuffer(GL_FRAMEBUFFER, s.fbo);
    glBindVertexArray(0);
    glUseProgram(0);
    // glGetError comes first in the condition so that it runs each frame and clears the flag, even
    // once reporting has stopped.
    if (const GLenum e = glGetError(); e != GL_NO_ERROR && !s.reportedError) {
        Log::Error("GLBackend: OpenGL error 0x{:x} while drawing a frame (reported once)", e);
        s.reportedError = true;
    }
    // Runs after drawing, so whatever this frame used has age 0 and stays.
    s.EvictUnused();
    stats.drawCalls = s.drawCalls;
    stats.triangles = s.triangles;
    stats.buildMilliseconds = s.buildSeconds * 1000.0;
    stats.cameras = static_cast<int>(cameras.size());
    stats.samples = s.samples;
}

void GLBackend::Present() {
    State& s = *state_;
    // The target is created by the first Render; before that there is nothing to show.
    if (!s.fbo) return;
    glBindFramebuffer(GL_READ_FRAMEBUFFER, s.fbo);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    const int w = window_.drawableWidth(), h = window_.drawableHeight();
    // The window may have been resized since Render, so its present size is used and the image is
    // stretched to fit. Buffers are not swapped here.
    glBlitFramebuffer(0, 0, s.width, s.height, 0, 0, w, h, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, s.fbo);
}

// Copies the last rendered frame as RGBA bytes, bottom row first as GL stores it. Before the first
// Render there is no target to read, and the buffer keeps its zeros.
void GLBackend::ReadPixels(std::vector<unsigned char>& rgba, int& width, int& height) {
    State& s = *state_;
    width = s.width;
    height = s.height;
    // Widened before multiplying so that the byte count of a large target doesn't overflow int.
    rgba.assign(static_cast<std::size_t>(width) * height * 4, 0);
    if (!s.fbo) return;
    glBindFramebuffer(GL_READ_FRAMEBUFFER, s.fbo);
    // Rows are written without padding, matching the size given to rgba.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
}

}  // namespace sky
