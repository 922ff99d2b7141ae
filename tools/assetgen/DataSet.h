#pragma once
// The whole generated data set: the items of VIDEO.DLL, AUDIO.DLL,
// GAMEUI.DLL and FRONTEND.DLL, and the team database.
#include <string>
#include <vector>

#include "tools/assetgen/Animations.h"
#include "tools/assetgen/ByteWriter.h"
#include "tools/assetgen/Music.h"

namespace assetgen {

struct Resource {
  std::string name;  // the resource name the game asks for, e.g. "RUN.AX2"
  Bytes data;
};

struct DataSet {
  std::vector<Resource> video;
  std::vector<Resource> audio;
  std::vector<Resource> frontEnd;
  std::vector<Resource> gameUi;
  Bytes database;  // SOCCER.SDB
  Bytes intro;     // Intro.avi
  std::vector<MusicFile> music;  // MUSIC/TRACK01.FLAC ...
};

// Renders every animation, spread over the machine's cores; the result does
// not depend on how many there are.
std::vector<BuiltAnimation> BuildAnimations();

std::vector<Resource> MakeVideoResources();
std::vector<Resource> MakeAudioResources();
// False (with the reason in *error) when a part cannot be made (the in-game
// dialogs' texts need an installed font).
bool MakeDataSet(DataSet* data, std::string* error);

}  // namespace assetgen
