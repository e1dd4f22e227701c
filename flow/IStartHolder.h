#pragma once
// Marker of the first-launch intro: it registers itself as a bean when it
// plays; nothing asks for it.
#include "framework/IBean.h"

namespace sky {

class IStartHolder : public virtual IBean {};

}  // namespace sky
