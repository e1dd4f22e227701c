#include "ui/RegisterGameUiTypes.h"

#include "engine/core/TypeRegistry.h"
#include "engine/render/RenderTypes.h"
#include "engine/ui/UiTypes.h"
#include "framework/RegisterFrameworkTypes.h"
#include "ui/FloatingText.h"

namespace sky {

void RegisterGameUiTypes(TypeRegistry& r) {
    RegisterFrameworkTypes(r);
    RegisterRenderTypes(r);
    RegisterUiTypes(r);
    r.Register<FloatingText>("FloatingText");
}

}  // namespace sky
