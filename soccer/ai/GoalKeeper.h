#pragma once
// The goalkeeper: a player whose decisions add goalkeeping to the field
// player's. He is never selectable: the user always steers a field player.
#include "soccer/ai/Player.h"

class CGoalKeeper : public CPlayer {
 public:
  using CPlayer::CPlayer;

  ~CGoalKeeper() override = default;
  bool IsSelectable() const override { return false; }
};
