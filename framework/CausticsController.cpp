/*
 * Publishes the caustics settings as global shader values. Describe registers the fields under
 * their own names, and Update sends their current values each time it runs, so a changed field
 * takes effect at the next Update. The values are global: with two active controllers, the one
 * that updates last wins.
 */
#include "framework/CausticsController.h"

#include "engine/render/Shader.h"

namespace sky {

void CausticsController::Describe(TypeBuilder<CausticsController>& t) {
    t.Base<MonoBehaviour>();
    t.Field("CausticsTex", &CausticsController::CausticsTex);
    t.Field("FlowMapTex", &CausticsController::FlowMapTex);
    t.Field("GlobalScale", &CausticsController::GlobalScale);
    t.Field("FlowMapScale_1", &CausticsController::FlowMapScale_1);
    t.Field("FlowMapScale_2", &CausticsController::FlowMapScale_2);
    t.Field("FlowMapScale_3", &CausticsController::FlowMapScale_3);
    t.Field("CausticsScale_1", &CausticsController::CausticsScale_1);
    t.Field("CausticsScale_2", &CausticsController::CausticsScale_2);
    t.Field("CausticsScale_3", &CausticsController::CausticsScale_3);
    t.Field("GlobalSpeed", &CausticsController::GlobalSpeed);
    t.Field("CausticsSpeed_1", &CausticsController::CausticsSpeed_1);
    t.Field("CausticsSpeed_2", &CausticsController::CausticsSpeed_2);
    t.Field("CausticsSpeed_3", &CausticsController::CausticsSpeed_3);
    t.Field("FlowMapIntensity", &CausticsController::FlowMapIntensity);
    t.Field("CausticsIntensity", &CausticsController::CausticsIntensity);
}

void CausticsController::Update() {
    // The shader names of the floats are the field names with a leading underscore,
    // CausticsIntensity excepted. They are separate from the names in Describe, so renaming a
    // field there does not change what the shaders read.
    Shader::SetGlobalFloat("_GlobalScale", GlobalScale);
    Shader::SetGlobalFloat("_FlowMapScale_1", FlowMapScale_1);
    Shader::SetGlobalFloat("_FlowMapScale_2", FlowMapScale_2);
    Shader::SetGlobalFloat("_FlowMapScale_3", FlowMapScale_3);
    Shader::SetGlobalFloat("_CausticsScale_1", CausticsScale_1);
    Shader::SetGlobalFloat("_CausticsScale_2", CausticsScale_2);
    Shader::SetGlobalFloat("_CausticsScale_3", CausticsScale_3);
    Shader::SetGlobalFloat("_GlobalSpeed", GlobalSpeed);
    Shader::SetGlobalFloat("_CausticsSpeed_1", CausticsSpeed_1);
    Shader::SetGlobalFloat("_CausticsSpeed_2", CausticsSpeed_2);
    Shader::SetGlobalFloat("_CausticsSpeed_3", CausticsSpeed_3);
    Shader::SetGlobalFloat("_FlowMapIntensity", FlowMapIntensity);
    // Here the shader name does not follow the field name.
    Shader::SetGlobalFloat("_CausticsWave1_Multiply", CausticsIntensity);
    // A null texture is skipped, so the global texture set earlier under this name stays in force.
    if (FlowMapTex) Shader::SetGlobalTexture("_FlowMap", FlowMapTex);
    if (CausticsTex) Shader::SetGlobalTexture("_CausticsMap", CausticsTex);
}

}  // namespace sky
