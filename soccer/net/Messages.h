#pragma once
// The messages two programs exchange in a network game. Each kind is a plain
// structure derived from CDPMsgGeneric: the sender fills one, the send queues
// keep its bytes (written by Write, with the checksum) and its Key, under
// which a newer message of the same identity replaces an older one still
// waiting. The reader turns received bytes back into the structure of their
// kind; applying them to a match is the match's business.
//
// Wire layout (little-endian, reals as IEEE single precision, strings 32
// bytes NUL-padded): u32 checksum of bytes 4 .. end, u8 id (bit 0x80: sent
// guaranteed), u32 sequence number, then the kind's payload. Players are named
// by team (0, 1; 2 the referee) and their index in the team's list of players
// on the pitch; 0xFF, 0xFF is nobody.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "soccer/geometry/Vector3.h"
#include "soccer/net/MsgStream.h"

enum MessageId : std::uint8_t {
  DPMSG_Acknowledge = 0,
  DPMSG_Hello = 1,
  DPMSG_Ready = 2,
  DPMSG_PlayerSetup = 17,
  DPMSG_SoccerSetup = 18,
  DPMSG_TeamSubchunk = 20,
  DPMSG_BallUpdate = 32,
  DPMSG_PlayerUpdate = 33,
  DPMSG_SoccerUpdate = 34,
  DPMSG_PlaySnd = 35,
  DPMSG_GoalScorer = 36,
  DPMSG_Statistics = 37,
  DPMSG_Pause = 38,
  DPMSG_Half = 39,
  DPMSG_ReserveToPlayer = 40,
  DPMSG_DeletePlayer = 41,
  DPMSG_SubstitutionDone = 42,
  DPMSG_Icon = 43,
  DPMSG_CardColor = 44,
  DPMSG_Command = 64,
  DPMSG_SelectPlayer = 65,
  DPMSG_SubstitutionRequest = 66,
  DPMSG_Formation = 67,
  DPMSG_AdjustFormation = 68,
  DPMSG_Strategy = 69,
  DPMSG_Interface = 80,
};

constexpr std::uint8_t kGuaranteedBit = 0x80;
constexpr std::uint32_t kMessageHeaderSize = 9;
constexpr std::uint8_t kNoPlayer = 0xFF;
// A team record: a 72-byte header and 52 bytes for each of at most 100 players.
constexpr std::uint32_t kMaxTeamRecordSize = 72 + 52 * 100;
// Sizes of the player set-up's two blocks.
constexpr std::size_t kPlayerDescriptionBytes = 112;
constexpr std::size_t kColourTableBytes = 256;

// The bytes on the wire of a kind, header included; 0 for an unknown id. The
// team subchunk's is its size without a record (13).
std::uint32_t WireSizeOfKind(std::uint8_t id);

class CDPMsgGeneric {
 public:
  // A new message of a kind takes the next sequence number.
  explicit CDPMsgGeneric(std::uint8_t id);
  // A message with a given number (acknowledgements, messages read).
  CDPMsgGeneric(std::uint8_t id, std::uint32_t sequence) : m_id(id), m_sequence(sequence) {}
  virtual ~CDPMsgGeneric() = default;
  CDPMsgGeneric(const CDPMsgGeneric&) = default;
  CDPMsgGeneric& operator=(const CDPMsgGeneric&) = default;

  // Appends the header and the payload to the stream.
  virtual void Write(CDPMsgStream& stream) const;
  // The identity under which a queued message is superseded.
  virtual std::uint32_t Key() const;
  // Reads the payload (the header has been read); false when it is short.
  virtual bool ReadPayload(CDPMsgStream& stream);

  // The kind: the id without the guaranteed bit.
  std::uint8_t Kind() const { return static_cast<std::uint8_t>(m_id & ~kGuaranteedBit); }
  bool IsGuaranteed() const { return (m_id & kGuaranteedBit) != 0; }
  // The whole message's bytes with their checksum.
  std::vector<std::uint8_t> Encode() const;

  std::uint8_t m_id;
  std::uint32_t m_sequence;

 protected:
  virtual void WritePayload(CDPMsgStream&) const {}
  std::uint32_t IdKey() const { return static_cast<std::uint32_t>(m_id) << 24; }
  std::uint32_t PlayerKey(std::uint8_t team, std::uint8_t index) const {
    return ((((static_cast<std::uint32_t>(m_id) << 16) + team) << 8) + index);
  }
};

// Read messages carry the number they were sent with, not a new one.
struct FromWire {};

