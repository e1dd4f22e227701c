// Rendering cost of a demo-scale scene on this machine (Mesa llvmpipe
// through SDL's offscreen driver at 1280x720): 2,000 primitives in five
// materials, 200 particles in four systems, a canvas of 100 quads and 10
// text labels. Reports the frame time, draw calls per frame and the CPU
// time of the render submission.
#include <benchmark/benchmark.h>

#include <epoxy/gl.h>

#include <memory>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Primitive.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Window.h"

namespace sky {
namespace {

struct DemoScene {
    std::shared_ptr<Window> window;
    std::unique_ptr<World> world;
    std::string error;

    explicit DemoScene(bool withWindow) {
        if (withWindow) {
            WindowOptions o;
            o.width = 1280;
            o.height = 720;
            o.offscreen = true;
            window = std::shared_ptr<Window>(Window::Open(o, error).release());
            if (!window) return;
        }
        world = std::make_unique<World>();
        RenderSystem& rs = world->System<RenderSystem>();
        if (window) {
            if (!rs.AttachWindow(window)) {
                error = "the GL backend did not start";
                return;
            }
            rs.SetAutoPresent(false);
        }
        rs.settings().fog = true;
        rs.settings().fogMode = FogMode::Linear;
        rs.settings().fogStartDistance = 20;
        rs.settings().fogEndDistance = 120;
        rs.settings().ambientMode = AmbientMode::Trilight;
        rs.settings().skybox = Material::Create("Skybox/Gradient");

        GameObject& cam = GameObject::Create("Camera");
        cam.SetTag("MainCamera");
        cam.AddComponent<Camera>();
        cam.transform().SetPosition({0, 12, -30});
        cam.transform().SetRotation(Quaternion::Euler(20, 0, 0));
        GameObject& sun = GameObject::Create("Sun");
        sun.transform().SetRotation(Quaternion::Euler(50, -30, 0));
        sun.AddComponent<Light>();

        std::shared_ptr<Material> mats[5];
        for (int i = 0; i < 5; ++i) {
            mats[i] = Material::Create(i == 4 ? "Unlit" : "Lit");
            mats[i]->SetColor(Color(0.2f + 0.2f * i, 0.8f - 0.15f * i, 0.5f));
        }
        const PrimitiveType types[4] = {PrimitiveType::Cube, PrimitiveType::Sphere, PrimitiveType::Cylinder,
                                        PrimitiveType::Capsule};
        for (int i = 0; i < 2000; ++i) {
            GameObject& go = CreatePrimitive(types[i % 4]);
            go.transform().SetPosition({static_cast<float>(i % 50) * 2.0f - 50.0f, static_cast<float>((i / 50) % 4),
                                        static_cast<float>(i / 200) * 6.0f});
            go.GetComponent<MeshRenderer>()->SetSharedMaterial(mats[(i / 4) % 5]);
        }
        for (int i = 0; i < 4; ++i) {
            GameObject& go = GameObject::Create("Effect");
            go.transform().SetPosition({-15.0f + 10.0f * i, 4, 0});
            auto& ps = go.AddComponent<ParticleSystem>();
            ps.startLifetime = 1.0f;
            ps.rateOverTime = 50.0f;  // 50 alive at any time
            ps.startSpeed = 2.0f;
            ps.startSize = 0.5f;
        }
        world->StepFrames(90);  // particles reach their steady count
    }

    // The UI toolkit's draw list of one frame: 100 widgets and 10 labels.
    static OverlayBatch Canvas() {
        OverlayBatch b;
        for (int i = 0; i < 100; ++i)
            b.Add(OverlayQuad::FromRect(Rect(20.0f + (i % 10) * 60.0f, 20.0f + (i / 10) * 30.0f, 50, 24),
                                        Color(0.1f, 0.1f, 0.1f, 0.6f)));
        for (int i = 0; i < 10; ++i) {
            OverlayText t;
            t.text = "Score " + std::to_string(1000 * i);
            t.fontSize = 18;
            t.rect = Rect(700, 40.0f + 40.0f * i, 300, 30);
            b.Add(t);
        }
        return b;
    }
};

DemoScene& Scene() {
    static DemoScene scene(true);
    return scene;
}

void BM_RenderFrame(benchmark::State& state) {
    DemoScene& s = Scene();
    if (!s.window || !s.world) {
        state.SkipWithError(("no offscreen OpenGL context: " + s.error).c_str());
        return;
    }
    RenderSystem& rs = s.world->System<RenderSystem>();
    double submit = 0, build = 0;
    int draws = 0;
    for (auto _ : state) {
        rs.SubmitOverlay(DemoScene::Canvas());
        s.world->Step();  // simulation + render
        glFinish();       // wait for llvmpipe to finish the frame
        submit += rs.lastStats().submitMilliseconds;
        build += rs.lastStats().buildMilliseconds;
        draws = rs.lastStats().drawCalls;
    }
    state.counters["draw_calls"] = draws;
    state.counters["submit_ms"] = submit / static_cast<double>(state.iterations());
    state.counters["build_ms"] = build / static_cast<double>(state.iterations());
    state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_RenderFrame)->Unit(benchmark::kMillisecond)->UseRealTime();

// Wall time of building and issuing the frame's GL commands (waiting for the
// rasteriser is outside the timed part). llvmpipe shades vertices inside the
// draw calls, so this includes that; build_ms is the engine's own CPU part.
void BM_RenderSubmission(benchmark::State& state) {
    DemoScene& s = Scene();
    if (!s.window || !s.world) {
        state.SkipWithError(("no offscreen OpenGL context: " + s.error).c_str());
        return;
    }
    RenderSystem& rs = s.world->System<RenderSystem>();
    s.world->StepFrames(2);  // the overlays of earlier runs are dropped
    rs.SubmitOverlay(DemoScene::Canvas());  // drawn by every RenderFrame below
    double build = 0;
    for (auto _ : state) {
        rs.RenderFrame();
        state.SetIterationTime(rs.lastStats().submitMilliseconds / 1000.0);
        build += rs.lastStats().buildMilliseconds;
        glFinish();
    }
    state.counters["build_ms"] = build / static_cast<double>(state.iterations());
    state.counters["draw_calls"] = rs.lastStats().drawCalls;
    state.counters["triangles"] = rs.lastStats().triangles;
}
BENCHMARK(BM_RenderSubmission)->Unit(benchmark::kMillisecond)->UseManualTime();

// The same scene without a window: rendering costs nothing, the particles
// still simulate.
void BM_HeadlessFrame(benchmark::State& state) {
    static DemoScene headless(false);
    for (auto _ : state) {
        headless.world->System<RenderSystem>().SubmitOverlay(DemoScene::Canvas());
        headless.world->Step();
    }
}
BENCHMARK(BM_HeadlessFrame)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace sky

BENCHMARK_MAIN();
