/*
 * Checks the built-in referee team first as raw bytes and then through the parser. The bytes must
 * equal what the database writer produces for the same team, so the values parsed later can be
 * traced back to the fields set here. Registration goes into a table shared by the whole program,
 * so each test that parses registers the resource itself and does not depend on test order.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "platform/pe/ResourceModule.h"
#include "soccer/match/RefereeTeam.h"
#include "soccer/match/TeamParser.h"
#include "tools/sdbwriter/SdbWriter.h"

namespace {

TEST(RefereeTeam, ResourceIsAWholeDatabaseImage) {
  std::span<const std::uint8_t> image = RefereeTeamResourceBytes();
  std::vector<std::uint8_t> bytes(image.begin(), image.end());
  // Fatal on a wrong size, so the reads at offsets 0, 4 and 8 below stay inside the 136 bytes.
  ASSERT_EQ(bytes.size(), 12u + 72u + 52u);
  EXPECT_EQ(sdbwriter::GetU32(bytes, 0), 0x0ACC201Au);
  EXPECT_EQ(sdbwriter::GetU32(bytes, 4), 120u);
  EXPECT_EQ(sdbwriter::GetU32(bytes, 8), 1u);

  // The same team written by the writer gives the same bytes.
  sdbwriter::Team ref;
  ref.identifier = "REF";
  ref.name = "Referees";
  ref.homeKit = ref.homeKeeperKit = ref.awayKit = ref.awayKeeperKit = {5, 5, 5, 0};
  ref.formation = {1, 4, 3, 3};
  // Skin, hair, the accuracies, dribbling and defence keep the writer's defaults, which the
  // parsing test reads back as 0 and 50.
  sdbwriter::Player p;
  p.name = "Referee";
  p.number = 1;
  p.function = sdbwriter::kMidfield;
  p.speed = 40;
  p.acceleration = 40;
  p.dribbleSpeed = 1;
  ref.players.push_back(p);
  EXPECT_EQ(bytes, sdbwriter::FileBytes({ref}));
}

TEST(RefereeTeam, ParsesFromTheProgramModule) {
  RegisterRefereeTeamResource();
  RegisterRefereeTeamResource();  // twice is harmless
  CTeamParser d;
  ASSERT_TRUE(d.ParseResource(kRefereeTeamResource));
  EXPECT_EQ(d.Identifier(), "REF");
  EXPECT_EQ(d.Name(), "Referees");
  for (int kit = 0; kit < CTeamParser::kKitCount; ++kit) {
    const std::uint8_t* k = d.KitBytes(static_cast<CTeamParser::Kit>(kit));
    EXPECT_EQ(k[0], 5);
    EXPECT_EQ(k[1], 5);
    EXPECT_EQ(k[2], 5);
  }
  const std::uint8_t formation[4] = {1, 4, 3, 3};
  EXPECT_EQ(std::memcmp(d.m_formation, formation, 4), 0);
  ASSERT_EQ(d.Players().size(), 1u);
  const SdbPlayerRecord& r = d.Players()[0];
  EXPECT_EQ(r.Name(), "Referee");
  EXPECT_EQ(r.m_number, 1);
  EXPECT_EQ(r.m_skin, 0);
  EXPECT_EQ(r.m_hair, 0);
  EXPECT_EQ(r.m_function, 2);
  EXPECT_EQ(r.m_speed, 40);
  EXPECT_EQ(r.m_acceleration, 40);
  EXPECT_EQ(r.m_dribbleSpeed, 1);
  EXPECT_EQ(r.m_shootingAccuracy, 50);
  EXPECT_EQ(r.m_groundPassAccuracy, 50);
  EXPECT_EQ(r.m_airPassAccuracy, 50);
  EXPECT_EQ(r.m_dribbling, 50);
  EXPECT_EQ(r.m_defence, 50);
}

TEST(RefereeTeam, OtherResourcesAreNoTeams) {
  RegisterRefereeTeamResource();
  // A resource too short to hold a file header, one whose team is damaged,
  // and numbers that name nothing.
  const std::uint8_t tiny[] = {0x1A, 0x20, 0xCC};
  platform::RegisterProgramResource(platform::kRtRcData, std::uint16_t{3001}, tiny);
  std::span<const std::uint8_t> image = RefereeTeamResourceBytes();
  // One byte short: the start of the image is intact and only its end is missing, so the parser
  // must notice a truncated record.
  std::vector<std::uint8_t> cut(image.begin(), image.end() - 1);
  platform::RegisterProgramResource(platform::kRtRcData, std::uint16_t{3002}, cut);
  CTeamParser d;
  // 3003, 0 and -1 are not registered here, and 70000 does not fit the 16-bit resource number; cut
  // down to 16 bits it would become 4464.
  for (int number : {3001, 3002, 3003, 0, -1, 70000}) EXPECT_FALSE(d.ParseResource(number)) << number;
}

}  // namespace
