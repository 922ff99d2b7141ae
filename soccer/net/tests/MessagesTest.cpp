// The message set: wire bytes against independently computed vectors, the
// readers' checks, the keys and the sequence counter.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <map>
#include <sstream>

#include "soccer/net/Messages.h"
#include "soccer/net/Sequence.h"

namespace {

// Checks the message types by building a sample of each from fixed values and comparing its
// encoded bytes with hex text read from a vector file. The table from Builders feeds both the
// round trip through ReadMessage and the tests of wrong lengths. Further tests write raw bytes
// with CDPMsgStream where Encode would not produce the wanted damage. The last two tests check the
// packed keys and the sequence counter, which is shared by the whole program, so a test that
// depends on its value must set it first.
std::map<std::string, std::string> LoadVectors() {
  std::map<std::string, std::string> vectors;
  // If the file cannot be opened, the first getline fails and the map stays empty; the size check
  // in the round trip test then reports it.
  std::ifstream in(WIRE_VECTORS);
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    std::istringstream fields(line);
    std::string name, hex;
    fields >> name >> hex;
    // A name that occurs twice keeps its last hex text, so the map ends up smaller than the number
    // of lines.
    vectors[name] = hex;
  }
  return vectors;
}

std::string Hex(const std::vector<std::uint8_t>& bytes) {
  static const char* digits = "0123456789abcdef";
  std::string hex;
  for (std::uint8_t b : bytes) {
    // High half first, in lower case: 0xA4 becomes "a4". The comparison is of text, so the vector
    // file has to use lower case as well.
    hex += digits[b >> 4];
    hex += digits[b & 15];
  }
  return hex;
}

// Gives a message a fixed id and number before it is encoded. A default constructed message takes
// its number from the running counter, so without this the bytes would depend on which tests ran
// before.
template <typename T>
T With(std::uint8_t id, std::uint32_t sequence, T message) {
  message.m_id = id;
  message.m_sequence = sequence;
  return message;
}

