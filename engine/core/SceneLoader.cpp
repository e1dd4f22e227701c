/*
 * Turns JSON documents into scene objects and writes object trees back to JSON. A build reads
 * entries recursively into staged objects, on which no hooks run yet, and collects their roots and
 * components in StagedObjects. References and field checks that need the whole tree are resolved
 * afterwards, and a failure at any point discards what that build added. Activate is the separate
 * last step: it runs the AfterLoad hooks and then hands the surviving roots to the world. Saving
 * first numbers the whole tree and then writes it in the same format that the builder reads.
 */
#include "engine/core/SceneLoader.h"

#include <algorithm>
#include <array>
#include <filesystem>
#include <string_view>

#include "engine/core/AssetDatabase.h"
#include "engine/core/Behaviour.h"
#include "engine/core/FieldCodec.h"
#include "engine/core/GameObject.h"
#include "engine/core/MathCodecs.h"
#include "engine/core/Prefab.h"
#include "engine/core/Scene.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"

namespace sky {
namespace {

constexpr std::array<std::string_view, 10> kObjectKeys = {"id",       "name",     "tag",   "layer",      "active",
                                                          "position", "rotation", "scale", "components", "children"};
// An instance takes no components or children: those come from the prefab, and an entry that lists
// them is refused.
constexpr std::array<std::string_view, 9> kInstanceKeys = {"prefab", "id",       "name",     "tag",  "layer",
                                                           "active", "position", "rotation", "scale"};
constexpr std::array<std::string_view, 4> kComponentKeys = {"id", "type", "enabled", "fields"};
// A prefab nested deeper than this is taken for a cycle.
constexpr std::size_t kMaxPrefabDepth = 32;
// Object trees, prefab instances included, keep every recursive walk over a
// hierarchy (building, activation, destruction, copies) far from the stack's end.
constexpr std::size_t kMaxObjectDepth = 128;

// Refuses the first key outside the allowed list, so a misspelt key fails the load and is not
// silently ignored. The key is pushed first so that the error is reported at its place.
template <std::size_t N>
bool CheckKeys(const Json& j, const std::array<std::string_view, N>& allowed, LoadContext& ctx, const char* what) {
    for (const auto& [key, value] : j.items()) {
        if (std::find(allowed.begin(), allowed.end(), key) == allowed.end()) {
            auto scope = ctx.Push(key);
            return ctx.Error(std::string("unknown key in ") + what);
        }
    }
    return true;
}

// Returns null only when the key is missing; a key with a JSON null value still gives a pointer,
// which the codecs then judge. The pointer refers into j and must not outlive it.
const Json* Member(const Json& j, const char* key) {
    auto it = j.find(key);
    return it == j.end() ? nullptr : &*it;
}

// Builds object entries into staged objects of one scene.
class TreeBuilder {
public:
    TreeBuilder(Scene& scene, StagedObjects& out) : scene_(scene), out_(out) {}

    // An object entry (plain or prefab instance) under `parent`, or as a staged root.
    GameObject* Build(const Json& j, GameObject* parent, LoadContext& ctx) {
        if (!j.is_object()) {
            ctx.Error("expected an object entry");
            return nullptr;
        }
        // Counts levels through prefab instances too, because one builder makes them all. A staged
        // root is built at depth 0, so 128 levels fit and an entry on level 129 is refused.
        if (depth_ >= kMaxObjectDepth) {
            ctx.Error("objects are nested deeper than " + std::to_string(kMaxObjectDepth) +
                      " levels (prefab instances included)");
            return nullptr;
        }
        ++depth_;
        GameObject* go = j.contains("prefab") ? BuildInstance(j, parent, ctx) : BuildPlain(j, parent, ctx);
        --depth_;
        return go;
    }

