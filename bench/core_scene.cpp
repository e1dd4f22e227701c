// Scene loading: a generated 5,000-object scene file (1,000 roots with four
// children each; every object has a behaviour with a few fields and a local
// reference), read, parsed, built, resolved and activated.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

#include "engine/core/AssetDatabase.h"
#include "engine/core/GameObject.h"
#include "engine/core/Instantiate.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/SceneLoader.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"

namespace {

using namespace sky;

// Times loading a scene from disk and copying a small live tree. SceneFile writes generated JSON
// to a temporary directory, which becomes the asset root, and SceneLoader then builds the scene
// from it in each iteration. Mover is the behaviour both benchmarks use, and it must be registered
// as "Mover" before loading, since the file names its components by that string.
class Mover : public MonoBehaviour {
public:
    float speed = 1;
    int lane = 0;
    std::string label;
    Vector3 offset;
    Ref<Transform> target;
    static void Describe(TypeBuilder<Mover>& t) {
        t.Base<MonoBehaviour>();
        t.Field("speed", &Mover::speed);
        t.Field("lane", &Mover::lane);
        t.Field("label", &Mover::label);
        t.Field("offset", &Mover::offset);
        t.Field("target", &Mover::target);
    }
};

constexpr int kRoots = 1000;
constexpr int kChildren = 4;

// Uses two ids per call: id for the object and id + 1 for its Mover. Callers must therefore
// advance by two, or ids in the file collide.
Json MakeObject(int id, int parentId) {
    Json o = Json::object();
    o["id"] = id;
    o["name"] = "Object" + std::to_string(id);
    o["position"] = Json::array({id * 0.5, 0.0, -id * 0.25});
    o["rotation"] = Json::array({0.0, (id % 360) * 1.0, 0.0});
    Json fields = Json::object();
    fields["speed"] = 1.5 + id % 7;
    fields["lane"] = id % 4;
    fields["label"] = "mover";
    fields["offset"] = Json::array({0.0, 1.0, 0.0});
    // A parentId of 0 means no parent and writes a null target, which works because real ids start
    // at 1.
    fields["target"] = parentId ? Json{{"ref", parentId}} : Json(nullptr);
    o["components"] = Json::array({Json{{"id", id + 1}, {"type", "Mover"}, {"fields", fields}}});
    return o;
}

class SceneFile {
public:
    SceneFile() {
        std::string pattern = (std::filesystem::temp_directory_path() / "skycaster-bench-XXXXXX").string();
        // mkdtemp replaces the X characters in place, so it needs the string's own writable
        // buffer, and pattern then holds the real directory name.
        if (::mkdtemp(pattern.data())) dir_ = pattern;
        Json objects = Json::array();
        int id = 1;
        for (int r = 0; r < kRoots; ++r) {
            const int rootId = id;
            Json root = MakeObject(rootId, 0);
            // The first root takes ids 1 and 2, its children start at 3, 5, 7 and 9, and the next
            // root gets 11.
            id += 2;
            Json children = Json::array();
            for (int c = 0; c < kChildren; ++c, id += 2) children.push_back(MakeObject(id, rootId));
            root["children"] = std::move(children);
            objects.push_back(std::move(root));
        }
        std::filesystem::create_directories(dir_ / "scenes");
        // The unnamed stream is destroyed at the end of this statement, which flushes and closes
        // the file before the loader opens it.
        std::ofstream(dir_ / "scenes" / "Big.json") << Json{{"objects", objects}}.dump();
    }
    ~SceneFile() {
        std::error_code ec;
        // The error_code overload reports failure without throwing a filesystem error, which would
        // end the program if it left a destructor.
        std::filesystem::remove_all(dir_, ec);
    }
    const std::filesystem::path& dir() const { return dir_; }

private:
    std::filesystem::path dir_;
};

void LoadScene5000(benchmark::State& state) {
    RegisterCoreTypes(TypeRegistry::Global());
    TypeRegistry::Global().Register<Mover>("Mover");
    // Declared before the World, so the directory is deleted only after the World is destroyed.
    SceneFile file;
    AssetDatabase::SetRoot(file.dir());
    World world;
    for (auto _ : state) {
        std::string error;
        Scene* scene = SceneLoader::LoadSceneFile(world, "scenes/Big.json", "Big", error);
        if (!scene) {
            state.SkipWithError(error.c_str());
            break;
        }
        state.PauseTiming();
        // Unloads with the timer paused, so each iteration loads into a world without the previous
        // copy and only loading is counted.
        world.UnloadSceneNow(*scene);
        state.ResumeTiming();
    }
    state.counters["objects"] = kRoots * (1 + kChildren);
}
BENCHMARK(LoadScene5000)->Unit(benchmark::kMillisecond)->Iterations(10)->Repetitions(5)->ReportAggregatesOnly(true);

// Copying a live tree of five objects (the pool's cost per spawn).
void InstantiateTree(benchmark::State& state) {
    RegisterCoreTypes(TypeRegistry::Global());
    TypeRegistry::Global().Register<Mover>("Mover");
    World world;
    GameObject& root = GameObject::Create("Bot");
    root.AddComponent<Mover>();
    for (int i = 0; i < kChildren; ++i) {
        GameObject& c = GameObject::Create("Part", &root.transform());
        // Each part points back at the root, so the copied tree contains references to one of its
        // own objects.
        c.AddComponent<Mover>().target = Ref<Transform>(&root.transform());
    }
    for (auto _ : state) {
        GameObject* copy = Instantiate(root);
        benchmark::DoNotOptimize(copy);
        state.PauseTiming();
        DestroyImmediate(copy);
        state.ResumeTiming();
    }
}
BENCHMARK(InstantiateTree)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
