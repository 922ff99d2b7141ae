/*
 * Builds the 48 match animations and their sprite sheets as static objects and fills the
 * animations from AX2 descriptions, with the corner flags and two player markers beside them. An
 * id selects the same slot, id - 1, in the table, the animations and the sheets. InitAnimations
 * sets up the markers and flags, then reads each description through LoadAnimation and
 * ReadAnimation; the sheets have to be created before that, or the images are not valid. Per
 * frame, AdvanceMarkers moves both cursors on and DrawMarker draws one of them.
 */
#include "soccer/animation/MatchAnimations.h"

#include <utility>

#include "platform/base/Trace.h"
#include "soccer/graphics/Library.h"
#include "soccer/graphics/Stream.h"
#include "soccer/graphics/Surface.h"
#include "soccer/geometry/Projection.h"
#include "soccer/geometry/Vector3.h"

namespace {

constexpr std::uint32_t kSys = platform::DDSCAPS_SYSTEMMEMORY;
// Without the system memory flag DirectDraw chooses where the surface lives; only the ball's row
// uses this.
constexpr std::uint32_t kPlain = platform::DDSCAPS_OFFSCREENPLAIN;

}  // namespace

// Lookups go by position and not by the id field, so a row must stay at index id - 1: id 40 is
// read from index 39.
const std::array<MatchAnimationInfo, kMatchAnimationCount> g_MatchAnimationTable = {{
    {1, "BALL.AX2", "Ball.bx2", kPlain},
    {2, "RUN.AX2", "Run.bx2", kSys},
    {3, "SLOWRUN.AX2", "SlowRun.bx2", kSys},
    {4, "IDLE.AX2", "Idle.bx2", kSys},
    {5, "IDLEWB.AX2", "IdleWB.bx2", kSys},
    {6, "SHAKELEGS.AX2", "ShakeLegs.bx2", kSys},
    {7, "RUNWITHBALL.AX2", "RunWithBall.bx2", kSys},
    {8, "PENALTYFALL.AX2", "PenaltyFall.bx2", kSys},
    {9, "PASS.AX2", "Pass.bx2", kSys},
    {10, "PASSONPLACE.AX2", "PassOnPlace.bx2", kSys},
    {11, "TOUCH.AX2", "Touch.bx2", kSys},
    {12, "GET.AX2", "Get.bx2", kSys},
    {13, "GETONBREAST.AX2", "GetOnBreast.bx2", kSys},
    {14, "TURNLEFT.AX2", "TurnLeft.bx2", kSys},
    {15, "TURNRIGHT.AX2", "TurnRight.bx2", kSys},
    {16, "STANDUP.AX2", "StandUp.bx2", kSys},
    {17, "SIDESPLITEASY.AX2", "SideSplitEasy.bx2", kSys},
    {18, "SIDESPLITEASYMIRROR.AX2", "SideSplitEasyMirror.bx2", kSys},
    {19, "LEFTMOVE.AX2", "LeftMove.bx2", kSys},
    {20, "RIGHTMOVE.AX2", "RightMove.bx2", kSys},
    {21, "HANDSHOT.AX2", "HandShot.bx2", kSys},
    {22, "GKIDLE.AX2", "GKIdle.bx2", kSys},
    {23, "CATCHUP.AX2", "CatchUp.bx2", kSys},
    {24, "CATCHINBODY.AX2", "CatchInBody.bx2", kSys},
    {25, "LeftJump.AX2", "LeftJump.bx2", kSys},
    {26, "LeftJumpF.AX2", "LeftJumpF.bx2", kSys},
    {27, "LeftJumpFWB.AX2", "LeftJumpFWB.bx2", kSys},
    {28, "LeftJumpBeatOff.AX2", "LeftJumpBeatOff.bx2", kSys},
    {29, "LeftJumpLo.AX2", "LeftJumpLo.bx2", kSys},
    {30, "LeftJumpLoF.AX2", "LeftJumpLoF.bx2", kSys},
    {31, "LeftJumpLoFWB.AX2", "LeftJumpLoFWB.bx2", kSys},
    {32, "RightJump.AX2", "RightJump.bx2", kSys},
    {33, "RightJumpF.AX2", "RightJumpF.bx2", kSys},
    {34, "RightJumpFWB.AX2", "RightJumpFWB.bx2", kSys},
    {35, "RightJumpBeatOff.AX2", "RightJumpBeatOff.bx2", kSys},
    {36, "RightJumpLo.AX2", "RightJumpLo.bx2", kSys},
    {37, "RightJumpLoF.AX2", "RightJumpLoF.bx2", kSys},
    {38, "RightJumpLoFWB.AX2", "RightJumpLoFWB.bx2", kSys},
    {39, "StandWB.AX2", "StandWB.bx2", kSys},
    {40, "BACKHEELPASS.AX2", "backHeelPass.bx2", kSys},
    {41, "RunAndFint.AX2", "RunAndFint.bx2", kSys},
    {42, "WALK.AX2", "Walk.bx2", kSys},
    {43, "WALKWB.AX2", "WalkWB.bx2", kSys},
    {44, "IDLEWBINHANDS.AX2", "IdleWBinHands.bx2", kSys},
    {45, "REFERFREEKICK.AX2", "ReferFreeKick.bx2", kSys},
    {46, "REFERCARD.AX2", "ReferCard.bx2", kSys},
    {47, "HEADSHOT.AX2", "HeadShot.bx2", kSys},
    {48, "RUNANDSHOT.AX2", "RunAndShot.bx2", kSys},
}};