    GameObject* BuildPrefabRoot(const Prefab& prefab, GameObject* parent, LoadContext& ctx) {
        // The path stays on the stack while the prefab's tree is built, so that BuildInstance can
        // notice the same prefab inside itself.
        prefabStack_.push_back(prefab.assetPath());
        GameObject* root = Build(prefab.root(), parent, ctx);
        prefabStack_.pop_back();
        return root;
    }

private:
    // Attaches the object before anything else is read into it. If a later step fails, it can be
    // reached through a staged root and is destroyed along with it.
    GameObject& NewObject(std::string name, GameObject* parent) {
        GameObject& go = GameObject::CreateIn(scene_, std::move(name), /*staged*/ true);
        if (parent)
            go.transform().SetParent(&parent->transform(), false);
        else
            out_.roots.push_back(&go);
        return go;
    }

    // A missing name counts as success and leaves the caller's value alone, which is how a plain
    // object keeps its default name.
    static bool ReadName(const Json& j, std::string& name, LoadContext& ctx) {
        const Json* v = Member(j, "name");
        if (!v) return true;
        auto scope = ctx.Push("name");
        return FieldCodec<std::string>::Read(name, *v, ctx);
    }

    // Makes the object or component known by its id within this context. Ids are optional, but
    // objects and components share one number space: a component with id 3 clashes with an object
    // with id 3.
    static bool RegisterId(const Json& j, Object& o, LoadContext& ctx) {
        const Json* v = Member(j, "id");
        if (!v) return true;
        auto scope = ctx.Push("id");
        if (!v->is_number_integer()) return ctx.Error("expected a whole-number id");
        const std::int64_t id = v->get<std::int64_t>();
        if (ctx.FindLocal(id)) return ctx.Error("duplicate id " + std::to_string(id));
        ctx.AddLocal(id, &o);
        return true;
    }

    // Tag, layer, active flag and local pose.
    static bool ReadCommon(const Json& j, GameObject& go, LoadContext& ctx) {
        // An absent key leaves the object's present value alone; for an instance that is the value
        // its prefab gave it.
        if (const Json* v = Member(j, "tag")) {
            auto scope = ctx.Push("tag");
            std::string tag;
            if (!FieldCodec<std::string>::Read(tag, *v, ctx)) return false;
            go.SetTag(std::move(tag));
        }
        if (const Json* v = Member(j, "layer")) {
            auto scope = ctx.Push("layer");
            int layer = 0;
            if (!FieldCodec<int>::Read(layer, *v, ctx)) return false;
            if (layer < 0 || layer > 31) return ctx.Error("a layer is a number from 0 to 31");
            go.SetLayer(layer);
        }
        if (const Json* v = Member(j, "active")) {
            auto scope = ctx.Push("active");
            bool active = true;
            if (!FieldCodec<bool>::Read(active, *v, ctx)) return false;
            if (!active) go.SetActive(false);  // staged: no hook runs
        }
        Transform& t = go.transform();
        if (const Json* v = Member(j, "position")) {
            auto scope = ctx.Push("position");
            Vector3 p;
            if (!FieldCodec<Vector3>::Read(p, *v, ctx)) return false;
            t.SetLocalPosition(p);
        }
        if (const Json* v = Member(j, "rotation")) {
            auto scope = ctx.Push("rotation");
            Quaternion q;
            if (!FieldCodec<Quaternion>::Read(q, *v, ctx)) return false;
            t.SetLocalRotation(q);
        }
        if (const Json* v = Member(j, "scale")) {
            auto scope = ctx.Push("scale");
            Vector3 s;
            if (!FieldCodec<Vector3>::Read(s, *v, ctx)) return false;
            t.SetLocalScale(s);
        }
        return true;
    }

