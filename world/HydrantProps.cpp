/*
 * Moves a hydrant between its intact, broken and frozen states. ResetProps restores the intact
 * one, TryHitBot turns the water on and starts timer, and Update runs the base step and then
 * spreads frost. Freezing is independent of breaking: ApplyDebuff sets the flag in either state,
 * and it holds until the next ResetProps.
 */
#include "world/HydrantProps.h"

#include "bots/PatrollingBot.h"
#include "engine/anim/PlayableDirector.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderCodecs.h"
#include "hero/DebuffInfo.h"
#include "world/PresetDestructibleProps.h"

namespace sky {

void HydrantProps::Describe(TypeBuilder<HydrantProps>& t) {
    t.Base<BaseDestructibleProps>();
    t.Field("waterSpray", &HydrantProps::waterSpray);
    t.Field("hydrantDirector", &HydrantProps::hydrantDirector).NotEmpty();
    t.Field("puddle", &HydrantProps::puddle).NotEmpty();
    t.Field("hydrantVisual", &HydrantProps::hydrantVisual);
    t.Field("activeLiveDuration", &HydrantProps::activeLiveDuration).Positive();
    t.Field("collider", &HydrantProps::collider);
    t.Field("frozenMaterial", &HydrantProps::frozenMaterial);
    t.Field("waterRenderers", &HydrantProps::waterRenderers);
}

void HydrantProps::ResetProps(PropsRespawner* respawner, const PresetDestructibleProps& preset) {
    BaseDestructibleProps::ResetProps(respawner, preset);
    if (GameObject* spray = waterSpray.Get()) spray->SetActive(false);
    if (GameObject* water = puddle.Get()) water->SetActive(false);
    if (Collider* own = collider.Get()) own->SetEnabled(true);
    frozen = false;
    if (PlayableDirector* director = hydrantDirector.Get()) {
        // Rewinding and then evaluating at 0 puts the timeline's starting pose back, instead of
        // leaving the one where the last run stopped.
        director->Stop();
        director->SetTime(0.0);
        director->Evaluate();
    }
    if (GameObject* visual = hydrantVisual.Get()) visual->SetActive(true);
    // The template's water look undoes a freeze.
    const BaseDestructibleProps* tmpl = preset.propsPrefab.Get();
    // The cast gives null for a null prefab or one of another class; then, as with an empty list
    // or an unset first renderer, the materials stay as they are. Otherwise the template's first
    // water material goes to all of this hydrant's water renderers.
    const auto* hydrant = dynamic_cast<const HydrantProps*>(tmpl);
    const MeshRenderer* source =
        hydrant && !hydrant->waterRenderers.empty() ? hydrant->waterRenderers.front().Get() : nullptr;
    if (!source) return;
    for (const Ref<MeshRenderer>& r : waterRenderers)
        if (MeshRenderer* renderer = r.Get()) renderer->SetSharedMaterial(source->sharedMaterial());
}

void HydrantProps::ApplyDebuff(DebuffInfo* debuff) {
    BaseDestructibleProps::ApplyDebuff(debuff);
    if (!debuff || debuff->debuffSchool != MagicSchool::Frost) return;
    frozen = true;
    for (const Ref<MeshRenderer>& r : waterRenderers)
        if (MeshRenderer* renderer = r.Get()) renderer->SetSharedMaterial(frozenMaterial);
}

// Hits no bot itself, so the list goes unused; bots are affected through the puddle activated
// here.
void HydrantProps::TryHitBot(const std::vector<Ref<PatrollingBot>>&) {
    if (GameObject* spray = waterSpray.Get()) spray->SetActive(true);
    if (GameObject* water = puddle.Get()) water->SetActive(true);
    if (PlayableDirector* director = hydrantDirector.Get()) director->Play();
    if (Collider* own = collider.Get()) own->SetEnabled(false);
    timer = activeLiveDuration;
}

void HydrantProps::Update() {
    BaseDestructibleProps::Update();
    RunDownLiveTime(timer);
    const GameObject* water = puddle.Get();
    // A hydrant frozen before it breaks passes no frost on until its puddle is active.
    if (!frozen || !water || !water->activeInHierarchy()) return;
    Ref<DebuffInfo> frost;
    // The flag can outlast the debuff that set it: with no Frost debuff held any more, the water
    // keeps its ice look but nearby bots get nothing.
    if (!HasDebuff(MagicSchool::Frost, frost)) return;
    for (const Ref<PatrollingBot>& b : botsNearBy)
        if (PatrollingBot* bot = b.Get()) bot->ApplyDebuff(frost.Get());
}

}  // namespace sky
