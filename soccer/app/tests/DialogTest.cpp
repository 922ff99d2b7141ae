// CDialog: a modeless dialog from a template resource of a module.
#include <gtest/gtest.h>

#include "platform/pe/ResourceModule.h"
#include "platform/window/Window.h"
#include "platform/window/tests/DialogFixtures.h"
#include "soccer/app/Dialog.h"

using namespace platform;

namespace {

class DialogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(InitWindowSystem(WindowOptions{.headless = true}));
    const auto bytes = platform::WriteDialogTemplate(platform::testing::LoadingNoticeSpec());
    // The only dialog the fixture registers is number 112, so a test that asks for another number,
    // such as 999, takes the failing lookup.
    RegisterProgramResource(kRtDialog, std::uint16_t{112}, bytes);
    m_program.m_instance = ProgramModule();
  }
  void TearDown() override { ShutdownWindowSystem(); }

  CModule m_program;
};

TEST_F(DialogTest, CreateShowsTheTemplateAndDestroyForgetsIt) {
  CDialog notice(std::uint16_t{112});
  // A numeric resource id is turned into the text form "#112", so a dialog built from the number
  // and one built from that string name the same template.
  EXPECT_EQ(notice.m_templateName, "#112");
  const WindowHandle window = notice.Create(&m_program, 0, &CDialog::DialogProcedure);
  ASSERT_NE(window, 0u);
  EXPECT_EQ(notice.m_window, window);
  EXPECT_TRUE(IsWindowVisible(window));
  EXPECT_NE(GetDlgItem(window, 1000), 0u);
  notice.Destroy();
  EXPECT_EQ(notice.m_window, 0u);
  EXPECT_FALSE(IsWindow(window));
  notice.Destroy();  // twice is harmless
}

TEST_F(DialogTest, TheDestructorDestroysTheWindow) {
  // The handle is kept outside the inner block because notice, and its m_window with it, is gone
  // when the check runs.
  WindowHandle window = 0;
  {
    CDialog notice("#112");
    window = notice.Create(&m_program, 0, &CDialog::DialogProcedure);
    ASSERT_NE(window, 0u);
  }
  EXPECT_FALSE(IsWindow(window));
}

TEST_F(DialogTest, AMissingTemplateOrModuleGivesNoWindow) {
  CDialog missing(std::uint16_t{999});
  EXPECT_EQ(missing.Create(&m_program, 0, &CDialog::DialogProcedure), 0u);
  CModule empty;
  CDialog notice(std::uint16_t{112});
  EXPECT_EQ(notice.Create(&empty, 0, &CDialog::DialogProcedure), 0u);
  EXPECT_EQ(notice.Create(nullptr, 0, &CDialog::DialogProcedure), 0u);
}

TEST_F(DialogTest, ASecondCreateReplacesTheFirstWindow) {
  CDialog notice(std::uint16_t{112});
  const WindowHandle first = notice.Create(&m_program, 0, &CDialog::DialogProcedure);
  ASSERT_NE(first, 0u);
  // There is no Destroy between the two calls: Create itself has to close the window it replaces,
  // since m_window holds just one handle and the first would otherwise be lost.
  const WindowHandle second = notice.Create(&m_program, 0, &CDialog::DialogProcedure);
  ASSERT_NE(second, 0u);
  EXPECT_FALSE(IsWindow(first)) << "the first notice would stay on the screen for good";
  EXPECT_EQ(notice.m_window, second);
  // A failing Create leaves nothing behind either.
  CModule empty;
  // The old window goes even though no new one takes its place, so a caller cannot fall back on
  // the earlier dialog after a failure.
  EXPECT_EQ(notice.Create(&empty, 0, &CDialog::DialogProcedure), 0u);
  EXPECT_FALSE(IsWindow(second));
  EXPECT_EQ(notice.m_window, 0u);
}

TEST(DialogProcedure, AnswersTrueOnlyToInitDialog) {
  // The procedure is called directly with a made-up window 1 and no window system set up.
  EXPECT_EQ(CDialog::DialogProcedure(1, WM_INITDIALOG, 0, 0), 1);
  for (std::uint32_t m : {WM_PAINT, WM_CLOSE, WM_COMMAND, WM_KEYDOWN}) EXPECT_EQ(CDialog::DialogProcedure(1, m, 0, 0), 0);
}

}  // namespace
