#include "engine/nav/NavCrowd.h"

namespace sky {

NavCrowd::NavCrowd(dtNavMesh& mesh) : crowd_(dtAllocCrowd()) {
    crowd_->init(kMaxAgents, kMaxAgentRadius, &mesh);
    generations_.assign(kMaxAgents, 1);
    used_.assign(kMaxAgents, 0);
}

NavCrowd::~NavCrowd() = default;

NavAgentHandle NavCrowd::Add(const Vector3& position, const dtCrowdAgentParams& params) {
    const float p[3] = {position.x, position.y, position.z};
    const int index = crowd_->addAgent(p, &params);
    if (index < 0 || index >= kMaxAgents) return {};
    used_[index] = 1;
    ++count_;
    return NavAgentHandle{index, generations_[index]};
}

bool NavCrowd::Live(NavAgentHandle h) const {
    return h.index >= 0 && h.index < kMaxAgents && used_[h.index] && generations_[h.index] == h.generation;
}

void NavCrowd::Remove(NavAgentHandle& h) {
    if (Live(h)) {
        crowd_->removeAgent(h.index);
        used_[h.index] = 0;
        ++generations_[h.index];
        --count_;
    }
    h = {};
}

const dtCrowdAgent* NavCrowd::Get(NavAgentHandle h) const {
    if (!Live(h)) return nullptr;
    const dtCrowdAgent* ag = crowd_->getAgent(h.index);
    return ag && ag->active ? ag : nullptr;
}

bool NavCrowd::RequestMove(NavAgentHandle h, dtPolyRef ref, const Vector3& target) {
    if (!Live(h) || ref == 0) return false;
    const float p[3] = {target.x, target.y, target.z};
    return crowd_->requestMoveTarget(h.index, ref, p);
}

bool NavCrowd::ResetMove(NavAgentHandle h) { return Live(h) && crowd_->resetMoveTarget(h.index); }

bool NavCrowd::SetParams(NavAgentHandle h, const dtCrowdAgentParams& params) {
    if (!Live(h)) return false;
    crowd_->updateAgentParameters(h.index, &params);
    return true;
}

void NavCrowd::Update(float dt) {
    if (count_ > 0 && dt > 0) crowd_->update(dt, nullptr);
}

NavAgentHandle NavCrowd::HandleAt(int index) const {
    if (index < 0 || index >= kMaxAgents || !used_[index]) return {};
    return NavAgentHandle{index, generations_[index]};
}

}  // namespace sky
