#pragma once
// The game's animations: the 48 match animations registered by id with their
// sprite sheets, the corner-flag animation, the two bobbing player markers
// and their cursors, and the loading of AX2 descriptions from a library.
#include <array>
#include <cstdint>

#include "soccer/animation/AnimPos.h"
#include "soccer/animation/Animation.h"

class CLibrary;
class CBitmapSurface;
class CStream;
struct Vector3;

// Ids of the match animations (actions and network messages use them).
enum AnimationId : std::uint32_t {
  kAnimBall = 1,
  kAnimRun = 2,
  kAnimSlowRun = 3,
  kAnimIdle = 4,
  kAnimIdleWB = 5,
  kAnimShakeLegs = 6,
  kAnimRunWithBall = 7,
  kAnimPenaltyFall = 8,
  kAnimPass = 9,
  kAnimPassOnPlace = 10,
  kAnimTouch = 11,
  kAnimGet = 12,
  kAnimGetOnBreast = 13,
  kAnimTurnLeft = 14,
  kAnimTurnRight = 15,
  kAnimStandUp = 16,
  kAnimSideSplitEasy = 17,
  kAnimSideSplitEasyMirror = 18,
  kAnimLeftMove = 19,
  kAnimRightMove = 20,
  kAnimHandShot = 21,
  kAnimGKIdle = 22,
  kAnimCatchUp = 23,
  kAnimCatchInBody = 24,
  kAnimLeftJump = 25,
  kAnimLeftJumpF = 26,
  kAnimLeftJumpFWB = 27,
  kAnimLeftJumpBeatOff = 28,
  kAnimLeftJumpLo = 29,
  kAnimLeftJumpLoF = 30,
  kAnimLeftJumpLoFWB = 31,
  kAnimRightJump = 32,
  kAnimRightJumpF = 33,
  kAnimRightJumpFWB = 34,
  kAnimRightJumpBeatOff = 35,
  kAnimRightJumpLo = 36,
  kAnimRightJumpLoF = 37,
  kAnimRightJumpLoFWB = 38,
  kAnimStandWB = 39,
  kAnimBackHeelPass = 40,
  kAnimRunAndFint = 41,
  kAnimWalk = 42,
  kAnimWalkWB = 43,
  kAnimIdleWBInHands = 44,
  kAnimReferFreeKick = 45,
  kAnimReferCard = 46,
  kAnimHeadShot = 47,
  kAnimRunAndShot = 48,
};

constexpr int kMatchAnimationCount = 48;

// One row of the table: id, AX2 resource name, sheet picture name, sheet caps.
struct MatchAnimationInfo {
  std::uint32_t id;
  const char* ax2;
  const char* sheet;
  std::uint32_t caps;
};

// The table in id order (entry i has id i + 1).
extern const std::array<MatchAnimationInfo, kMatchAnimationCount> g_MatchAnimationTable;
// The order in which InitAnimations loads them (and the sheets are registered).
extern const std::array<std::uint32_t, kMatchAnimationCount> g_MatchAnimationLoadOrder;

// The order in which the match start registers the sheets with the surface
// registry: ids 1 to 18, 40 to 43, 19, 21, 20, 22 to 39, 44, then (after the
// yellow card's picture) 45 to 48.
extern const std::array<std::uint32_t, kMatchAnimationCount> g_MatchSheetRegistrationOrder;
// Appends the 48 sheets to `registry` in that order, with `yellowCard` after
// id 44; false (and the registry as far as it got) when it fills up.
bool RegisterMatchSheets(CSurfaces& registry, CSurface& yellowCard);

// The match animation with id 1 ... 48 (the object lives for the whole run),
// and its sprite sheet in "VIDEO.DLL". Null outside 1 ... 48.
CAnimationID* MatchAnimation(std::uint32_t id);
CBitmapSurface* MatchAnimationSheet(std::uint32_t id);

// The corner flags' animation ("FLAG.AX2" on "FLAG.BX2"), without an id.
extern CAnimation g_FlagAnimation;

// The two player markers cut from "STATIC.BX2" (first: the local side,
// second: the other side) and the cursors that play them for ever.
extern CSimpleAnimation g_LocalMarker;
extern CSimpleAnimation g_OtherMarker;
extern CAnimPos g_LocalMarkerCursor;
extern CAnimPos g_OtherMarkerCursor;

// Reads the AX2 description `name` of `library` into `animation`, its images
// lying on `sheet` (which may be absent or not yet created: the images are
// then not valid). On failure the animation is left cleared and, when `why`
// is given, it receives a short reason.
bool LoadAnimation(CAnimation& animation, const CLibrary& library, const char* name,
                   CBitmapSurface* sheet, const char** why = nullptr);
// The same from a stream opened on the description (header and body).
bool ReadAnimation(CAnimation& animation, CStream& stream, CBitmapSurface* sheet,
                   const char** why = nullptr);
// LoadAnimation from "VIDEO.DLL".
bool LoadAnimation(CAnimation& animation, const char* name, CBitmapSurface* sheet);

// The two pictures of "VIDEO.DLL" the application's own animations are cut
// from; they belong to the match's picture set.
struct ApplicationSheets {
  CBitmapSurface* staticSheet = nullptr;  // "STATIC.BX2": the markers
  CBitmapSurface* flagSheet = nullptr;    // "FLAG.BX2": the corner flags
};

// Builds the markers (and sets up their cursors) and loads the corner flags.
bool InitApplicationAnimations(const ApplicationSheets& sheets);
// The match start's loading of every animation, after the sheets have been
// created: the application's own set-up, then the 48 match animations in
// load order. False at the first failure.
bool InitAnimations(const ApplicationSheets& sheets);
// Clears the 48 match animations, then the corner flags.
void FreeAnimations();

// The marker cursors' per-frame advance (they move nothing) and the drawing of
// the current marker picture with its hot spot at (x, y).
void AdvanceMarkers(std::int32_t ms);
void DrawMarker(const CDrawTarget& target, int x, int y, bool otherSide);
// The marker over a player: at the projection of the point 4 m above his
// position; the second marker for a player of the other side.
void DrawMarkerAbove(const CDrawTarget& target, const Vector3& position, bool otherSide);
