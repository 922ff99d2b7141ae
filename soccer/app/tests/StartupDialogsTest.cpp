/*
 * Checks the start-up dialogs without a person to answer them, along with the templates, cursors
 * and icon that the program registers as its own resources. BuildMissingFilesDialog turns the
 * flags into rows and a continue state; MissingFilesRequest makes a box request with its buttons
 * from that, and ShowMissingFilesDialog returns the id of the chosen button. The dialogs, cursors
 * and icon are registered before they are asked for. The message box hook is global, so the test
 * that sets it also clears it.
 */
#include <gtest/gtest.h>

#include "platform/window/DialogTemplate.h"
#include "platform/window/MessageBox.h"
#include "soccer/app/Cursors.h"
#include "soccer/app/MissingFilesDialog.h"
#include "soccer/match/Camera.h"
#include "soccer/app/ProgramDialogs.h"

namespace {

TEST(StartupDialogsTest, DisabledContinueIsNotOffered) {
  struct Case {
    MissingFiles missing;
    std::vector<int> buttons;
    int defaultId;
  } cases[] = {
      {{false, true, false, false, false}, {kContinueId, kQuitId}, kContinueId},
      {{true, false, false, false, true}, {kQuitId}, kQuitId},
  };
  for (const Case& c : cases) {
    // The owner 7 is just a value to be found again in the request. A disabled continue button is
    // left out of the list and the default moves to quit, so the default never names a button that
    // is not there.
    const platform::MessageBoxRequest request = MissingFilesRequest(7, BuildMissingFilesDialog(c.missing));
    std::vector<int> ids;
    for (const platform::MessageBoxButton& b : request.buttons) ids.push_back(b.id);
    EXPECT_EQ(ids, c.buttons);
    EXPECT_EQ(request.defaultId, c.defaultId);
    EXPECT_EQ(request.escapeId, kQuitId);
    EXPECT_EQ(request.title, "Korvalen");
    EXPECT_EQ(request.owner, 7u);
  }
}

TEST(StartupDialogsTest, TheChosenButtonIsSeenThroughTheSeam) {
  // Nobody can answer a modal dialog here (the null back end has no wait
  // hook): the dialog is made and filled, and what it holds goes to the hook.
  RegisterProgramDialogs();
  std::vector<platform::MessageBoxRequest> seen;
  int answer = kContinueId;
  platform::SetMessageBoxHook([&](const platform::MessageBoxRequest& r) {
    seen.push_back(r);
    return answer;
  });
  const MissingFilesDialog audioOnly = BuildMissingFilesDialog({false, true, false, false, false});
  EXPECT_EQ(ShowMissingFilesDialog(0, audioOnly), kContinueId);
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0].text,
            "Korvalen konnte die folgenden Dateien nicht finden:\n\n"
            "Dateiname: AUDIO.DLL\nBenotigt für: Sound\nDateibeschreibung: Soundeffekte");
  // The box captions come without the & that marks the access key in the template's "&Fortsetzen"
  // and "&Beenden".
  EXPECT_EQ(seen[0].buttons[0].text, "Fortsetzen");
  EXPECT_EQ(seen[0].buttons[1].text, "Beenden");

  // A box that answers a button it did not offer cannot continue.
  const MissingFilesDialog noVideo = BuildMissingFilesDialog({true, false, false, false, false});
  // The hook still answers kContinueId here, yet the result is kQuitId, because a missing
  // VIDEO.DLL switches continuing off.
  EXPECT_EQ(ShowMissingFilesDialog(0, noVideo), kQuitId);
  answer = kQuitId;
  EXPECT_EQ(ShowMissingFilesDialog(0, audioOnly), kQuitId);
  EXPECT_EQ(ShownMissingFilesDialog(), 0u) << "the hidden dialog is gone again";
  platform::SetMessageBoxHook(nullptr);
}

TEST(StartupDialogsTest, ProgramDialogTemplatesRead) {
  struct Case {
    std::vector<std::uint8_t> bytes;
    std::int16_t cx, cy;
    std::vector<std::string> texts;
  } cases[] = {
      {LoadingNoticeTemplate(), 314, 20, {"Spiel wird geladen...", ""}},
      {MissingFilesTemplate(), 349, 141,
       {"Korvalen konnte die folgenden Dateien nicht finden:", "", "&Fortsetzen", "&Beenden"}},
      {PreparingNoticeTemplate(), 186, 20, {"Spielstart wird vorbereitet..."}},
  };
  for (const Case& c : cases) {
    platform::DialogTemplate t;
    std::string error;
    ASSERT_TRUE(platform::ParseDialogTemplate(c.bytes, t, &error)) << error;
    EXPECT_EQ(t.title, "Korvalen");
    EXPECT_EQ(t.cx, c.cx);
    EXPECT_EQ(t.cy, c.cy);
    std::vector<std::string> texts;
    for (const platform::DialogItemTemplate& item : t.items) texts.push_back(item.text);
    EXPECT_EQ(texts, c.texts);
  }
  platform::DialogTemplate notice;
  ASSERT_TRUE(platform::ParseDialogTemplate(LoadingNoticeTemplate(), notice));
  EXPECT_EQ(notice.items[1].id, static_cast<std::uint32_t>(kLoadingProgressId));
  EXPECT_EQ(notice.items[1].className, "msctls_progress32");
  EXPECT_EQ(notice.items[1].cx, 232);
  EXPECT_EQ(notice.items[1].cy, 14);
}

TEST(StartupDialogsTest, CursorsAndIconAreProgramResources) {
  RegisterProgramCursorsAndIcon();
  const int resources[] = {kCursorScrollUp,    kCursorScrollDown,  kCursorNoScrollUp, kCursorNoScrollDown,
                           kCursorNoScrollRight, kCursorNoScrollLeft, kCursorScrollLeft, kCursorScrollRight,
                           kCursorNormal,        kCursorDrag,        kCursorShot,       kCursorTitle,
                           kCursorHoldingBall,   kCursorWait};
  for (int resource : resources) {
    const platform::CursorHandle cursor = ProgramCursor(resource);
    ASSERT_NE(cursor, nullptr) << resource;
    // The kind tells a registered picture from the fallback: ProgramCursor returns an arrow for a
    // number it does not know, such as 999, so the null check alone would miss an unregistered
    // cursor.
    EXPECT_EQ(cursor->kind, platform::Cursor::Kind::Image) << resource;
    // The hot spot is a pixel of the picture, so it runs from 0 to width - 1; a value equal to the
    // width is already outside.
    EXPECT_TRUE(cursor->hotX >= 0 && cursor->hotX < cursor->image.width) << resource;
    EXPECT_TRUE(cursor->hotY >= 0 && cursor->hotY < cursor->image.height) << resource;
  }
  // The scrolling arrows point where they scroll: the hot spot is at the tip.
  EXPECT_EQ(ProgramCursor(kCursorScrollUp)->hotY, 1);
  EXPECT_GT(ProgramCursor(kCursorScrollRight)->hotX, 20);
  EXPECT_EQ(ProgramCursor(999)->kind, platform::Cursor::Kind::Arrow);
  const platform::IconHandle icon = ProgramIcon();
  ASSERT_NE(icon, nullptr);
  EXPECT_FALSE(icon->system);
  EXPECT_EQ(icon->image.width, 32);
}

}  // namespace
