#pragma once
// A dialog like the game's loading notice, for the tests and the fuzzer's seeds.
#include "platform/window/DialogTemplateWriter.h"

namespace platform::testing {

// The loading notice of the game: a static text beside a progress bar.
inline DialogSpec LoadingNoticeSpec() {
  DialogSpec d;
  d.style = WS_POPUP | WS_CAPTION | WS_VISIBLE | DS_SETFONT | DS_CENTER;
  d.cx = 314;
  d.cy = 20;
  d.title = u"Korvalen";
  d.items.push_back(DialogItemSpec{WS_CHILD | WS_VISIBLE, 4, 6, 70, 8, 0xFFFF, 0x82, {}, u"Spiel wird geladen..."});
  d.items.push_back(DialogItemSpec{WS_CHILD | WS_VISIBLE, 78, 3, 232, 14, 1000, 0, u"msctls_progress32", u""});
  return d;
}

}  // namespace platform::testing
