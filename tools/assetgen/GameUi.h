#pragma once
// GAMEUI.DLL: the pictures of the in-game dialogs in the match palette — the
// six backgrounds with every control's normal look (and the help and credits
// texts written into them), the HI, DOWN and disabled looks of the buttons,
// the chooser highlight, the scroll thumb and the three statistics banners.
// Controls stand where soccer/dialogs/DialogLayout.h puts them; each look is a
// picture as large as its control's hit rectangle reaches from its position,
// transparent (254) around it. The backgrounds are transparent inside their
// frame, so the darkened pitch shows behind the dialog.
#include <string>
#include <vector>

#include "tools/assetgen/DataSet.h"
#include "tools/assetgen/Image.h"

namespace assetgen {

struct GameUiPicture {
  std::string name;  // "INGAMEMENU.BX2", ...
  Image8 image;      // match palette, transparent colour 254
};

// Every picture, under the names the dialogs load. Texts are written with the
// installed fonts the game maps its face names to; false (with the reason in
// *error) when none can be found.
bool MakeGameUi(std::vector<GameUiPicture>* pictures, std::string* error);
std::vector<Resource> GameUiResources(const std::vector<GameUiPicture>& pictures);

// The picture of `name`, or null.
const Image8* FindGameUiPicture(const std::vector<GameUiPicture>& pictures, const std::string& name);

// The help picture's texts as they are written, in German: what each key
// does, and what each mouse gesture does with the selected player holding the
// ball and without it ("" where it does nothing).
struct KeyHelp {
  const char* key;
  const char* effect;
};
struct GestureHelp {
  const char* gesture;
  const char* withBall;
  const char* withoutBall;
};
const std::vector<KeyHelp>& HelpKeys();
const std::vector<GestureHelp>& HelpGestures();
// The credits, line by line ("" for a gap); headings stand out.
struct CreditsLine {
  const char* text;
  bool heading;
};
const std::vector<CreditsLine>& CreditsLines();

}  // namespace assetgen