// The same messages the vector script writes, built through the game's types.
const std::vector<std::pair<std::string, std::function<std::vector<std::uint8_t>()>>>& Builders() {
  // Built on the first call and then shared. The entries hold functions and not bytes, so each
  // call of one makes a fresh message, and those that draw a number move the counter on.
  static const std::vector<std::pair<std::string, std::function<std::vector<std::uint8_t>()>>> builders = {
      {"hello", [] { return CDPMsgGeneric(DPMSG_Hello, 0x01020304).Encode(); }},
      {"ready_guaranteed", [] { return CDPMsgGeneric(DPMSG_Ready | kGuaranteedBit, 7).Encode(); }},
      {"substitution_done", [] { return CDPMsgGeneric(DPMSG_SubstitutionDone, 0).Encode(); }},
      {"acknowledge", [] { return CDPMsgAcknowledge(0xA0, 0x12345678).Encode(); }},
      {"player_setup",
       [] {
         CDPMsgPlayerSetup m;
         m.m_team = 2;
         m.m_playerIndex = 0;
         m.m_bench = 0;
         // The cast keeps the low eight bits: at i = 86 the product 258 is stored as 2.
         for (std::size_t i = 0; i < m.m_description.size(); ++i) m.m_description[i] = static_cast<std::uint8_t>(i * 3);
         for (std::size_t i = 0; i < m.m_colours.size(); ++i) m.m_colours[i] = static_cast<std::uint8_t>(255 - i);
         return With(0x91, 100, m).Encode();
       }},
      {"soccer_setup",
       [] {
         CDPMsgSoccerSetup m;
         m.m_realSeconds = 360.0;
         m.m_gameSeconds = 5400.0;
         m.m_substitutionsLeft = 3;
         return With(0x92, 5, m).Encode();
       }},
      {"team_subchunk",
       [] {
         CDPMsgTeamSubchunk m;
         // These 176 bytes make a message of 189: nine of header, four of record length, then the
         // record. The values wrap too, 37 * 7 = 259 being stored as 3.
         for (int i = 0; i < 176; ++i) m.m_record.push_back(static_cast<std::uint8_t>(i * 7));
         return With(0x94, 9, m).Encode();
       }},
      {"ball_update",
       [] {
         CDPMsgBallUpdate m;
         // 1.5 and -32.25 are exact in binary while 0.1 is not, so the expected bytes also fix how
         // a real is rounded when written.
         m.m_position = Vector3(1.5, -32.25, 0.1);
         m.m_velocity = Vector3(10.0, -0.5, 3.75);
         return With(DPMSG_BallUpdate, 0xFFFFFFFF, m).Encode();
       }},
      {"player_update",
       [] {
         CDPMsgPlayerUpdate m;
         m.m_position = Vector3(-20.0, 50.0, 0.0);
         m.m_directionX = 0.6;
         m.m_directionY = -0.8;
         m.m_timeScale = 1.25;
         m.m_frame = 7;
         m.m_animationId = 33;
         m.m_team = 1;
         m.m_playerIndex = 10;
         m.m_bookings = 1;
         return With(DPMSG_PlayerUpdate, 1000, m).Encode();
       }},
      {"soccer_update",
       [] {
         CDPMsgSoccerUpdate m;
         // The two bytes differ, so writing them in the wrong order would change the hex text.
         m.m_stateCode = 0x01FF;
         m.m_flags = 0x0004;
         return With(DPMSG_SoccerUpdate, 2, m).Encode();
       }},
      {"play_sound",
       [] {
         CDPMsgPlaySnd m;
         m.m_sound = 12;
         m.m_parameter1 = 0xFFFFFFFF;
         m.m_parameter2 = 5000;
         return With(DPMSG_PlaySnd, 3, m).Encode();
       }},
      {"goal_scorer",
       [] {
         CDPMsgGoalScorer m;
         m.m_team = 1;
         m.m_goals = 3;
         m.m_scorer = "Kvist";
         m.m_gameTime = 4321;
         return With(0xA4, 4, m).Encode();
       }},
      {"goal_scorer_long_name",
       [] {
         CDPMsgGoalScorer m;
         m.m_team = 0;
         m.m_goals = 1;
         // Forty characters are more than the field holds. The kind has one fixed wire size, so
         // the name must be cut and cannot push the game time behind it along.
         m.m_scorer = std::string(20, 'A') + std::string(20, 'B');
         m.m_gameTime = 60;
         return With(0xA4, 5, m).Encode();
       }},
      {"statistics",
       [] {
         CDPMsgStatistics m;
         m.m_possession[0] = 0.55;
         m.m_possession[1] = 0.45;
         m.m_firstCounts[0] = 4;
         m.m_firstCounts[1] = 2;
         m.m_secondCounts[0] = 6;
         m.m_secondCounts[1] = 1;
         m.m_reals[0] = 12.5;
         m.m_reals[1] = 30.0;
         m.m_reals[2] = 57.5;
         return With(DPMSG_Statistics, 6, m).Encode();
       }},
      {"pause_announcement", [] { return With(0xA6, 8, CDPMsgPause::Announcement(true)).Encode(); }},
      {"pause_request", [] { return With(0xA6, 9, CDPMsgPause::Request(false)).Encode(); }},
      {"half",
       [] {
         CDPMsgHalf m;
         m.m_value = 2;
         return With(0xA7, 10, m).Encode();
       }},
      {"reserve_to_player",
       [] {
         CDPMsgReserveToPlayer m;
         m.m_team = 1;
         m.m_benchIndex = 2;
         m.m_pitchIndex = 9;
         return With(0xA8, 11, m).Encode();
       }},
      {"delete_player",
       [] {
         CDPMsgDeletePlayer m;
         m.m_team = 0;
         m.m_playerIndex = 4;
         return With(0xA9, 12, m).Encode();
       }},
      {"icon",
       [] {
         CDPMsgIcon m;
         m.m_icon = 10;
         m.m_ms = 2000;
         return With(0xAB, 13, m).Encode();
       }},
      {"card_color",
       [] {
         CDPMsgCardColor m;
         m.m_value = 2;
         return With(0xAC, 14, m).Encode();
       }},
      {"command",
       [] {
         CDPMsgCommand m;
         m.m_subcommand = CDPMsgCommand::kPass;
         m.m_team = 1;
         m.m_playerIndex = 9;
         m.m_targetTeam = 1;
         m.m_targetIndex = 10;
         m.m_target = Vector3(3.0, 80.5, 0.0);
         return With(DPMSG_Command, 15, m).Encode();
       }},
      {"select_player",
       [] {
         CDPMsgSelectPlayer m;
         m.m_team = 1;
         m.m_playerIndex = 5;
         return With(DPMSG_SelectPlayer, 16, m).Encode();
       }},
      {"substitution_request",
       [] {
         CDPMsgSubstitutionRequest m;
         m.m_comingOn = 2;
         m.m_goingOff = 7;
         return With(0xC2, 17, m).Encode();
       }},
      {"formation",
       [] {
         CDPMsgFormation m;
         m.m_value = 101;
         return With(0xC3, 18, m).Encode();
       }},
      {"adjust_formation",
       [] {
         CDPMsgAdjustFormation m;
         m.m_value = 0x02040401;
         return With(0xC4, 19, m).Encode();
       }},
      {"strategy",
       [] {
         CDPMsgStrategy m;
         m.m_values[0] = 1;
         m.m_values[1] = 2;
         m.m_values[2] = 0;
         return With(0xC5, 20, m).Encode();
       }},
      {"interface",
       [] {
         CDPMsgInterface m;
         m.m_team1 = "Aldenburg";
         m.m_team2 = "Korvalen Nord";
         m.m_halfLength = "5 Minuten";
         return With(0xD0, 21, m).Encode();
       }},
  };
  return builders;
}

