/*
 * Gives the state callbacks and the type description empty defaults, so a subclass overrides just
 * the callbacks it needs.
 */
#include "engine/anim/StateMachineBehaviour.h"

namespace sky {

void StateMachineBehaviour::OnStateEnter(Animator&, const AnimatorStateInfo&, int) {}
void StateMachineBehaviour::OnStateUpdate(Animator&, const AnimatorStateInfo&, int) {}
void StateMachineBehaviour::OnStateExit(Animator&, const AnimatorStateInfo&, int) {}
void StateMachineBehaviour::Describe(TypeBuilder<StateMachineBehaviour>&) {}

}  // namespace sky
