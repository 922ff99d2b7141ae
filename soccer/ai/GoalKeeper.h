#pragma once
// The goalkeeper: a player whose decisions add goalkeeping to the field
// player's — standing guard, catching a ball that comes at him and diving
// for one to either side — and who plays the ball only to his team-mates
// once he has it. He is never selectable: the user always steers a field
// player.
#include <memory>

#include "soccer/ai/Player.h"

class CGoalKeeper : public CPlayer {
 public:
  using CPlayer::CPlayer;

  ~CGoalKeeper() override = default;
  bool IsSelectable() const override { return false; }
  // Going on, standing, back to his home, the passes while he holds the
  // ball, then standing guard, the two catches, the four dives and the two
  // punches, in this order.
  void Think(DecisionRecord& record) override;
  // The field player's action for the kinds they share, else the keeper's
  // own; null for anything else.
  std::unique_ptr<CAction> CreateNewAction(const DecisionRecord& record) override;
};