// For each sample the test goes from object to bytes, from bytes to object and back to bytes.
// Comparing with outside vectors catches a mistake that writer and reader share, which a round
// trip alone would let pass.
TEST(Messages, EveryKindIsWrittenAsTheVectorsSayAndReadsBackToTheSameBytes) {
  const auto vectors = LoadVectors();
  // Together with the lookup of each name below, equal counts mean that no vector is left without
  // a builder.
  ASSERT_EQ(vectors.size(), Builders().size());
  for (const auto& [name, build] : Builders()) {
    SCOPED_TRACE(name);
    const std::vector<std::uint8_t> bytes = build();
    ASSERT_EQ(vectors.count(name), 1u);
    EXPECT_EQ(Hex(bytes), vectors.at(name));
    // Bit 7 marks guaranteed delivery and is not part of the kind: id 0x91 gives 0x11, which is
    // kind 17.
    const std::uint8_t kind = bytes[4] & 0x7F;
    // The length of a team subchunk follows its record, so there is no fixed size to compare with.
    if (kind != DPMSG_TeamSubchunk) {
      EXPECT_EQ(bytes.size(), WireSizeOfKind(kind));
    }
    EXPECT_TRUE(CDPMsgStream::ChecksumMatches(bytes.data(), bytes.size()));

    // Starts as a failure, so that kOk can only come from the reader having set it.
    ReadResult result = ReadResult::kTooShort;
    const std::optional<NetMessage> read = ReadMessage(bytes.data(), bytes.size(), &result);
    ASSERT_EQ(result, ReadResult::kOk);
    ASSERT_TRUE(read);
    EXPECT_EQ(Header(*read).Kind(), kind);
    // Encoding what was read keeps its id and number; a new number here would change both the
    // bytes and the checksum.
    EXPECT_EQ(Hex(Header(*read).Encode()), vectors.at(name));
  }
}

TEST(Messages, ReadersRefuseEveryLengthButTheirKindsAndPassOverUnknownKinds) {
  for (const auto& [name, build] : Builders()) {
    SCOPED_TRACE(name);
    std::vector<std::uint8_t> bytes = build();
    ReadResult result = ReadResult::kOk;
    // One byte less and one more are the nearest wrong sizes. For the team subchunk they
    // contradict the length inside it, 176, with 175 or 177 bytes of record.
    for (std::size_t size : {bytes.size() - 1, bytes.size() + 1}) {
      std::vector<std::uint8_t> other = bytes;
      other.resize(size);
      EXPECT_FALSE(ReadMessage(other.data(), other.size(), &result));
      // A message without payload is just the header, so one byte less is too short to have a kind
      // at all; one byte more is a wrong length for a known kind.
      EXPECT_EQ(result, size < kMessageHeaderSize ? ReadResult::kTooShort : ReadResult::kWrongLength);
    }
  }
  const std::vector<std::uint8_t> header = CDPMsgGeneric(DPMSG_Hello, 1).Encode();
  ReadResult result = ReadResult::kOk;
  // Starts at zero, so an empty message is covered and must be refused as too short.
  for (std::size_t size = 0; size < kMessageHeaderSize; ++size) {
    EXPECT_FALSE(ReadMessage(header.data(), size, &result));
    EXPECT_EQ(result, ReadResult::kTooShort);
  }
  // An id this program does not know: nothing to read, but the header is told.
  const std::vector<std::uint8_t> unknown = CDPMsgGeneric(0x80 | 99, 77).Encode();
  // Begins with id 0 and number 0, so the values checked below must have been filled in by
  // ReadMessage even though it returned no message.
  CDPMsgGeneric told(0, 0);
  EXPECT_FALSE(ReadMessage(unknown.data(), unknown.size(), &result, &told));
  EXPECT_EQ(result, ReadResult::kUnknownKind);
  EXPECT_EQ(told.m_id, 0x80 | 99);
  EXPECT_EQ(told.m_sequence, 77u);
}

