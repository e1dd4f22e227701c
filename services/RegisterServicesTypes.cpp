/*
 * Fills a type registry with what the services' scenes are made of, first the engine and framework
 * types and then the service classes.
 */
#include "services/RegisterServicesTypes.h"

#include "engine/core/TypeRegistry.h"
#include "engine/render/RenderTypes.h"
#include "engine/ui/UiTypes.h"
#include "framework/RegisterFrameworkTypes.h"
#include "services/AdsManager.h"
#include "services/AdsSettings.h"
#include "services/AnalyticsManager.h"
#include "services/ConsentManager.h"
#include "services/GadsmeAdsPlayer.h"
#include "services/GadsmeManager.h"
#include "services/GameplayTrackingManager.h"
#include "services/MeasurementMedianFps.h"
#include "services/PrivacyPolicyManager.h"
#include "services/PrivacyPolicySettings.h"

namespace sky {

void RegisterServicesTypes(TypeRegistry& r) {
    // The consent scene is made of UI widgets and a camera; the services
    // scene holds the registry and event channels.
    RegisterCoreTypes(r);
    // These calls pass on the same registry, so the caller needs only this one function to get the
    // engine, framework and service types together.
    RegisterRenderTypes(r);
    RegisterUiTypes(r);
    RegisterFrameworkTypes(r);

    // Each class is registered under a string equal to its class name. The compiler does not
    // compare the two, so renaming a class leaves its string as it was.
    r.Register<AnalyticsManager>("AnalyticsManager");
    r.Register<AdsSettings>("AdsSettings");
    r.Register<AdsManager>("AdsManager");
    r.Register<GadsmeManager>("GadsmeManager");
    r.Register<GadsmeAdsPlayer>("GadsmeAdsPlayer");
    r.Register<GameplayTrackingManager>("GameplayTrackingManager");
    r.Register<MeasurementMedianFps>("MeasurementMedianFps");
    r.Register<PrivacyPolicySettings>("PrivacyPolicySettings");
    r.Register<PrivacyPolicyManager>("PrivacyPolicyManager");
    r.Register<ConsentManager>("ConsentManager");
}

}  // namespace sky
