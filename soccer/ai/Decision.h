#pragma once
// The decision record: the best candidate of one decision of a player, built
// on the caller's stack, filled by Think and turned into an action by
// CreateNewAction. A candidate replaces the record only with a strictly
// greater value, so the earlier of two equal candidates wins.
#include <cstdint>

#include "soccer/geometry/Vector3.h"

struct DecisionRecord {
  // What CreateNewAction builds for a kind (the candidate list of the
  // player's decisions).
  enum Kind : std::int32_t {
    kNone = -1,
    kKeep = 0,
    kStand = 1,
    kReceive = 2,
    kInterceptBall = 3,
    kMark = 4,
    kTackle = 5,
    kEvade = 6,
    kBackToFormation = 50,
    kPass = 51,
    kShoot = 52,
    kAdvance = 53,
    kActivePosition = 54,
    kHeader = 55,
    kRunningShot = 56,
    // The goalkeeper's own candidates.
    kKeeperMove = 100,
    kCatchUp = 101,
    kCatchInBody = 102,
    kDiveLeft = 103,
    kDiveRight = 104,
    kDiveLeftLow = 105,
    kDiveRightLow = 106,
    kPunchLeft = 107,
    kPunchRight = 108,
  };

  // Takes the candidate when `value` is strictly greater than the record's;
  // true when it did.
  bool Offer(std::int32_t kind, double value, std::int32_t sub = 0, std::int32_t pointX = 0,
             std::int32_t pointY = 0, const Vector3& point = Vector3()) {
    if (!(value > m_value)) return false;
    m_kind = kind;
    m_value = value;
    m_sub = sub;
    m_pointX = pointX;
    m_pointY = pointY;
    m_point = point;
    return true;
  }
  bool IsEmpty() const { return m_kind == kNone; }

  std::int32_t m_kind = kNone;
  double m_value = -1.0;
  std::int32_t m_sub = 0;      // variant within the kind
  std::int32_t m_pointX = 0;   // extra data of some kinds (a pass target's offset)
  std::int32_t m_pointY = 0;
  Vector3 m_point;             // extra point
};
