/*
 * Numbers listeners without a target from 1 up, giving each its own key.
 */
#include "engine/ui/UIEvent.h"

namespace sky::detail {

int NextFreeListenerKey() {
    static int next = 1;
    return next++;
}

}  // namespace sky::detail
