/*
 * The event hooks do nothing by default, so an action overrides just those it needs; Dump traces
 * the concrete class, since typeid on a polymorphic object gives its dynamic type.
 */
#include "soccer/ai/Action.h"

#include <typeinfo>

#include "platform/base/Trace.h"
#include "soccer/match/ClassName.h"

void CAction::Update(double) {}
void CAction::SelectAnimation() {}
void CAction::UpdateAnimation() {}
void CAction::OnJunction() {}
void CAction::OnBallContact() {}
void CAction::OnKick() {}
void CAction::OnStrike() {}

void CAction::Dump() const {
  platform::Trace("   %s (%p) a:%d i:%d, d:%d, e:%.2f", ClassName(typeid(*this)).c_str(),
                  static_cast<const void*>(this), int(m_animationId), int(IsInterruptible()),
                  int(IsDone()), Evaluate());
}
