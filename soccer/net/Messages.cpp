/*
 * Turns network messages into bytes and back. Going out, Encode has Write put down the header
 * fields and then the class's own WritePayload. Coming in, ReadMessage reads the header, gets an
 * empty message of the kind from Blank, checks the size against WireSizeOfKind and lets
 * ReadPayload fill it. Each WritePayload and ReadPayload pair must keep the same fields, order and
 * widths, since nothing on the wire names a field. A new kind needs a case in both WireSizeOfKind
 * and Blank.
 */
#include "soccer/net/Messages.h"

#include "soccer/net/Sequence.h"

// The guaranteed bit is masked off, so an id gives the same size with or without it. A size is the
// 9 header bytes plus what the kind's WritePayload adds. ReadMessage refuses other lengths for
// every kind but the team subchunk, so a changed payload needs its number changed here too.
std::uint32_t WireSizeOfKind(std::uint8_t id) {
  switch (id & ~kGuaranteedBit) {
    case DPMSG_Acknowledge: return 10;
    case DPMSG_Hello:
    case DPMSG_Ready:
    case DPMSG_SubstitutionDone: return 9;
    // 9 header + 1 team + 1 index + 4 bench + 112 description + 256 colours = 383.
    case DPMSG_PlayerSetup: return 383;
    case DPMSG_SoccerSetup: return 21;
    case DPMSG_TeamSubchunk: return 13;
    case DPMSG_BallUpdate: return 35;
    // 9 header + 12 position + 12 for direction and time scale + 5 single bytes = 38.
    case DPMSG_PlayerUpdate: return 38;
    case DPMSG_SoccerUpdate: return 13;
    case DPMSG_PlaySnd: return 21;
    case DPMSG_GoalScorer: return 47;
    // 9 header + 8 possession + 16 for four counts + 12 for three reals = 45.
    case DPMSG_Statistics: return 45;
    case DPMSG_Pause: return 17;
    case DPMSG_Half: return 13;
    case DPMSG_ReserveToPlayer: return 12;
    case DPMSG_DeletePlayer: return 11;
    case DPMSG_Icon: return 17;
    case DPMSG_CardColor: return 10;
    case DPMSG_Command: return 26;
    case DPMSG_SelectPlayer: return 11;
    case DPMSG_SubstitutionRequest: return 17;
    case DPMSG_Formation: return 10;
    case DPMSG_AdjustFormation: return 13;
    case DPMSG_Strategy: return 21;
    case DPMSG_Interface: return 105;
    default: return 0;
  }
}

CDPMsgGeneric::CDPMsgGeneric(std::uint8_t id) : m_id(id), m_sequence(NextSequenceNumber()) {}

// The 9 bytes of kMessageHeaderSize also count the 4-byte checksum, which is not written here but
// left to the stream. ReadMessage expects the id and then the sequence number in this order.
void CDPMsgGeneric::Write(CDPMsgStream& stream) const {
  stream.WriteU8(m_id);
  stream.WriteU32(m_sequence);
  WritePayload(stream);
}

// Only the id counts, so a class that does not override this has one identity for all its
// messages. The id includes the guaranteed bit: a ball update has key 0x20000000, a guaranteed one
// 0xA0000000, and neither replaces the other.
std::uint32_t CDPMsgGeneric::Key() const { return IdKey(); }

// Kinds without a payload, such as hello and ready, use this; there is nothing to take from the
// stream.
bool CDPMsgGeneric::ReadPayload(CDPMsgStream& stream) { return !stream.Failed(); }

std::vector<std::uint8_t> CDPMsgGeneric::Encode() const {
  CDPMsgStream stream;
  Write(stream);
  return stream.TakeBytes();
}

namespace {

void WriteVector(CDPMsgStream& stream, const Vector3& v) {
  stream.WriteF32(v.x);
  stream.WriteF32(v.y);
  stream.WriteF32(v.z);
}

// The first two results are dropped here, as in the longer payload readers below; ReadMessage also
// asks stream.Failed() once the payload is read.
bool ReadVector(CDPMsgStream& stream, Vector3* v) {
  stream.ReadF32(&v->x);
  stream.ReadF32(&v->y);
  return stream.ReadF32(&v->z);
}

}  // namespace