TEST(Messages, TheTeamSubchunkCarriesTheLargestRecordAndExactlyItsRecord) {
  CDPMsgTeamSubchunk largest;
  largest.m_record.assign(kMaxTeamRecordSize, 0x5A);
  std::vector<std::uint8_t> bytes = largest.Encode();
  EXPECT_EQ(bytes.size(), 13 + kMaxTeamRecordSize);
  ReadResult result = ReadResult::kTooShort;
  auto read = ReadMessage(bytes.data(), bytes.size(), &result);
  ASSERT_TRUE(read);
  EXPECT_EQ(std::get<CDPMsgTeamSubchunk>(*read).m_record, largest.m_record);

  // A record that claims more or less than the message holds, or more than
  // any team has, is refused.
  auto withLength = [&](std::uint32_t length, std::size_t recordBytes) {
    // Written field by field because Encode would put in the true size of the record, and this
    // test needs a length that disagrees with the bytes that follow.
    CDPMsgStream stream;
    stream.WriteU8(DPMSG_TeamSubchunk);
    stream.WriteU32(1);
    stream.WriteU32(length);
    const std::vector<std::uint8_t> record(recordBytes, 1);
    stream.WriteBytes(record.data(), record.size());
    return stream.TakeBytes();
  };
  // The pair 10 and 9 gives 22 bytes where 23 are claimed. 0xFFFFFFFF plus the 13 bytes in front
  // would wrap to 12 in 32 bits, so the length cannot be trusted in a sum. In the last pair length
  // and bytes agree, and the upper limit alone refuses it.
  for (const auto& [length, recordBytes] : std::vector<std::pair<std::uint32_t, std::size_t>>{
           {10, 9}, {10, 11}, {0xFFFFFFFF, 4}, {kMaxTeamRecordSize + 1, kMaxTeamRecordSize + 1}}) {
    const auto damaged = withLength(length, recordBytes);
    EXPECT_FALSE(ReadMessage(damaged.data(), damaged.size(), &result)) << length;
    EXPECT_EQ(result, ReadResult::kWrongLength);
  }
  // Thirteen bytes with length 0 are the smallest valid subchunk: an empty record is accepted.
  const auto empty = withLength(0, 0);
  EXPECT_TRUE(ReadMessage(empty.data(), empty.size(), &result));
}

TEST(Messages, AStringWithoutItsNulEndsAtThirtyTwoBytes) {
  CDPMsgStream stream;
  stream.WriteU8(DPMSG_Interface);
  stream.WriteU32(1);
  const std::string full(32, 'X');
  // The three fields lie next to each other as 96 bytes without a zero, so a reader looking for
  // one would run from the first into the second, and from the last past the end of the message.
  for (int i = 0; i < 3; ++i) stream.WriteBytes(full.data(), full.size());
  ReadResult result = ReadResult::kTooShort;
  auto read = ReadMessage(stream.Data(), stream.Size(), &result);
  ASSERT_TRUE(read);
  const auto& state = std::get<CDPMsgInterface>(*read);
  EXPECT_EQ(state.m_team1, full);
  EXPECT_EQ(state.m_halfLength, full);
}