class CDPMsgAcknowledge : public CDPMsgGeneric {
 public:
  // The header's sequence number is that of the message acknowledged.
  CDPMsgAcknowledge(std::uint8_t acknowledgedId, std::uint32_t acknowledgedSequence)
      : CDPMsgGeneric(DPMSG_Acknowledge, acknowledgedSequence), m_acknowledgedId(acknowledgedId) {}
  explicit CDPMsgAcknowledge(FromWire) : CDPMsgGeneric(DPMSG_Acknowledge, 0) {}
  std::uint32_t Key() const override { return IdKey() + m_acknowledgedId; }
  bool ReadPayload(CDPMsgStream& stream) override;
  // The id byte as received, guaranteed bit included.
  std::uint8_t m_acknowledgedId = 0;

 protected:
  void WritePayload(CDPMsgStream& stream) const override;
};

class CDPMsgPlayerSetup : public CDPMsgGeneric {
 public:
  CDPMsgPlayerSetup() : CDPMsgGeneric(DPMSG_PlayerSetup) {}
  explicit CDPMsgPlayerSetup(FromWire) : CDPMsgGeneric(DPMSG_PlayerSetup, 0) {}
  std::uint32_t Key() const override;
  bool ReadPayload(CDPMsgStream& stream) override;
  std::uint8_t m_team = kNoPlayer;
  std::uint8_t m_playerIndex = kNoPlayer;
  // 0: the index is into the players on the pitch; 1: into the bench.
  std::uint32_t m_bench = 0;
  std::array<std::uint8_t, kPlayerDescriptionBytes> m_description{};
  std::array<std::uint8_t, kColourTableBytes> m_colours{};

 protected:
  void WritePayload(CDPMsgStream& stream) const override;
};

class CDPMsgSoccerSetup : public CDPMsgGeneric {
 public:
  CDPMsgSoccerSetup() : CDPMsgGeneric(DPMSG_SoccerSetup) {}
  explicit CDPMsgSoccerSetup(FromWire) : CDPMsgGeneric(DPMSG_SoccerSetup, 0) {}
  bool ReadPayload(CDPMsgStream& stream) override;
  double m_realSeconds = 0.0;     // the match's length in real time
  double m_gameSeconds = 5400.0;  // on the game clock
  std::int32_t m_substitutionsLeft = 3;

 protected:
  void WritePayload(CDPMsgStream& stream) const override;
};

class CDPMsgTeamSubchunk : public CDPMsgGeneric {
 public:
  CDPMsgTeamSubchunk() : CDPMsgGeneric(DPMSG_TeamSubchunk) {}
  explicit CDPMsgTeamSubchunk(FromWire) : CDPMsgGeneric(DPMSG_TeamSubchunk, 0) {}
  bool ReadPayload(CDPMsgStream& stream) override;
  // One team record exactly as the team database stores it (at most
  // kMaxTeamRecordSize bytes; the writer sends no more).
  std::vector<std::uint8_t> m_record;

 protected:
  void WritePayload(CDPMsgStream& stream) const override;
};

class CDPMsgBallUpdate : public CDPMsgGeneric {
 public:
  CDPMsgBallUpdate() : CDPMsgGeneric(DPMSG_BallUpdate) {}
  explicit CDPMsgBallUpdate(FromWire) : CDPMsgGeneric(DPMSG_BallUpdate, 0) {}
  bool ReadPayload(CDPMsgStream& stream) override;
  Vector3 m_position;
  Vector3 m_velocity;
  std::uint8_t m_ownerTeam = kNoPlayer;
  std::uint8_t m_ownerIndex = kNoPlayer;

 protected:
  void WritePayload(CDPMsgStream& stream) const override;
};

class CDPMsgPlayerUpdate : public CDPMsgGeneric {
 public:
  CDPMsgPlayerUpdate() : CDPMsgGeneric(DPMSG_PlayerUpdate) {}
  explicit CDPMsgPlayerUpdate(FromWire) : CDPMsgGeneric(DPMSG_PlayerUpdate, 0) {}
  std::uint32_t Key() const override { return PlayerKey(m_team, m_playerIndex); }
  bool ReadPayload(CDPMsgStream& stream) override;
  Vector3 m_position;
  // The animation cursor's facing direction (x, y) and time scale, frame and animation.
  double m_directionX = 0.0;
  double m_directionY = 0.0;
  double m_timeScale = 1.0;
  std::uint8_t m_frame = 0;
  std::uint8_t m_animationId = 0;
  std::uint8_t m_team = kNoPlayer;
  std::uint8_t m_playerIndex = kNoPlayer;
  std::uint8_t m_bookings = 0;