// Each id must occur exactly once: one left out would never be loaded, and nothing would report
// it.
const std::array<std::uint32_t, kMatchAnimationCount> g_MatchAnimationLoadOrder = {
    1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 13, 14, 15, 16, 17, 18, 40, 41, 42, 43, 19, 20,
    21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 31, 32, 33, 34, 35, 36, 37, 38, 39, 44, 45, 46, 47, 48};

// Differs from the load order in one place: 21 comes before 20.
const std::array<std::uint32_t, kMatchAnimationCount> g_MatchSheetRegistrationOrder = {
    1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 13, 14, 15, 16, 17, 18, 40, 41, 42, 43, 19, 21,
    20, 22, 23, 24, 25, 26, 27, 28, 29, 30, 31, 32, 33, 34, 35, 36, 37, 38, 39, 44, 45, 46, 47, 48};

namespace {

// The 48 animations and their sheets, built during static initialisation
// (each animation registers under its id); the sheets take their colour key
// from the BX2 header.
template <std::size_t... I>
std::array<CAnimationID, sizeof...(I)> MakeAnimations(std::index_sequence<I...>) {
  // The index counts from 0 and ids from 1, so element 0 gets id 1. The braces are evaluated left
  // to right, which constructs the ids in ascending order.
  return {CAnimationID(std::uint32_t(I + 1))...};
}

template <std::size_t... I>
std::array<CBitmapSurface, sizeof...(I)> MakeSheets(std::index_sequence<I...>) {
  // Runs during static initialisation; the table holds only constants, so its rows are ready by
  // then.
  return {CBitmapSurface(g_videoLibrary, g_MatchAnimationTable[I].sheet, g_MatchAnimationTable[I].caps,
                         kNoColorKey)...};
}

std::array<CAnimationID, kMatchAnimationCount> g_animations =
    MakeAnimations(std::make_index_sequence<kMatchAnimationCount>());
std::array<CBitmapSurface, kMatchAnimationCount> g_sheets =
    MakeSheets(std::make_index_sequence<kMatchAnimationCount>());

// Both markers use one rectangle of "STATIC.BX2" for all 8 frames; only the
// hot spot moves, so the marker bobs by 4 pixels every 800 ms.
constexpr PixelRect kLocalMarkerRect{236, 30, 251, 38};
// Same size as the local marker's rectangle but 10 pixels lower, so one list of hot spots fits
// both.
constexpr PixelRect kOtherMarkerRect{236, 40, 251, 48};
// A hot spot of 8 puts the top of the picture 8 pixels above the drawn point, one of 4 only 4
// above. The last entry, 7, leads back to the first, 8, in a single step, so the loop closes
// without a jump.
constexpr std::int32_t kMarkerHotY[8] = {8, 7, 6, 5, 4, 5, 6, 7};

void BuildMarker(CSimpleAnimation& marker, const PixelRect& rect, CBitmapSurface* sheet) {
  marker.Reset();
  // A sheet that is absent or not yet created becomes a null surface; the eight frames are added
  // all the same, so the marker keeps its timing.
  CDirectDrawSurface* surface = sheet != nullptr && *sheet ? sheet : nullptr;
  const std::uint32_t key = sheet != nullptr ? sheet->m_colorKey : kNoColorKey;
  for (std::int32_t hotY : kMarkerHotY) marker.Add(CFrame(), CImage(surface, rect, {7, hotY}, key));
}

}  // namespace