void CDPMsgAcknowledge::WritePayload(CDPMsgStream& stream) const { stream.WriteU8(m_acknowledgedId); }
bool CDPMsgAcknowledge::ReadPayload(CDPMsgStream& stream) { return stream.ReadU8(&m_acknowledgedId); }

// Packs bench, index and team into separate bits below the id. Team 1, index 10 on the bench adds
// 512 + 20 + 1 = 533. Even index 255 shifts only to 510, so with a bench of 0 or 1 it cannot run
// into the team's bits.
std::uint32_t CDPMsgPlayerSetup::Key() const {
  return IdKey() + (static_cast<std::uint32_t>(m_team) << 9) + (static_cast<std::uint32_t>(m_playerIndex) << 1) +
         m_bench;
}
void CDPMsgPlayerSetup::WritePayload(CDPMsgStream& stream) const {
  stream.WriteU8(m_team);
  stream.WriteU8(m_playerIndex);
  stream.WriteU32(m_bench);
  stream.WriteBytes(m_description.data(), m_description.size());
  stream.WriteBytes(m_colours.data(), m_colours.size());
}
bool CDPMsgPlayerSetup::ReadPayload(CDPMsgStream& stream) {
  stream.ReadU8(&m_team);
  stream.ReadU8(&m_playerIndex);
  stream.ReadU32(&m_bench);
  stream.ReadBytes(m_description.data(), m_description.size());
  return stream.ReadBytes(m_colours.data(), m_colours.size());
}

// The seconds are doubles in memory but travel as 4-byte reals, so the receiver may hold a
// slightly rounded value.
void CDPMsgSoccerSetup::WritePayload(CDPMsgStream& stream) const {
  stream.WriteF32(m_realSeconds);
  stream.WriteF32(m_gameSeconds);
  stream.WriteI32(m_substitutionsLeft);
}
bool CDPMsgSoccerSetup::ReadPayload(CDPMsgStream& stream) {
  stream.ReadF32(&m_realSeconds);
  stream.ReadF32(&m_gameSeconds);
  return stream.ReadI32(&m_substitutionsLeft);
}

void CDPMsgTeamSubchunk::WritePayload(CDPMsgStream& stream) const {
  // A longer record is cut to 5272 bytes (72 + 52 * 100). The cut length is the one sent, so the
  // reader's exact-fit test still holds.
  const std::size_t size = m_record.size() < kMaxTeamRecordSize ? m_record.size() : kMaxTeamRecordSize;
  stream.WriteU32(static_cast<std::uint32_t>(size));
  stream.WriteBytes(m_record.data(), size);
}
bool CDPMsgTeamSubchunk::ReadPayload(CDPMsgStream& stream) {
  std::uint32_t size = 0;
  // The record must fill the rest of the message exactly.
  if (!stream.ReadU32(&size) || size > kMaxTeamRecordSize || size != stream.Remaining()) return false;
  // The limit was checked above, so a bad length field cannot make this allocate more than 5272
  // bytes.
  m_record.resize(size);
  return stream.ReadBytes(m_record.data(), size);
}

void CDPMsgBallUpdate::WritePayload(CDPMsgStream& stream) const {
  WriteVector(stream, m_position);
  WriteVector(stream, m_velocity);
  stream.WriteU8(m_ownerTeam);
  stream.WriteU8(m_ownerIndex);
}
bool CDPMsgBallUpdate::ReadPayload(CDPMsgStream& stream) {
  ReadVector(stream, &m_position);
  ReadVector(stream, &m_velocity);
  stream.ReadU8(&m_ownerTeam);
  return stream.ReadU8(&m_ownerIndex);
}

void CDPMsgPlayerUpdate::WritePayload(CDPMsgStream& stream) const {
  WriteVector(stream, m_position);
  stream.WriteF32(m_directionX);
  stream.WriteF32(m_directionY);
  stream.WriteF32(m_timeScale);
  stream.WriteU8(m_frame);
  stream.WriteU8(m_animationId);
  stream.WriteU8(m_team);
  stream.WriteU8(m_playerIndex);
  stream.WriteU8(m_bookings);
}
bool CDPMsgPlayerUpdate::ReadPayload(CDPMsgStream& stream) {
  ReadVector(stream, &m_position);
  stream.ReadF32(&m_directionX);
  stream.ReadF32(&m_directionY);
  stream.ReadF32(&m_timeScale);
  stream.ReadU8(&m_frame);
  stream.ReadU8(&m_animationId);
  stream.ReadU8(&m_team);
  stream.ReadU8(&m_playerIndex);
  return stream.ReadU8(&m_bookings);
}