 protected:
  void WritePayload(CDPMsgStream& stream) const override;
};

class CDPMsgSoccerUpdate : public CDPMsgGeneric {
 public:
  CDPMsgSoccerUpdate() : CDPMsgGeneric(DPMSG_SoccerUpdate) {}
  explicit CDPMsgSoccerUpdate(FromWire) : CDPMsgGeneric(DPMSG_SoccerUpdate, 0) {}
  bool ReadPayload(CDPMsgStream& stream) override;
  std::uint16_t m_stateCode = 0;  // the match state's query answers, one bit each
  std::uint16_t m_flags = 0;      // 0x0004: the server's clock runs

 protected:
  void WritePayload(CDPMsgStream& stream) const override;
};

class CDPMsgPlaySnd : public CDPMsgGeneric {
 public:
  CDPMsgPlaySnd() : CDPMsgGeneric(DPMSG_PlaySnd) {}
  explicit CDPMsgPlaySnd(FromWire) : CDPMsgGeneric(DPMSG_PlaySnd, 0) {}
  std::uint32_t Key() const override { return IdKey() + m_sound; }
  bool ReadPayload(CDPMsgStream& stream) override;
  std::uint32_t m_sound = 0;
  // The two values of the sound call, as the server passed them.
  std::uint32_t m_parameter1 = 0;
  std::uint32_t m_parameter2 = 0;

 protected:
  void WritePayload(CDPMsgStream& stream) const override;
};

class CDPMsgGoalScorer : public CDPMsgGeneric {
 public:
  CDPMsgGoalScorer() : CDPMsgGeneric(DPMSG_GoalScorer) {}
  explicit CDPMsgGoalScorer(FromWire) : CDPMsgGeneric(DPMSG_GoalScorer, 0) {}
  std::uint32_t Key() const override { return IdKey() + m_gameTime; }
  bool ReadPayload(CDPMsgStream& stream) override;
  std::uint8_t m_team = 0;
  std::uint8_t m_goals = 0;  // the team's goals after this one
  std::string m_scorer;      // as stored in the team database (Windows-1252)
  std::uint32_t m_gameTime = 0;  // game seconds

 protected:
  void WritePayload(CDPMsgStream& stream) const override;
};

class CDPMsgStatistics : public CDPMsgGeneric {
 public:
  CDPMsgStatistics() : CDPMsgGeneric(DPMSG_Statistics) {}
  explicit CDPMsgStatistics(FromWire) : CDPMsgGeneric(DPMSG_Statistics, 0) {}
  bool ReadPayload(CDPMsgStream& stream) override;
  // Team 1 and team 2: possession, the first and the second counts; then the
  // record's three further reals.
  double m_possession[2] = {0.0, 0.0};
  std::int32_t m_firstCounts[2] = {0, 0};
  std::int32_t m_secondCounts[2] = {0, 0};
  double m_reals[3] = {0.0, 0.0, 0.0};

 protected:
  void WritePayload(CDPMsgStream& stream) const override;
};

class CDPMsgPause : public CDPMsgGeneric {
 public:
  static constexpr std::uint32_t kFromServer = 0;  // an announcement
  static constexpr std::uint32_t kFromClient = 3;  // a request

  CDPMsgPause() : CDPMsgGeneric(DPMSG_Pause) {}
  explicit CDPMsgPause(FromWire) : CDPMsgGeneric(DPMSG_Pause, 0) {}
  // A client's request, or the server's announcement that the match is now
  // paused or running again. Both carry 1 for paused and 0 for running.
  static CDPMsgPause Request(bool pause);
  static CDPMsgPause Announcement(bool paused);
  bool ReadPayload(CDPMsgStream& stream) override;
  std::uint32_t m_state = 0;  // nonzero pauses, 0 resumes
  std::uint32_t m_origin = kFromServer;

 protected:
  void WritePayload(CDPMsgStream& stream) const override;
};

// One u32 value: the half that ended (39), the formation adjustment (68).
class CDPMsgValue : public CDPMsgGeneric {
 public:
  explicit CDPMsgValue(std::uint8_t id) : CDPMsgGeneric(id) {}
  CDPMsgValue(std::uint8_t id, FromWire) : CDPMsgGeneric(id, 0) {}
  std::uint32_t Key() const override { return IdKey() + m_value; }
  bool ReadPayload(CDPMsgStream& stream) override;
  std::uint32_t m_value = 0;