CAnimation g_FlagAnimation;
// The 8 and 100 give the 800 ms cycle; the 8 has to match the length of kMarkerHotY.
CSimpleAnimation g_LocalMarker(kAnimationLoops, 8, 100);
CSimpleAnimation g_OtherMarker(kAnimationLoops, 8, 100);
CAnimPos g_LocalMarkerCursor;
CAnimPos g_OtherMarkerCursor;

CAnimationID* MatchAnimation(std::uint32_t id) {
  // Id 0 needs its own test, because 0 - 1 wraps round in unsigned arithmetic.
  return id >= 1 && id <= kMatchAnimationCount ? &g_animations[id - 1] : nullptr;
}

CBitmapSurface* MatchAnimationSheet(std::uint32_t id) {
  return id >= 1 && id <= kMatchAnimationCount ? &g_sheets[id - 1] : nullptr;
}

bool ReadAnimation(CAnimation& animation, CStream& stream, CBitmapSurface* sheet, const char** why) {
  const char* unused = nullptr;
  // Binding to a local pointer when the caller passes no `why` lets every exit below set a reason
  // without a test.
  const char*& reason = why != nullptr ? *why : unused;
  // Cleared before the first read, so the early returns leave no earlier description behind.
  animation.Clear();
  std::uint8_t header[8];
  if (stream.Read(header, sizeof header) != std::int32_t(sizeof header)) {
    reason = "short header";
    return false;
  }
  // Fields are put together byte by byte, low byte first, so the host's byte order does not
  // matter. The bytes 0x41, 0x58 give 0x41 | 0x5800 = 0x5841, the accepted value.
  const std::uint32_t magic = header[0] | (header[1] << 8);
  const std::uint32_t headerSize = header[2] | (header[3] << 8);
  const std::uint32_t flags = std::uint32_t(header[4]) | (std::uint32_t(header[5]) << 8) |
                              (std::uint32_t(header[6]) << 16) | (std::uint32_t(header[7]) << 24);
  if (magic != 0x5841) {
    reason = "not an AX2 description";
    return false;
  }
  // Only bit 0 may be set: flags 0 and 1 pass, 2 and 3 are refused.
  if (headerSize != 8 || (flags & ~1u) != 0) {
    reason = "unknown header size or flags";
    return false;
  }
  CZlibStream body;
  if (!body.Attach(&stream, (flags & 1u) != 0)) {
    reason = "cannot start the inflater";
    return false;
  }
  // The result is kept rather than returned at once, so the body stream is closed on success and
  // on failure alike.
  const bool ok = animation.ReadBody(body, sheet);
  body.Close();
  // Success overwrites the caller's reason with an empty string, so an old message does not
  // survive.
  reason = ok ? "" : animation.LastError();
  return ok;
}