void CDPMsgSoccerUpdate::WritePayload(CDPMsgStream& stream) const {
  stream.WriteU16(m_stateCode);
  stream.WriteU16(m_flags);
}
bool CDPMsgSoccerUpdate::ReadPayload(CDPMsgStream& stream) {
  stream.ReadU16(&m_stateCode);
  return stream.ReadU16(&m_flags);
}

void CDPMsgPlaySnd::WritePayload(CDPMsgStream& stream) const {
  stream.WriteU32(m_sound);
  stream.WriteU32(m_parameter1);
  stream.WriteU32(m_parameter2);
}
bool CDPMsgPlaySnd::ReadPayload(CDPMsgStream& stream) {
  stream.ReadU32(&m_sound);
  stream.ReadU32(&m_parameter1);
  return stream.ReadU32(&m_parameter2);
}

// The name takes a fixed 32 bytes whatever its length, which keeps the message at 9 + 2 + 32 + 4 =
// 47.
void CDPMsgGoalScorer::WritePayload(CDPMsgStream& stream) const {
  stream.WriteU8(m_team);
  stream.WriteU8(m_goals);
  stream.WriteString(m_scorer);
  stream.WriteU32(m_gameTime);
}
bool CDPMsgGoalScorer::ReadPayload(CDPMsgStream& stream) {
  stream.ReadU8(&m_team);
  stream.ReadU8(&m_goals);
  stream.ReadString(&m_scorer);
  return stream.ReadU32(&m_gameTime);
}

void CDPMsgStatistics::WritePayload(CDPMsgStream& stream) const {
  stream.WriteF32(m_possession[0]);
  stream.WriteF32(m_possession[1]);
  stream.WriteI32(m_firstCounts[0]);
  stream.WriteI32(m_firstCounts[1]);
  stream.WriteI32(m_secondCounts[0]);
  stream.WriteI32(m_secondCounts[1]);
  for (double real : m_reals) stream.WriteF32(real);
}
bool CDPMsgStatistics::ReadPayload(CDPMsgStream& stream) {
  stream.ReadF32(&m_possession[0]);
  stream.ReadF32(&m_possession[1]);
  stream.ReadI32(&m_firstCounts[0]);
  stream.ReadI32(&m_firstCounts[1]);
  stream.ReadI32(&m_secondCounts[0]);
  stream.ReadI32(&m_secondCounts[1]);
  for (double& real : m_reals) stream.ReadF32(&real);
  // The loop keeps no result of its reads, so the stream's failure state gives the answer for all
  // of them.
  return !stream.Failed();
}

// A request and an announcement share the id and the state values; only m_origin tells them apart.
CDPMsgPause CDPMsgPause::Request(bool pause) {
  CDPMsgPause message;
  message.m_state = pause ? 1 : 0;
  message.m_origin = kFromClient;
  return message;
}
CDPMsgPause CDPMsgPause::Announcement(bool paused) {
  CDPMsgPause message;
  message.m_state = paused ? 1 : 0;
  message.m_origin = kFromServer;
  return message;
}
void CDPMsgPause::WritePayload(CDPMsgStream& stream) const {
  stream.WriteU32(m_state);
  stream.WriteU32(m_origin);
}
bool CDPMsgPause::ReadPayload(CDPMsgStream& stream) {
  stream.ReadU32(&m_state);
  return stream.ReadU32(&m_origin);
}

// Shared by CDPMsgHalf and CDPMsgAdjustFormation, which differ only in id; a change here alters
// both on the wire.
void CDPMsgValue::WritePayload(CDPMsgStream& stream) const { stream.WriteU32(m_value); }
bool CDPMsgValue::ReadPayload(CDPMsgStream& stream) { return stream.ReadU32(&m_value); }