    // Builds the object first, then its components, then its children through Build, so children
    // may be plain objects or instances. A null result can leave a half-built object behind, which
    // the entry points of SceneLoader discard.
    GameObject* BuildPlain(const Json& j, GameObject* parent, LoadContext& ctx) {
        if (!CheckKeys(j, kObjectKeys, ctx, "an object entry")) return nullptr;
        std::string name = "GameObject";
        if (!ReadName(j, name, ctx)) return nullptr;
        GameObject& go = NewObject(std::move(name), parent);
        if (!RegisterId(j, go, ctx) || !ReadCommon(j, go, ctx)) return nullptr;
        if (const Json* list = Member(j, "components")) {
            auto scope = ctx.Push("components");
            if (!list->is_array()) {
                ctx.Error("expected an array of components");
                return nullptr;
            }
            // Shared by all entries in the list, so that a second transform entry is noticed.
            bool hasTransform = false;
            for (std::size_t i = 0; i < list->size(); ++i) {
                auto item = ctx.Push(i);
                if (!ReadComponent((*list)[i], go, hasTransform, ctx)) return nullptr;
            }
        }
        if (const Json* list = Member(j, "children")) {
            auto scope = ctx.Push("children");
            if (!list->is_array()) {
                ctx.Error("expected an array of objects");
                return nullptr;
            }
            for (std::size_t i = 0; i < list->size(); ++i) {
                auto item = ctx.Push(i);
                if (!Build((*list)[i], &go, ctx)) return nullptr;
            }
        }
        return &go;
    }

    // Finds the type, gets or creates the component, then applies the enabled flag, id and fields
    // in that order. The field check is deferred until the tree has been built.
    bool ReadComponent(const Json& j, GameObject& go, bool& hasTransform, LoadContext& ctx) {
        if (!j.is_object()) return ctx.Error("expected a component entry {\"type\": ..., \"fields\": {...}}");
        if (!CheckKeys(j, kComponentKeys, ctx, "a component entry")) return false;
        const TypeInfo* type = nullptr;
        {
            const Json* t = Member(j, "type");
            if (!t) return ctx.Error("a component entry needs a \"type\"");
            auto scope = ctx.Push("type");
            if (!t->is_string()) return ctx.Error("expected the name of a component type");
            const std::string name = t->get<std::string>();
            type = TypeRegistry::Global().Find(name);
            if (!type) return ctx.Error("unknown type \"" + name + "\"");
            // This check is what allows the cast from Object to Component further down.
            if (!type->isComponent) return ctx.Error("type \"" + name + "\" is not a component type");
            if (!type->create) return ctx.Error("type \"" + name + "\" cannot be created (abstract)");
        }
        Component* c = nullptr;
        if (const TypeInfo* transformType = TypeRegistry::Global().Find<Transform>();
            transformType && type->IsA(*transformType)) {
            // One transform per object: the entry configures it (or replaces it
            // with a specialised one, keeping the pose).
            if (hasTransform) {
                auto scope = ctx.Push("type");
                return ctx.Error("an object has only one transform");
            }
            hasTransform = true;
            // Only an exact type match configures the transform the object already has; a derived
            // transform type is created and added below.
            if (std::type_index(typeid(go.transform())) == type->type) c = &go.transform();
        }
        if (!c) {
            std::unique_ptr<Object> made = type->create();
            // Ownership moves from the Object pointer to a Component pointer and on to the game
            // object; c only observes it.
            c = &go.AddComponent(std::unique_ptr<Component>(static_cast<Component*>(made.release())));
        }
        if (const Json* e = Member(j, "enabled")) {
            auto scope = ctx.Push("enabled");
            bool enabled = true;
            if (!FieldCodec<bool>::Read(enabled, *e, ctx)) return false;
            if (!enabled) {
                auto* b = dynamic_cast<Behaviour*>(c);
                // Only a disabled entry needs a Behaviour: "enabled": true is accepted on any
                // component.
                if (!b) return ctx.Error(type->name + " cannot be disabled (it is not a Behaviour)");
                b->SetEnabled(false);  // staged: no hook runs
            }
        }
        if (!RegisterId(j, *c, ctx)) return false;
        // Noted for RunAfterLoad, in the order in which the components were read.
        out_.components.emplace_back(c);
        auto scope = ctx.Push("fields");
        if (const Json* fields = Member(j, "fields"); fields && !ReadObjectFields(*type, *c, *fields, ctx)) return false;
        // Staged components live until the build is discarded, after the checks ran.
        ctx.DeferCheck([type, c](LoadContext& checks) { return CheckObjectFields(*type, *c, checks); });
        return true;
    }

