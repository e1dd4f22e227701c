#pragma once
// Fills a TypeInfo for class T. A class describes itself in
//   static void Describe(TypeBuilder<T>& t) { t.Base<MonoBehaviour>(); t.Field("speed", &T::speed).Positive(); ... }
// Field checks: FieldBuilder.h; rules across fields: Check below.
#include <concepts>
#include <type_traits>

#include "engine/core/FieldBuilder.h"
#include "engine/core/FieldCodec.h"
#include "engine/core/MathCodecs.h"
#include "engine/core/RefCodec.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeInfo.h"

namespace sky {

class Object;

template <class T>
class TypeBuilder {
public:
    explicit TypeBuilder(TypeInfo& info) : info_(info) {}

    template <class B>
    TypeBuilder& Base() {
        static_assert(std::is_base_of_v<B, T>);
        info_.baseType = std::type_index(typeid(B));
        return *this;
    }

    // A serialized field, read from scenes, prefabs and assets, copied by
    // Instantiate. The result takes the field's load-time checks.
    template <class U>
    FieldBuilder<T, U> Field(std::string name, U T::*member) {
        FieldInfo f;
        f.name = std::move(name);
        f.read = [member](void* self, const Json& v, LoadContext& ctx) {
            return FieldCodec<U>::Read(static_cast<T*>(self)->*member, v, ctx);
        };
        f.write = [member](const void* self, SaveContext& ctx) {
            return FieldCodec<U>::Write(static_cast<const T*>(self)->*member, ctx);
        };
        if constexpr (detail::RecordChecks<U>::kHasRecords)
            f.checkRecords = [member](const void* self, LoadContext& ctx) {
                return detail::RecordChecks<U>::Run(static_cast<const T*>(self)->*member, ctx);
            };
        info_.fields.push_back(std::move(f));
        return FieldBuilder<T, U>(info_, info_.fields.size() - 1, member);
    }

    // A rule across the fields of T, run after the field checks of every
    // load: returns Refusal{} to accept, or the field to blame (a path
    // relative to the record: "minDelay", "points[2]") and the message.
    //   t.Check([](const Spawner& s) {
    //       return s.minDelay <= s.maxDelay ? Refusal{} : Refusal{"minDelay", "must not be above maxDelay"};
    //   });
    template <class F>
        requires std::is_invocable_r_v<Refusal, const F&, const T&>
    TypeBuilder& Check(F rule) {
        info_.checks.push_back([rule = std::move(rule)](const void* self) { return rule(*static_cast<const T*>(self)); });
        return *this;
    }

    // A field the services registry fills with the first fitting bean.
    template <class I>
    TypeBuilder& Inject(std::string name, Ref<I> T::*member) {
        InjectFieldInfo f;
        f.name = std::move(name);
        f.declaredType = typeid(I).name();
        f.tryAssign = [member](Object& self, Object& bean) {
            I* fit = dynamic_cast<I*>(&bean);
            if (!fit) return false;
            (static_cast<T&>(self).*member) = Ref<I>(fit);
            return true;
        };
        f.clear = [member](Object& self) { (static_cast<T&>(self).*member) = Ref<I>(); };
        f.isEmpty = [member](const Object& self) { return !(static_cast<const T&>(self).*member); };
        info_.injects.push_back(std::move(f));
        return *this;
    }

    TypeBuilder& PostInject(std::string name, void (T::*method)()) {
        info_.postInjects.push_back(MakeMethod(std::move(name), method));
        return *this;
    }

    // A method callable by name (SendMessage, Invoke by name, animation events, listeners).
    TypeBuilder& Method(std::string name, void (T::*method)()) {
        info_.methods.push_back(MakeMethod(std::move(name), method));
        return *this;
    }
    template <class A>
    TypeBuilder& Method(std::string name, void (T::*method)(A)) {
        using Arg = std::remove_cvref_t<A>;
        MethodInfo m;
        m.name = std::move(name);
        m.key = MethodKey::Of(method);
        m.takesArg = true;
        m.call = [method](Object& self, const MessageArg& arg) {
            Arg value{};
            if (auto p = std::get_if<Arg>(&arg)) value = *p;
            (static_cast<T&>(self).*method)(value);
        };
        info_.methods.push_back(std::move(m));
        return *this;
    }

private:
    static MethodInfo MakeMethod(std::string name, void (T::*method)()) {
        MethodInfo m;
        m.name = std::move(name);
        m.key = MethodKey::Of(method);
        m.call = [method](Object& self, const MessageArg&) { (static_cast<T&>(self).*method)(); };
        return m;
    }

    TypeInfo& info_;
};

}  // namespace sky