void CDPMsgReserveToPlayer::WritePayload(CDPMsgStream& stream) const {
  stream.WriteU8(m_team);
  stream.WriteU8(m_benchIndex);
  stream.WriteU8(m_pitchIndex);
}
bool CDPMsgReserveToPlayer::ReadPayload(CDPMsgStream& stream) {
  stream.ReadU8(&m_team);
  stream.ReadU8(&m_benchIndex);
  return stream.ReadU8(&m_pitchIndex);
}

// Shared by CDPMsgDeletePlayer and CDPMsgSelectPlayer, so both must stay at 9 + 2 = 11 bytes.
void CDPMsgPlayerRef::WritePayload(CDPMsgStream& stream) const {
  stream.WriteU8(m_team);
  stream.WriteU8(m_playerIndex);
}
bool CDPMsgPlayerRef::ReadPayload(CDPMsgStream& stream) {
  stream.ReadU8(&m_team);
  return stream.ReadU8(&m_playerIndex);
}

void CDPMsgIcon::WritePayload(CDPMsgStream& stream) const {
  stream.WriteU32(m_icon);
  stream.WriteU32(m_ms);
}
bool CDPMsgIcon::ReadPayload(CDPMsgStream& stream) {
  stream.ReadU32(&m_icon);
  return stream.ReadU32(&m_ms);
}

void CDPMsgByte::WritePayload(CDPMsgStream& stream) const { stream.WriteU8(m_value); }
bool CDPMsgByte::ReadPayload(CDPMsgStream& stream) { return stream.ReadU8(&m_value); }

// Target player and target point are both written whatever the subcommand, so every command has
// the same 9 + 5 + 12 = 26 bytes.
void CDPMsgCommand::WritePayload(CDPMsgStream& stream) const {
  stream.WriteU8(m_subcommand);
  stream.WriteU8(m_team);
  stream.WriteU8(m_playerIndex);
  stream.WriteU8(m_targetTeam);
  stream.WriteU8(m_targetIndex);
  WriteVector(stream, m_target);
}
bool CDPMsgCommand::ReadPayload(CDPMsgStream& stream) {
  stream.ReadU8(&m_subcommand);
  stream.ReadU8(&m_team);
  stream.ReadU8(&m_playerIndex);
  stream.ReadU8(&m_targetTeam);
  stream.ReadU8(&m_targetIndex);
  return ReadVector(stream, &m_target);
}

void CDPMsgSubstitutionRequest::WritePayload(CDPMsgStream& stream) const {
  stream.WriteU32(m_comingOn);
  stream.WriteU32(m_goingOff);
}
bool CDPMsgSubstitutionRequest::ReadPayload(CDPMsgStream& stream) {
  stream.ReadU32(&m_comingOn);
  return stream.ReadU32(&m_goingOff);
}

void CDPMsgStrategy::WritePayload(CDPMsgStream& stream) const {
  for (std::uint32_t value : m_values) stream.WriteU32(value);
}
bool CDPMsgStrategy::ReadPayload(CDPMsgStream& stream) {
  for (std::uint32_t& value : m_values) stream.ReadU32(&value);
  return !stream.Failed();
}

void CDPMsgInterface::WritePayload(CDPMsgStream& stream) const {
  stream.WriteString(m_team1);
  stream.WriteString(m_team2);
  stream.WriteString(m_halfLength);
}
bool CDPMsgInterface::ReadPayload(CDPMsgStream& stream) {
  stream.ReadString(&m_team1);
  stream.ReadString(&m_team2);
  return stream.ReadString(&m_halfLength);
}

// Each alternative is CDPMsgGeneric or derives from it. The lambda's explicit return type keeps
// this a reference into the variant instead of a sliced copy, so it is valid only while the
// message lives and keeps its alternative.
const CDPMsgGeneric& Header(const NetMessage& message) {
  return std::visit([](const auto& m) -> const CDPMsgGeneric& { return m; }, message);
}