 protected:
  void WritePayload(CDPMsgStream& stream) const override;
};

class CDPMsgHalf : public CDPMsgValue {
 public:
  CDPMsgHalf() : CDPMsgValue(DPMSG_Half) {}
  explicit CDPMsgHalf(FromWire wire) : CDPMsgValue(DPMSG_Half, wire) {}
};

class CDPMsgAdjustFormation : public CDPMsgValue {
 public:
  CDPMsgAdjustFormation() : CDPMsgValue(DPMSG_AdjustFormation) {}
  explicit CDPMsgAdjustFormation(FromWire wire) : CDPMsgValue(DPMSG_AdjustFormation, wire) {}
};

class CDPMsgReserveToPlayer : public CDPMsgGeneric {
 public:
  CDPMsgReserveToPlayer() : CDPMsgGeneric(DPMSG_ReserveToPlayer) {}
  explicit CDPMsgReserveToPlayer(FromWire) : CDPMsgGeneric(DPMSG_ReserveToPlayer, 0) {}
  std::uint32_t Key() const override { return IdKey() + m_team; }
  bool ReadPayload(CDPMsgStream& stream) override;
  std::uint8_t m_team = 0;
  std::uint8_t m_benchIndex = 0;  // coming on
  std::uint8_t m_pitchIndex = 0;  // going off

 protected:
  void WritePayload(CDPMsgStream& stream) const override;
};

// A team and a player index: delete player (41), select player (65).
class CDPMsgPlayerRef : public CDPMsgGeneric {
 public:
  explicit CDPMsgPlayerRef(std::uint8_t id) : CDPMsgGeneric(id) {}
  CDPMsgPlayerRef(std::uint8_t id, FromWire) : CDPMsgGeneric(id, 0) {}
  bool ReadPayload(CDPMsgStream& stream) override;
  std::uint8_t m_team = kNoPlayer;
  std::uint8_t m_playerIndex = kNoPlayer;

 protected:
  void WritePayload(CDPMsgStream& stream) const override;
};

class CDPMsgDeletePlayer : public CDPMsgPlayerRef {
 public:
  CDPMsgDeletePlayer() : CDPMsgPlayerRef(DPMSG_DeletePlayer) {}
  explicit CDPMsgDeletePlayer(FromWire wire) : CDPMsgPlayerRef(DPMSG_DeletePlayer, wire) {}
  std::uint32_t Key() const override { return PlayerKey(m_team, m_playerIndex); }
};

class CDPMsgSelectPlayer : public CDPMsgPlayerRef {
 public:
  CDPMsgSelectPlayer() : CDPMsgPlayerRef(DPMSG_SelectPlayer) {}
  explicit CDPMsgSelectPlayer(FromWire wire) : CDPMsgPlayerRef(DPMSG_SelectPlayer, wire) {}
};

class CDPMsgIcon : public CDPMsgGeneric {
 public:
  CDPMsgIcon() : CDPMsgGeneric(DPMSG_Icon) {}
  explicit CDPMsgIcon(FromWire) : CDPMsgGeneric(DPMSG_Icon, 0) {}
  std::uint32_t Key() const override { return IdKey() + m_icon; }
  bool ReadPayload(CDPMsgStream& stream) override;
  std::uint32_t m_icon = 0;  // 0 clears it
  std::uint32_t m_ms = 0;    // 0: no time limit

 protected:
  void WritePayload(CDPMsgStream& stream) const override;
};

// One u8 value: the card colour (44), the formation (67).
class CDPMsgByte : public CDPMsgGeneric {
 public:
  explicit CDPMsgByte(std::uint8_t id) : CDPMsgGeneric(id) {}
  CDPMsgByte(std::uint8_t id, FromWire) : CDPMsgGeneric(id, 0) {}
  std::uint32_t Key() const override { return IdKey() + m_value; }
  bool ReadPayload(CDPMsgStream& stream) override;
  std::uint8_t m_value = 0;

 protected:
  void WritePayload(CDPMsgStream& stream) const override;
};

class CDPMsgCardColor : public CDPMsgByte {
 public:
  CDPMsgCardColor() : CDPMsgByte(DPMSG_CardColor) {}
  explicit CDPMsgCardColor(FromWire wire) : CDPMsgByte(DPMSG_CardColor, wire) {}
};

// Below 100 an entry of the standard formations; from 100 on, entry
// (value - 100) of the match's team-specific formations.
class CDPMsgFormation : public CDPMsgByte {
 public:
  CDPMsgFormation() : CDPMsgByte(DPMSG_Formation) {}
  explicit CDPMsgFormation(FromWire wire) : CDPMsgByte(DPMSG_Formation, wire) {}
};

