/*
 * The base state's default answers stand here, with the flag word that packs nine of them.
 * CollectFlags asks through virtual calls, so a state that overrides a question changes the word
 * without touching the packing.
 */
#include "soccer/rules/State.h"

#include <typeinfo>

#include "soccer/match/ClassName.h"

void CState::Update(double) {}
bool CState::AllowsShots() { return false; }
bool CState::AllowsChallenge() { return false; }
bool CState::IsOpenPlay() { return false; }
bool CState::ExecutorIsRemote() { return false; }
bool CState::IsUnrestricted() { return false; }
bool CState::AllowsTackle() { return false; }
bool CState::AllowsControl() { return false; }
bool CState::AllowsFreeMovement() { return false; }
bool CState::IsBallInPlay() { return false; }
bool CState::AllowsSubstitution(CPlayer*) { return false; }
bool CState::IsPlayerFree(CPlayer*) { return false; }

std::uint16_t CState::CollectFlags() {
  // A state that allows shots, challenges and control and nothing else gives 1 + 2 + 64 = 67.
  std::uint16_t flags = 0;
  if (AllowsShots()) flags |= kStateAllowsShots;
  if (AllowsChallenge()) flags |= kStateAllowsChallenge;
  if (IsOpenPlay()) flags |= kStateIsOpenPlay;
  if (ExecutorIsRemote()) flags |= kStateExecutorIsRemote;
  if (IsUnrestricted()) flags |= kStateIsUnrestricted;
  if (AllowsTackle()) flags |= kStateAllowsTackle;
  if (AllowsControl()) flags |= kStateAllowsControl;
  if (AllowsFreeMovement()) flags |= kStateAllowsFreeMovement;
  if (IsBallInPlay()) flags |= kStateIsBallInPlay;
  return flags;
}

std::uint16_t CState::GetFlags(std::int32_t& localSide) {
  const std::int32_t saved = localSide;
  // The predicates take no side as an argument, so the switch reaches only those that read this
  // same variable; 0 becomes 1 and 1 becomes 0.
  localSide = 1 - saved;
  const std::uint16_t flags = CollectFlags();
  localSide = saved;
  return flags;
}

std::string CState::Name() const { return ClassName(typeid(*this)); }

bool CState::IsThrowIn() const { return false; }
