#pragma once
// Feeds the caustics shaders: each frame sets the global shader values
// from its fields (the textures only when set).
#include <memory>

#include "engine/core/MonoBehaviour.h"
#include "engine/core/TypeBuilder.h"
#include "engine/render/RenderCodecs.h"
#include "engine/render/Texture.h"

namespace sky {

class CausticsController : public MonoBehaviour {
public:
    std::shared_ptr<Texture> CausticsTex;
    std::shared_ptr<Texture> FlowMapTex;
    float GlobalScale = 1.0f;
    float FlowMapScale_1 = 0.1f;
    float FlowMapScale_2 = 0.15f;
    float FlowMapScale_3 = 0.2f;
    float CausticsScale_1 = 0.1f;
    float CausticsScale_2 = 0.2f;
    float CausticsScale_3 = 0.3f;
    float GlobalSpeed = 1.0f;
    float CausticsSpeed_1 = 0.05f;
    float CausticsSpeed_2 = 0.075f;
    float CausticsSpeed_3 = 0.1f;
    float FlowMapIntensity = 0.3f;
    float CausticsIntensity = 0.75f;

    static void Describe(TypeBuilder<CausticsController>& t);

protected:
    void Update() override;
};

}  // namespace sky
