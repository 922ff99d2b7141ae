#include "soccer/match/RefereeTeam.h"

#include <array>
#include <cstddef>

#include "platform/pe/ResourceModule.h"
#include "soccer/match/TeamDatabase.h"
#include "soccer/match/TeamParser.h"

namespace {

constexpr std::size_t kResourceSize = sdb::kFileHeaderBytes + sdb::kTeamHeaderBytes + sdb::kPlayerChunkBytes;

class ImageBuilder {
 public:
  constexpr void U32(std::uint32_t v) {
    for (int i = 0; i < 4; ++i) Byte(static_cast<std::uint8_t>(v >> (8 * i)));
  }
  constexpr void Byte(std::uint8_t b) { m_bytes[m_at++] = b; }
  constexpr void Text(const char* text, std::size_t field) {
    std::size_t i = 0;
    for (; text[i] != '\0'; ++i) Byte(static_cast<std::uint8_t>(text[i]));
    for (; i < field; ++i) Byte(0);
  }
  constexpr std::array<std::uint8_t, kResourceSize> Done() const { return m_bytes; }

 private:
  std::array<std::uint8_t, kResourceSize> m_bytes{};
  std::size_t m_at = 0;
};

constexpr std::array<std::uint8_t, kResourceSize> MakeRefereeImage() {
  constexpr std::uint8_t kMagenta = 5;
  ImageBuilder b;
  b.U32(sdb::kFileTag);
  b.U32(68 + 52 * 1);  // total as the editor counts it
  b.U32(1);            // one team

  b.U32(sdb::kTeamTag);
  b.U32(4 + sdb::kTeamHeaderSize + sdb::kPlayerChunkBytes);
  b.U32(sdb::kTeamHeaderSize);
  b.Text("REF", sdb::kIdentifierBytes);
  b.Text("Referees", sdb::kNameBytes);
  // All four kits: magenta T-shirt, shorts and socks; the spare byte is 0
  // as in every kit.
  for (int kit = 0; kit < 4; ++kit) {
    b.Byte(kMagenta);
    b.Byte(kMagenta);
    b.Byte(kMagenta);
    b.Byte(0);
  }
  b.Byte(1);  // formation 1-4-3-3
  b.Byte(4);
  b.Byte(3);
  b.Byte(3);
  b.U32(1);

  b.U32(sdb::kPlayerTag);
  b.U32(sdb::kPlayerBodySize);
  b.Text("Referee", sdb::kNameBytes);
  b.Byte(1);   // shirt number
  b.Byte(0);   // skin
  b.Byte(0);   // hair
  b.Byte(2);   // function: midfield
  b.Byte(40);  // speed
  b.Byte(40);  // acceleration
  b.Byte(1);   // dribble speed
  b.Byte(50);  // shooting
  b.Byte(50);  // ground passes
  b.Byte(50);  // air passes
  b.Byte(50);  // dribbling
  b.Byte(50);  // defence
  return b.Done();
}

constexpr std::array<std::uint8_t, kResourceSize> kRefereeImage = MakeRefereeImage();

}  // namespace

std::span<const std::uint8_t> RefereeTeamResourceBytes() { return kRefereeImage; }

void RegisterRefereeTeamResource() {
  platform::RegisterProgramResource(platform::kRtRcData, static_cast<std::uint16_t>(kRefereeTeamResource),
                                    RefereeTeamResourceBytes());
}

// The resource is a whole database image; the team follows its file header.
bool CTeamParser::ParseResource(int number) {
  Reset();
  if (number <= 0 || number > 0xFFFF) return false;
  std::span<const std::uint8_t> image;
  if (!platform::ProgramModule()->FindData(platform::kRtRcData, static_cast<std::uint16_t>(number), &image)) {
    return false;
  }
  if (image.size() < sdb::kFileHeaderBytes) return false;
  return Parse(image.data() + sdb::kFileHeaderBytes, image.size() - sdb::kFileHeaderBytes);
}

