#pragma once
// JSON codecs for the field types of the UI components.
//
// Math values: engine/core/MathCodecs.h.
//
// References to components of the same file are local ids (a number); a
// local id of an object stands for that object's component of the wanted
// type. null or 0 is an empty reference. Each referenced UI type gets an
// explicit specialisation at the end of this file.
#include <string>
#include <type_traits>

#include "engine/core/FieldCodec.h"
#include "engine/core/GameObject.h"
#include "engine/core/LoadContext.h"
#include "engine/core/Ref.h"
#include "engine/core/MathCodecs.h"

namespace sky {

// Reference to a component (or object) of the same file by local id.
template <class T>
struct UiRefCodec {
    static bool Read(Ref<T>& out, const Json& v, LoadContext& ctx) {
        if (v.is_null() || (v.is_number_integer() && v.get<std::int64_t>() == 0)) {
            out = Ref<T>();
            return true;
        }
        if (!v.is_number_integer()) return ctx.Error("expected a local id (a number) or null");
        const std::int64_t id = v.get<std::int64_t>();
        const std::string where = ctx.Path();
        LoadContext* c = &ctx;
        Ref<T>* target = &out;
        ctx.Defer([c, target, id, where] {
            Object* o = c->FindLocal(id);
            if (!o) return c->Error("dangling reference to local id " + std::to_string(id) + " at $" + where);
            T* p = dynamic_cast<T*>(o);
            if (!p) {
                if (auto* go = dynamic_cast<GameObject*>(o)) p = go->GetComponent<T>();
            }
            if (!p) return c->Error("local id " + std::to_string(id) + " at $" + where + " is not of the referenced type");
            *target = Ref<T>(p);
            return true;
        });
        return true;
    }
    static Json Write(const Ref<T>& r, SaveContext& ctx) {
        T* p = r.Get();
        if (!p) return nullptr;
        const std::int64_t id = ctx.LocalIdOf(detail::AsObject(p));
        if (id == 0) return nullptr;
        return id;
    }
};

class RectTransform;
class Graphic;
class Image;
class Text;
class Toggle;
class ToggleGroup;
class Scrollbar;
class Selectable;

template <> struct FieldCodec<Ref<RectTransform>> : UiRefCodec<RectTransform> {};
template <> struct FieldCodec<Ref<Graphic>> : UiRefCodec<Graphic> {};
template <> struct FieldCodec<Ref<Image>> : UiRefCodec<Image> {};
template <> struct FieldCodec<Ref<Text>> : UiRefCodec<Text> {};
template <> struct FieldCodec<Ref<ToggleGroup>> : UiRefCodec<ToggleGroup> {};
template <> struct FieldCodec<Ref<Scrollbar>> : UiRefCodec<Scrollbar> {};
template <> struct FieldCodec<Ref<GameObject>> : UiRefCodec<GameObject> {};

}  // namespace sky