namespace {

// An empty message of the kind, ready to be read into.
std::optional<NetMessage> Blank(std::uint8_t kind) {
  // The FromWire constructors set sequence number 0 instead of taking the next one, so reading
  // does not use up numbers meant for sending.
  const FromWire wire;
  switch (kind) {
    case DPMSG_Acknowledge: return CDPMsgAcknowledge(wire);
    case DPMSG_Hello:
    case DPMSG_Ready:
    // These three kinds share one alternative of the variant, so only the id tells them apart
    // afterwards.
    case DPMSG_SubstitutionDone: return CDPMsgGeneric(kind, 0);
    case DPMSG_PlayerSetup: return CDPMsgPlayerSetup(wire);
    case DPMSG_SoccerSetup: return CDPMsgSoccerSetup(wire);
    case DPMSG_TeamSubchunk: return CDPMsgTeamSubchunk(wire);
    case DPMSG_BallUpdate: return CDPMsgBallUpdate(wire);
    case DPMSG_PlayerUpdate: return CDPMsgPlayerUpdate(wire);
    case DPMSG_SoccerUpdate: return CDPMsgSoccerUpdate(wire);
    case DPMSG_PlaySnd: return CDPMsgPlaySnd(wire);
    case DPMSG_GoalScorer: return CDPMsgGoalScorer(wire);
    case DPMSG_Statistics: return CDPMsgStatistics(wire);
    case DPMSG_Pause: return CDPMsgPause(wire);
    case DPMSG_Half: return CDPMsgHalf(wire);
    case DPMSG_ReserveToPlayer: return CDPMsgReserveToPlayer(wire);
    case DPMSG_DeletePlayer: return CDPMsgDeletePlayer(wire);
    case DPMSG_Icon: return CDPMsgIcon(wire);
    case DPMSG_CardColor: return CDPMsgCardColor(wire);
    case DPMSG_Command: return CDPMsgCommand(wire);
    case DPMSG_SelectPlayer: return CDPMsgSelectPlayer(wire);
    case DPMSG_SubstitutionRequest: return CDPMsgSubstitutionRequest(wire);
    case DPMSG_Formation: return CDPMsgFormation(wire);
    case DPMSG_AdjustFormation: return CDPMsgAdjustFormation(wire);
    case DPMSG_Strategy: return CDPMsgStrategy(wire);
    case DPMSG_Interface: return CDPMsgInterface(wire);
    default: return std::nullopt;
  }
}

}  // namespace

// Before each check *result is set to the failure that check would mean, so an early return
// already carries its reason; kOk is stored only at the end. result must therefore point to a
// valid object, while header may be null.
std::optional<NetMessage> ReadMessage(const std::uint8_t* data, std::size_t size, ReadResult* result,
                                      CDPMsgGeneric* header) {
  *result = ReadResult::kTooShort;
  if (data == nullptr || size < kMessageHeaderSize) return std::nullopt;
  CDPMsgStream stream(data, size);
  std::uint8_t id = 0;
  std::uint32_t sequence = 0;
  stream.ReadU8(&id);
  stream.ReadU32(&sequence);
  // Filled before the kind and length checks, so the caller also has the id and number after
  // kWrongLength; after kTooShort *header is untouched.
  if (header != nullptr) *header = CDPMsgGeneric(id, sequence);
  const std::uint8_t kind = static_cast<std::uint8_t>(id & ~kGuaranteedBit);
  std::optional<NetMessage> message = Blank(kind);
  if (!message) {
    *result = ReadResult::kUnknownKind;
    return std::nullopt;
  }
  *result = ReadResult::kWrongLength;
  // Every kind has its exact size; the team subchunk's record fills the rest.
  const std::uint32_t expected = WireSizeOfKind(kind);
  // A ball update must be exactly 35 bytes. A team subchunk only has a minimum here: with a
  // 124-byte record it has 13 + 124 = 137 bytes, and its ReadPayload compares the length field
  // with what remains.
  if (kind == DPMSG_TeamSubchunk ? size < expected : size != expected) return std::nullopt;
  const bool ok = std::visit(
      [&](auto& m) {
        // Blank was given the kind without the guaranteed bit and a zero number; the received
        // values replace both, so IsGuaranteed() and Key() answer for the message as it was sent.
        m.m_id = id;
        m.m_sequence = sequence;
        // Every byte must be used up. A payload that fails here, such as a subchunk whose length
        // field does not match, is also reported as kWrongLength.
        return m.ReadPayload(stream) && !stream.Failed() && stream.Remaining() == 0;
      },
      *message);
  if (!ok) return std::nullopt;
  *result = ReadResult::kOk;
  return message;
}