bool LoadAnimation(CAnimation& animation, const CLibrary& library, const char* name,
                   CBitmapSurface* sheet, const char** why) {
  CStream stream;
  if (name == nullptr || !stream.OpenResource(&library, name)) {
    // ReadAnimation is not reached on this path, so the promise of a cleared animation has to be
    // kept here.
    animation.Clear();
    if (why != nullptr) *why = "no such resource";
    return false;
  }
  const bool ok = ReadAnimation(animation, stream, sheet, why);
  stream.Close();
  return ok;
}

bool RegisterMatchSheets(CSurfaces& registry, CSurface& yellowCard) {
  for (std::uint32_t id : g_MatchSheetRegistrationOrder) {
    if (!registry.Register(*MatchAnimationSheet(id))) return false;
    // Id 44 is the 44th entry of the order, so the yellow card becomes the 45th surface added and
    // the whole run adds 49.
    if (id == kAnimIdleWBInHands && !registry.Register(yellowCard)) return false;
  }
  return true;
}

bool LoadAnimation(CAnimation& animation, const char* name, CBitmapSurface* sheet) {
  return LoadAnimation(animation, g_videoLibrary, name, sheet);
}

bool InitApplicationAnimations(const ApplicationSheets& sheets) {
  BuildMarker(g_LocalMarker, kLocalMarkerRect, sheets.staticSheet);
  BuildMarker(g_OtherMarker, kOtherMarkerRect, sheets.staticSheet);
  // The arguments are those CSprite gives its cursor: direction (0, -1), start 0, time scale 1.
  // The markers are filled first, so the cursors start on complete animations.
  g_LocalMarkerCursor = CAnimPos(&g_LocalMarker, 0.0, -1.0, 0, 1.0);
  g_OtherMarkerCursor = CAnimPos(&g_OtherMarker, 0.0, -1.0, 0, 1.0);
  return LoadAnimation(g_FlagAnimation, "FLAG.AX2", sheets.flagSheet);
}

bool InitAnimations(const ApplicationSheets& sheets) {
  platform::Trace("CSoccer::InitAnimations()\n");
  if (!InitApplicationAnimations(sheets)) return false;
  for (std::uint32_t id : g_MatchAnimationLoadOrder) {
    const MatchAnimationInfo& info = g_MatchAnimationTable[id - 1];
    // A failure ends the loop but undoes nothing: animations loaded before it stay filled until
    // FreeAnimations or another load clears them.
    if (!LoadAnimation(*MatchAnimation(id), info.ax2, MatchAnimationSheet(id))) {
      platform::Trace("CSoccer::InitAnimations() == false\n");
      return false;
    }
  }
  return true;
}

// Empties the animations but keeps the objects, so InitAnimations can fill them again. The markers
// and their cursors are not touched.
void FreeAnimations() {
  for (CAnimationID& animation : g_animations) animation.Clear();
  g_FlagAnimation.Clear();
}

void AdvanceMarkers(std::int32_t ms) {
  // Advance needs a position to move; this one is thrown away, since a marker's place is given at
  // each draw.
  Vector3 scratch;
  g_LocalMarkerCursor.Advance(ms, scratch);
  g_OtherMarkerCursor.Advance(ms, scratch);
}

void DrawMarker(const CDrawTarget& target, int x, int y, bool otherSide) {
  (otherSide ? g_OtherMarkerCursor : g_LocalMarkerCursor).Draw(target, x, y, 0, nullptr);
}

void DrawMarkerAbove(const CDrawTarget& target, const Vector3& position, bool otherSide) {
  // The height is added in pitch coordinates before projecting, so the gap above the player comes
  // from the projection and is not a fixed number of pixels.
  const PicturePoint p = PitchToPicture(Vector3(position.x, position.y, position.z + 4.0));
  DrawMarker(target, p.x, p.y, otherSide);
}