    // Builds the prefab's tree first and then applies the entry's own name, id, tag, layer, active
    // flag and pose to its root.
    GameObject* BuildInstance(const Json& j, GameObject* parent, LoadContext& ctx) {
        if (!CheckKeys(j, kInstanceKeys, ctx, "a prefab instance (it takes prefab, id, name, tag, layer, active and the pose)"))
            return nullptr;
        const Prefab* prefab = nullptr;
        {
            auto scope = ctx.Push("prefab");
            const Json& p = j["prefab"];
            if (!p.is_string()) {
                ctx.Error("expected the asset path of a prefab");
                return nullptr;
            }
            std::string error;
            prefab = AssetDatabase::TryLoad<Prefab>(p.get<std::string>(), error);
            if (!prefab) {
                ctx.Error("cannot load prefab \"" + p.get<std::string>() + "\": " + error);
                return nullptr;
            }
            // If A holds B and B holds A, the stack is A, B when the second A is met, and the
            // build stops there. Without this the recursion would go on until the object depth
            // limit.
            if (prefabStack_.size() >= kMaxPrefabDepth ||
                std::find(prefabStack_.begin(), prefabStack_.end(), prefab->assetPath()) != prefabStack_.end()) {
                ctx.Error("prefab \"" + prefab->assetPath() + "\" contains an instance of itself");
                return nullptr;
            }
        }
        std::string name;
        if (!ReadName(j, name, ctx)) return nullptr;
        // The prefab's own ids live in their own context.
        LoadContext inner(AssetDatabase::DisplayName(prefab->assetPath()));
        GameObject* root = BuildPrefabRoot(*prefab, parent, inner);
        // The inner context ends with this function, so its deferred work has to be resolved now,
        // before the surrounding tree is complete. Its errors are passed on as text to the outer
        // context.
        if (!root || !inner.ResolveDeferred()) {
            ctx.Error(inner.ErrorText());
            return nullptr;
        }
        // Without the key the root keeps the name from the prefab; the empty local name must not
        // replace it.
        if (j.contains("name")) root->SetName(std::move(name));
        // The id goes into the outer context, where it stands for the prefab's root. Ids inside
        // the prefab cannot be reached from there, so two instances of one prefab do not clash.
        if (!RegisterId(j, *root, ctx) || !ReadCommon(j, *root, ctx)) return nullptr;
        return root;
    }

