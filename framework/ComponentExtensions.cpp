#include "framework/ComponentExtensions.h"

#include <typeinfo>

#include "engine/core/LoadContext.h"
#include "engine/core/TypeInfo.h"
#include "engine/log/Log.h"
#include "framework/TypeNames.h"

namespace sky {
namespace {
// "<object name> (<class>)".
std::string TextForm(const Component& c) {
    return (c.isAttached() ? c.gameObject().name() : c.name()) + " (" + FullTypeName(typeid(c)) + ")";
}
}  // namespace

bool ComponentExtensions::CopyFields(Component& comp, const Component& other) {
    if (typeid(comp) != typeid(other)) {
        Log::Error("The type \"{}\" of \"{}\" does not match the type \"{}\" of \"{}\"!", FullTypeName(typeid(comp)),
                   TextForm(comp), FullTypeName(typeid(other)), TextForm(other));
        return false;
    }
    Object* to = &comp;
    Object* from = const_cast<Component*>(&other);
    for (const TypeInfo* t = comp.GetType(); t; t = t->base) {
        // Field accessors take the part of the object that their class describes.
        void* toSelf = t->selfOf ? t->selfOf(to) : static_cast<void*>(to);
        const void* fromSelf = t->selfOf ? t->selfOf(from) : static_cast<void*>(from);
        for (const FieldInfo& f : t->fields) {
            if (!f.read || !f.write) continue;
            try {
                // References to scene objects travel as "live" indices into
                // the save's externals: the copy keeps the same targets.
                SaveContext save;
                const Json value = f.write(fromSelf, save);
                LoadContext load("copy of " + other.name());
                load.SetExternals(save.externals());
                load.SkipChecks();
                if (f.read(toSelf, value, load)) load.ResolveDeferred();
            } catch (const std::exception&) {
                // A field that cannot be copied is left as it is.
            }
        }
    }
    return true;
}

}  // namespace sky