// The kind stands in the top byte of these keys and the rest tells apart things of that kind. The
// send queue keeps one entry for a key, so two things sharing a key would lose one of their
// messages.
TEST(Messages, KeysNameWhatANewerMessageReplaces) {
  CDPMsgPlayerUpdate player;
  player.m_team = 1;
  player.m_playerIndex = 7;
  CDPMsgDeletePlayer deleted;
  deleted.m_team = 0;
  // 0xFF fills the low eight bits completely, just below the place where a player's team begins.
  deleted.m_playerIndex = 0xFF;
  CDPMsgPlayerSetup setup;
  // Team 2, index 0xFF and bench 1 pack to 1024 + 510 + 1 = 1535: the bench flag is bit 0, the
  // index takes the eight bits above it, and the team starts at bit 9.
  setup.m_team = 2;
  setup.m_playerIndex = 0xFF;
  setup.m_bench = 1;
  CDPMsgStrategy strategy;
  // In 32 bits the product becomes 0, leaving 2 * 3 + 1 = 7, so the overflow does not reach the
  // kind in the top byte.
  strategy.m_values[0] = 0x40000000;  // 4 x the first value wraps
  strategy.m_values[1] = 3;
  strategy.m_values[2] = 1;
  CDPMsgGoalScorer goal;
  goal.m_gameTime = 4321;
  CDPMsgSubstitutionRequest request;
  // The expected key has just the player going off, 9, so a later request for the same player
  // replaces this one whoever is to come on.
  request.m_comingOn = 1;
  request.m_goingOff = 9;
  CDPMsgTeamSubchunk team;
  team.m_record.assign(0x100, 0);
  CDPMsgCommand command;
  command.m_subcommand = 4;
  CDPMsgBallUpdate ball;

  // The pointers are to the base type, so Key is called as a sender holding any message would call
  // it. They point at the locals above, which outlive the list.
  const std::vector<std::pair<const CDPMsgGeneric*, std::uint32_t>> cases = {
      {&player, (33u << 24) + (1u << 8) + 7},
      {&deleted, (41u << 24) + 0xFF},
      {&setup, (17u << 24) + (2u << 9) + (0xFFu << 1) + 1},
      {&strategy, (69u << 24) + 6 + 1},
      {&goal, (36u << 24) + 4321},
      {&request, (66u << 24) + 9},
      // Not the low byte of its length alone, which an acknowledgement's key could equal.
      {&team, 20u << 24},
      {&command, (64u << 24) + 4},
      {&ball, 32u << 24},
  };
  for (const auto& [message, key] : cases) EXPECT_EQ(message->Key(), key) << int(message->Kind());
  EXPECT_NE(team.Key(), CDPMsgAcknowledge(0, 1).Key());
  // An acknowledgement's key is the id it acknowledges, without its number 5.
  EXPECT_EQ(CDPMsgAcknowledge(0xA1, 5).Key(), 0xA1u);
}

TEST(Messages, TheSequenceCounterIsTakenByNewMessagesAndRaisedByWhatArrives) {
  // Earlier tests have moved the shared counter, so the numbers expected below hold only after
  // this reset.
  SetSequenceNumber(kFirstSequenceNumber);
  EXPECT_EQ(CDPMsgGeneric(DPMSG_Hello).m_sequence, 1u);
  EXPECT_EQ(CDPMsgBallUpdate().m_sequence, 2u);
  EXPECT_EQ(CDPMsgAcknowledge(1, 99).m_sequence, 99u);  // given, not taken
  EXPECT_EQ(PeekSequenceNumber(), 3u);

  RaiseSequenceNumber(500);
  EXPECT_EQ(PeekSequenceNumber(), 501u);
  RaiseSequenceNumber(10);  // older: no change
  EXPECT_EQ(PeekSequenceNumber(), 501u);
  // The limit itself is excluded: with the next number at 501, a jump of kMaxSequenceJump - 1 is
  // believed and one of kMaxSequenceJump is not. An old number such as 3 is still plausible.
  EXPECT_TRUE(IsPlausibleSequence(501 + kMaxSequenceJump - 1));
  EXPECT_FALSE(IsPlausibleSequence(501 + kMaxSequenceJump));
  EXPECT_TRUE(IsPlausibleSequence(3));

  // Across the wrap the order holds: 2^32 - 2 comes before 1.
  SetSequenceNumber(0xFFFFFFF0u);
  RaiseSequenceNumber(0xFFFFFFFEu);
  EXPECT_EQ(PeekSequenceNumber(), 0xFFFFFFFFu);
  // As a plain number 1 is smaller than 0xFFFFFFFF, but it lies two steps ahead, so the counter
  // moves on to 2.
  RaiseSequenceNumber(1);
  EXPECT_EQ(PeekSequenceNumber(), 2u);
  EXPECT_TRUE(SequenceBefore(0xFFFFFFFEu, 1));
  EXPECT_TRUE(SequenceNotBefore(1, 0xFFFFFFFEu));
  EXPECT_TRUE(SequenceNotBefore(5, 5));
  // Puts the shared counter back from its place near the wrap, so that later tests in the same
  // program start from the beginning.
  SetSequenceNumber(kFirstSequenceNumber);
}

}  // namespace