    Scene& scene_;
    StagedObjects& out_;
    // Asset paths of the prefabs now being built, outermost first.
    std::vector<std::string> prefabStack_;
    std::size_t depth_ = 0;
};

// Drops what a build added to `out` after the given sizes.
void DiscardFrom(StagedObjects& out, std::size_t roots, std::size_t components) {
    // Goes from the newest root back: with 2 roots before the build and 5 now, it destroys indices
    // 4, 3 and 2. Children go with their roots, and the component references are merely dropped.
    for (std::size_t i = out.roots.size(); i > roots; --i) out.roots[i - 1]->world().DestroyImmediate(out.roots[i - 1]);
    out.roots.resize(roots);
    out.components.resize(components);
}

// Compares the exact type, so a class derived from Transform gives false and is saved as a
// component of its own.
bool IsPlainTransform(const Component& c) { return typeid(c) == typeid(Transform); }

// Numbers an object, then its components, then its children. A plain transform shares its object's
// id: a root with a plain transform and two other components takes 1, 2 and 3, and its first child
// gets 4. The whole tree is numbered before writing, so a field can refer to an object that is
// written later.
void AssignIds(const GameObject& go, SaveContext& ctx, std::int64_t& next) {
    const std::int64_t id = next++;
    ctx.AddLocal(&go, id);
    for (const auto& c : go.components()) ctx.AddLocal(c.get(), IsPlainTransform(*c) ? id : next++);
    for (const auto& ch : go.children()) AssignIds(*ch, ctx, next);
}

// Writes one object and, recursively, its children as plain entries; objects that came from a
// prefab are written out in full, with no link to it. On failure out may be partly filled.
bool WriteObject(const GameObject& go, SaveContext& ctx, Json& out, std::string& error) {
    out = Json::object();
    out["id"] = ctx.LocalIdOf(&go);
    out["name"] = go.name();
    // Values equal to what a new object has are left out; the pose is written in every case.
    if (go.tag() != "Untagged") out["tag"] = go.tag();
    if (go.layer() != 0) out["layer"] = go.layer();
    if (!go.activeSelf()) out["active"] = false;
    const Transform& t = go.transform();
    out["position"] = FieldCodec<Vector3>::Write(t.localPosition(), ctx);
    out["rotation"] = FieldCodec<Quaternion>::Write(t.localRotation(), ctx);
    out["scale"] = FieldCodec<Vector3>::Write(t.localScale(), ctx);
    Json components = Json::array();
    for (const auto& c : go.components()) {
        // The pose above already covers a plain transform.
        if (IsPlainTransform(*c)) continue;
        const TypeInfo* type = c->GetType();
        // Without a registered type there is no name for the loader to find, so the whole save
        // fails rather than dropping the component.
        if (!type) {
            error = "component class " + ReadableTypeName(typeid(*c)) + " on \"" + go.name() +
                    "\" is not registered, so it cannot be copied";
            return false;
        }
        Json entry = Json::object();
        entry["id"] = ctx.LocalIdOf(c.get());
        entry["type"] = type->name;
        // Only Behaviours carry the flag, matching what ReadComponent accepts.
        if (auto* b = dynamic_cast<const Behaviour*>(c.get()); b && !b->enabled()) entry["enabled"] = false;
        Json fields = WriteObjectFields(*type, *c, ctx);
        if (!fields.empty()) entry["fields"] = std::move(fields);
        components.push_back(std::move(entry));
    }
    if (!components.empty()) out["components"] = std::move(components);
    Json children = Json::array();
    for (const auto& ch : go.children()) {
        Json child;
        if (!WriteObject(*ch, ctx, child, error)) return false;
        children.push_back(std::move(child));
    }
    if (!children.empty()) out["children"] = std::move(children);
    return true;
}

}  // namespace

bool SceneLoader::BuildScene(const Json& doc, Scene& scene, LoadContext& ctx, StagedObjects& out) {
    AssetDatabase::Batch assets;
    // out may already hold objects from earlier builds; these sizes mark where this one begins, so
    // a failure removes only its own.
    const std::size_t roots = out.roots.size(), components = out.components.size();
    // Error yields false, so the first failure turns ok off and the steps after it are skipped.
    bool ok = doc.is_object() || ctx.Error("expected a scene {\"objects\": [...]}");
    ok = ok && CheckKeys(doc, std::array<std::string_view, 1>{"objects"}, ctx, "a scene");
    if (ok) {
        // A document without "objects" is valid and gives an empty scene.
        if (const Json* list = Member(doc, "objects")) {
            auto scope = ctx.Push("objects");
            if (!list->is_array()) ok = ctx.Error("expected an array of objects");
            TreeBuilder builder(scene, out);
            for (std::size_t i = 0; ok && i < list->size(); ++i) {
                auto item = ctx.Push(i);
                ok = builder.Build((*list)[i], nullptr, ctx) != nullptr;
            }
        }
    }
    // Runs only when every entry has been built, so that a reference may point to an object
    // further down the document.
    ok = ok && ctx.ResolveDeferred();
    if (ok)
        assets.Commit();
    else
        DiscardFrom(out, roots, components);
    return ok;
}

// Builds a single entry as a staged root, with the same all-or-nothing result as BuildScene. On
// null the reason is in the caller's ctx.
GameObject* SceneLoader::BuildObject(const Json& object, Scene& scene, LoadContext& ctx, StagedObjects& out) {
    const std::size_t roots = out.roots.size(), components = out.components.size();
    AssetDatabase::Batch assets;
    TreeBuilder builder(scene, out);
    GameObject* root = builder.Build(object, nullptr, ctx);
    if (!root || !ctx.ResolveDeferred()) {
        DiscardFrom(out, roots, components);
        return nullptr;
    }
    assets.Commit();
    return root;
}

// Uses its own context and returns its errors as text. It goes through BuildPrefabRoot, not Build,
// so that this prefab is also on the stack when nested instances are checked.
GameObject* SceneLoader::BuildPrefab(const Prefab& prefab, Scene& scene, StagedObjects& out, std::string& error) {
    const std::size_t roots = out.roots.size(), components = out.components.size();
    LoadContext ctx(AssetDatabase::DisplayName(prefab.assetPath()));
    AssetDatabase::Batch assets;
    TreeBuilder builder(scene, out);
    GameObject* root = builder.BuildPrefabRoot(prefab, nullptr, ctx);
    if (!root || !ctx.ResolveDeferred()) {
        error = ctx.ErrorText();
        DiscardFrom(out, roots, components);
        return nullptr;
    }
    assets.Commit();
    return root;
}

void SceneLoader::RunAfterLoad(const StagedObjects& staged) {
    for (const Ref<Component>& c : staged.components)
        if (Component* p = c.Get()) HookAccess::AfterLoad(*p);
}

void SceneLoader::Activate(World& world, const StagedObjects& staged) {
    // References, because an AfterLoad hook may destroy a root before the second loop reads it.
    std::vector<Ref<GameObject>> roots(staged.roots.begin(), staged.roots.end());
    // Every staged component gets AfterLoad before any object is activated.
    RunAfterLoad(staged);
    std::vector<GameObject*> live;
    live.reserve(roots.size());
    for (const auto& r : roots)
        if (GameObject* g = r.Get()) live.push_back(g);
    world.ActivateLoadedObjects(live);
}

void SceneLoader::Discard(StagedObjects& staged) { DiscardFrom(staged, 0, 0); }

Scene* SceneLoader::BuildSceneFile(World& world, std::string_view path, std::string sceneName, StagedObjects& out,
                                   std::string& error) {
    Json doc;
    // The file is read before a scene is created, so an unreadable file leaves the world
    // unchanged.
    if (!AssetDatabase::ReadJson(path, doc, error)) return nullptr;
    return BuildSceneDocument(world, doc, path, std::move(sceneName), out, error);
}

Scene* SceneLoader::BuildSceneDocument(World& world, const Json& doc, std::string_view path, std::string sceneName,
                                       StagedObjects& out, std::string& error) {
    // Remembered because a failed load must leave the active scene as it was.
    Scene* previousActive = world.activeScene();
    // The stored path is normalised by text alone: "Scenes/../Levels/A.json" becomes
    // "Levels/A.json".
    Scene& scene = world.CreateScene(std::move(sceneName), std::filesystem::path(path).lexically_normal().generic_string());
    LoadContext ctx(AssetDatabase::DisplayName(path));
    if (!BuildScene(doc, scene, ctx, out)) {
        error = ctx.ErrorText();
        // BuildScene has already discarded its staged objects, so only the new scene itself is
        // left to remove.
        world.UnloadSceneNow(scene);
        if (previousActive) world.SetActiveScene(*previousActive);
        return nullptr;
    }
    return &scene;
}

// Builds and activates in one go. On failure it returns null, sets error and activates nothing.
Scene* SceneLoader::LoadSceneFile(World& world, std::string_view path, std::string sceneName, std::string& error) {
    StagedObjects staged;
    Scene* scene = BuildSceneFile(world, path, std::move(sceneName), staged, error);
    if (scene) Activate(world, staged);
    return scene;
}

bool SceneLoader::SaveObject(const GameObject& root, SaveContext& ctx, Json& out, std::string& error) {
    std::int64_t next = 1;
    // Must come before WriteObject, which looks up the ids given out here.
    AssignIds(root, ctx, next);
    return WriteObject(root, ctx, out, error);
}

}  // namespace sky