class CDPMsgCommand : public CDPMsgGeneric {
 public:
  enum Subcommand : std::uint8_t {
    kShoot = 0,
    kPass = 1,
    kRunTo = 2,
    kAttackBallOwner = 3,
    kInterceptBall = 4,
    kInterceptFoePlayer = 5,
  };
  CDPMsgCommand() : CDPMsgGeneric(DPMSG_Command) {}
  explicit CDPMsgCommand(FromWire) : CDPMsgGeneric(DPMSG_Command, 0) {}
  std::uint32_t Key() const override { return IdKey() + m_subcommand; }
  bool ReadPayload(CDPMsgStream& stream) override;
  std::uint8_t m_subcommand = 0;
  std::uint8_t m_team = kNoPlayer;
  std::uint8_t m_playerIndex = kNoPlayer;
  std::uint8_t m_targetTeam = kNoPlayer;
  std::uint8_t m_targetIndex = kNoPlayer;
  Vector3 m_target;

 protected:
  void WritePayload(CDPMsgStream& stream) const override;
};

class CDPMsgSubstitutionRequest : public CDPMsgGeneric {
 public:
  CDPMsgSubstitutionRequest() : CDPMsgGeneric(DPMSG_SubstitutionRequest) {}
  explicit CDPMsgSubstitutionRequest(FromWire) : CDPMsgGeneric(DPMSG_SubstitutionRequest, 0) {}
  std::uint32_t Key() const override { return IdKey() + m_goingOff; }
  bool ReadPayload(CDPMsgStream& stream) override;
  std::uint32_t m_comingOn = 0;  // bench index
  std::uint32_t m_goingOff = 0;  // pitch index

 protected:
  void WritePayload(CDPMsgStream& stream) const override;
};

class CDPMsgStrategy : public CDPMsgGeneric {
 public:
  CDPMsgStrategy() : CDPMsgGeneric(DPMSG_Strategy) {}
  explicit CDPMsgStrategy(FromWire) : CDPMsgGeneric(DPMSG_Strategy, 0) {}
  std::uint32_t Key() const override { return IdKey() + 4 * m_values[0] + 2 * m_values[1] + m_values[2]; }
  bool ReadPayload(CDPMsgStream& stream) override;
  std::uint32_t m_values[3] = {0, 0, 0};

 protected:
  void WritePayload(CDPMsgStream& stream) const override;
};

// The friendly page's three texts, as shown there.
class CDPMsgInterface : public CDPMsgGeneric {
 public:
  CDPMsgInterface() : CDPMsgGeneric(DPMSG_Interface) {}
  explicit CDPMsgInterface(FromWire) : CDPMsgGeneric(DPMSG_Interface, 0) {}
  bool ReadPayload(CDPMsgStream& stream) override;
  std::string m_team1;
  std::string m_team2;
  std::string m_halfLength;

 protected:
  void WritePayload(CDPMsgStream& stream) const override;
};

// A message as read: hello, ready and substitution done are CDPMsgGeneric.
using NetMessage =
    std::variant<CDPMsgGeneric, CDPMsgAcknowledge, CDPMsgPlayerSetup, CDPMsgSoccerSetup, CDPMsgTeamSubchunk,
                 CDPMsgBallUpdate, CDPMsgPlayerUpdate, CDPMsgSoccerUpdate, CDPMsgPlaySnd, CDPMsgGoalScorer,
                 CDPMsgStatistics, CDPMsgPause, CDPMsgHalf, CDPMsgReserveToPlayer, CDPMsgDeletePlayer,
                 CDPMsgIcon, CDPMsgCardColor, CDPMsgCommand, CDPMsgSelectPlayer, CDPMsgSubstitutionRequest,
                 CDPMsgFormation, CDPMsgAdjustFormation, CDPMsgStrategy, CDPMsgInterface>;

// The header every alternative shares.
const CDPMsgGeneric& Header(const NetMessage& message);

enum class ReadResult {
  kOk,
  kTooShort,     // not even a header
  kUnknownKind,  // an id this program does not know (the header is still read)
  kWrongLength,  // not the size of its kind
};

// Reads a received message (checksum not checked here). With kUnknownKind
// *header holds the id and sequence number; otherwise nothing is returned.
std::optional<NetMessage> ReadMessage(const std::uint8_t* data, std::size_t size, ReadResult* result,
                                      CDPMsgGeneric* header = nullptr);
