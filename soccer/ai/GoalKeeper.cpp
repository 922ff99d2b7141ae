/*
 * Rates everything the goalkeeper could do next and builds the action for the kind the record ends
 * up holding. The ratings read the match afresh on each Think, and the action classes use the same
 * shapes and rating functions, so a choice and its execution reckon with the same reach.
 */
#include "soccer/ai/GoalKeeper.h"

#include "soccer/ai/Decision.h"
#include "soccer/ai/Decisions.h"
#include "soccer/ai/GoalKeeperActions.h"
#include "soccer/ai/GoalKeeperRatings.h"
#include "soccer/ai/Ratings.h"

void CGoalKeeper::Think(DecisionRecord& record) {
  using K = DecisionRecord;
  if (m_match == nullptr) return;
  decisions::OfferKeep(*this, record);
  record.Offer(K::kStand, 0.05);
  record.Offer(K::kBackToFormation, RateBackToFormation(*this));
  if (HoldsBall()) decisions::OfferPasses(*this, record, false);
  record.Offer(K::kKeeperMove, RateKeeperMove(*this));
  // Both catch ratings stay above 0.96 when the ball meets the catch's window and reach, since the
  // height error is under 2 m and e^(-0.04) is 0.961. That puts them ahead of a dive's 0.9.
  record.Offer(K::kCatchUp, RateCatch(*this, CatchUpShape()));
  record.Offer(K::kCatchInBody, RateCatch(*this, CatchInBodyShape()));
  // The result of DiveShapeOf is dereferenced unchecked, so the kinds from kDiveLeft to
  // kPunchRight must stay consecutive and each needs its entry in the dive table.
  for (std::int32_t kind = K::kDiveLeft; kind <= K::kPunchRight; ++kind)
    record.Offer(kind, RateDive(*this, *DiveShapeOf(kind)));
}

std::unique_ptr<CAction> CGoalKeeper::CreateNewAction(const DecisionRecord& record) {
  if (std::unique_ptr<CAction> common = CPlayer::CreateNewAction(record)) return common;
  switch (record.m_kind) {
    case DecisionRecord::kKeeperMove: return std::make_unique<CActionGKMove>(this);
    case DecisionRecord::kCatchUp: return std::make_unique<CActionGKCatchUp>(this);
    case DecisionRecord::kCatchInBody: return std::make_unique<CActionGKCatchInBody>(this);
    case DecisionRecord::kDiveLeft: return std::make_unique<CActionGKJumpLeft>(this);
    case DecisionRecord::kDiveRight: return std::make_unique<CActionGKJumpRight>(this);
    case DecisionRecord::kDiveLeftLow: return std::make_unique<CActionGKJumpLeftLo>(this);
    case DecisionRecord::kDiveRightLow: return std::make_unique<CActionGKJumpRightLo>(this);
    case DecisionRecord::kPunchLeft: return std::make_unique<CActionGKJumpLeftBeatOff>(this);
    case DecisionRecord::kPunchRight: return std::make_unique<CActionGKJumpRightBeatOff>(this);
    default: return nullptr;
  }
}
