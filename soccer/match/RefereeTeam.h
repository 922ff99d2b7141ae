#pragma once
// The referees' team built into the program: RCDATA resource 127, a complete
// one-team database image. The match falls back to it when the database has no
// "REF" team.
#include <cstdint>
#include <span>

inline constexpr int kRefereeTeamResource = 127;

// The resource's bytes: file header (total 120, one team) and the chunk of the
// "REF" team "Referees" with its one player "Referee".
std::span<const std::uint8_t> RefereeTeamResourceBytes();

// Registers resource 127 in the program's own module. The front door calls it
// once before the game starts (tests that parse the resource call it too);
// calling it again is harmless.
void RegisterRefereeTeamResource();
