#pragma once
// A payload-free event channel asset: publishers and listeners share one
// asset (data assets have one instance per path) and never know each other.
// Subscriptions are bound to their targets' lifetimes (EventChannel).
#include "engine/core/DataAsset.h"
#include "engine/core/TypeBuilder.h"
#include "framework/EventChannel.h"

namespace sky {

class EventSO : public DataAsset, public EventChannel<> {
public:
    static void Describe(TypeBuilder<EventSO>& t) { t.Base<DataAsset>(); }
};

}  // namespace sky
