#include "soccer/ai/Action.h"

#include <cxxabi.h>

#include <cstdlib>
#include <typeinfo>

#include "platform/base/Trace.h"

void CAction::Update(double) {}
void CAction::SelectAnimation() {}
void CAction::UpdateAnimation() {}
void CAction::OnJunction() {}
void CAction::OnBallContact() {}
void CAction::OnKick() {}
void CAction::OnStrike() {}

void CAction::Dump() const {
  const char* mangled = typeid(*this).name();
  int status = 0;
  char* name = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
  platform::Trace("   %s (%p) a:%d i:%d, d:%d, e:%.2f", status == 0 && name ? name : mangled,
                  static_cast<const void*>(this), int(m_animationId), int(IsInterruptible()),
                  int(IsDone()), Evaluate());
  std::free(name);
}
