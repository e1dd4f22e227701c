#pragma once
// JSON form of Ref<T> fields (and std::vector<Ref<T>> through the vector codec):
//   null                     empty
//   {"ref": 12}              the object or component with local id 12 in the same
//                            file; an object id given to a component-typed field
//                            means that object's first component of the type
//                            (so {"ref": <object id>} fills a Ref<Transform>)
//   {"asset": "data/X.json"} the shared data asset or prefab at that path
//   {"live": 3}              copies only: the same target as the original's field
// Local references resolve after every object of the file exists; a dangling
// id or a target of the wrong type is an error naming the file and JSON path.
#include <functional>
#include <typeinfo>

#include "engine/core/FieldCodec.h"
#include "engine/core/Ref.h"

namespace sky {

namespace detail {
template <class T>
bool RefFits(Object* o) {
    return dynamic_cast<T*>(o) != nullptr;
}
// Reads one reference value; `assign` receives the target (null for empty)
// once it is known, which for local ids is after the file is built.
bool ReadRef(const Json& v, LoadContext& ctx, const std::type_info& type, bool (*fits)(Object*),
             std::function<void(Object*)> assign);
Json WriteRef(const Object* target, SaveContext& ctx);
}  // namespace detail

template <class T>
struct FieldCodec<Ref<T>> {
    static bool Read(Ref<T>& out, const Json& v, LoadContext& ctx) {
        return detail::ReadRef(v, ctx, typeid(T), &detail::RefFits<T>,
                               [&out](Object* o) { out = o ? Ref<T>(dynamic_cast<T*>(o)) : Ref<T>(); });
    }
    static Json Write(const Ref<T>& v, SaveContext& ctx) { return detail::WriteRef(detail::AsObject(v.Get()), ctx); }
};

}  // namespace sky
