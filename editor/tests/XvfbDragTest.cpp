// Real drags on an X server (Xvfb), with the pointer moved by xdotool: what the
// offscreen tests cannot do, since a drag runs the platform's own event loop.
#include <gtest/gtest.h>

#include <QApplication>
#include <QMenu>
#include <QProcess>
#include <QTest>

#include "editor/app/MainWindow.h"
#include "editor/doc/SdbFile.h"
#include "editor/tests/SdbFixture.h"

// Fontconfig and D-Bus (which Qt's X platform opens) keep their caches for the
// life of the process; under LeakSanitizer they are not the windows' leaks.
extern "C" const char *__lsan_default_suppressions() { return "leak:libfontconfig\nleak:libdbus-1\n"; }

namespace {

class ChoosingPrompts : public TQtPrompts {
 public:
  void Popup(QMenu *menu, QPoint) override {
    for (QAction *a : menu->actions())
      if (a->objectName() == m_choice) return a->trigger();
  }
  QString m_choice;
};

// Runs xdotool with `args` while the window keeps handling events.
void Pointer(const QStringList &args) {
  QProcess xdotool;
  xdotool.start("xdotool", args);
  ASSERT_TRUE(xdotool.waitForStarted(5000));
  for (int i = 0; i < 500 && xdotool.state() != QProcess::NotRunning; ++i) QTest::qWait(10);
  QTest::qWait(100);
  ASSERT_EQ(xdotool.exitCode(), 0) << xdotool.readAllStandardError().toStdString();
}

// Presses `button` at the first point, moves through the others in small steps
// and releases it at the last.
QStringList Path(std::vector<QPoint> points, const char *button) {
  QStringList a{"mousemove", QString::number(points[0].x()), QString::number(points[0].y()), "sleep", "0.2",
                "mousedown", button};
  for (std::size_t k = 1; k < points.size(); ++k) {
    for (int i = 1; i <= 8; ++i) {
      QPoint p = points[k - 1] + (points[k] - points[k - 1]) * i / 8;
      a << "mousemove" << QString::number(p.x()) << QString::number(p.y()) << "sleep" << "0.05";
    }
  }
  a << "sleep" << "0.2" << "mouseup" << button;
  return a;
}

}  // namespace

TEST(EditorXvfb, RealDrags) {
  static int argc = 1;
  static char name[] = "editor_xvfb_tests";
  static char *argv[] = {name, nullptr};
  QApplication app(argc, argv);
  const std::string dir = TempFolder("xvfb");
  TTeamList teams;
  teams.push_back(MakeTeam("Nordstadt", "NOR", 6));
  teams.push_back(MakeTeam("Suedhafen", "SUE", 2));
  WriteFile(dir + "/x.sdb", EncodeDatabase(teams));

  ChoosingPrompts prompts;
  TfrmMain window(prompts, QString());
  prompts.SetParent(&window);
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  window.Start(dir + "/x.sdb");
  window.ShowNode(1);
  QTest::qWait(200);

  auto names = [&](int team) {
    std::vector<std::string> n;
    for (const auto &p : window.Editor().Teams().Team(team).m_players) n.push_back(p->m_name);
    return n;
  };
  QAbstractItemView *view = window.List().CurrentView();
  auto row = [&](int r) {
    return view->viewport()->mapToGlobal(view->visualRect(window.List().Model().index(r, 0)).center());
  };
  auto node = [&](int n) {
    QTreeWidgetItem *item = window.Tree()->topLevelItem(0)->child(n - 1);
    return window.Tree()->viewport()->mapToGlobal(window.Tree()->visualItemRect(item).center());
  };

  // Left drag of the first row onto the fourth: it lands before it.
  Pointer(Path({row(0), row(3)}, "1"));
  EXPECT_EQ(names(0), (std::vector<std::string>{"P2", "P3", "P1", "P4", "P5", "P6"}));

  // Right drag of one player onto the other team's node, "Copy here".
  prompts.m_choice = "miCopyHere";
  Pointer(Path({row(0), node(2)}, "3"));
  EXPECT_EQ(names(1), (std::vector<std::string>{"P1", "P2", "P 2"}));
  EXPECT_EQ(names(0).size(), 6u);

  // Left drag onto the other team's node moves, also when the pointer comes into
  // the tree over its empty part first.
  QPoint below = window.Tree()->viewport()->mapToGlobal(QPoint(60, window.Tree()->viewport()->height() - 10));
  Pointer(Path({row(5), below, node(2)}, "1"));
  EXPECT_EQ(names(0).size(), 5u);
  EXPECT_EQ(names(1).back(), "P6") << "a moved player keeps a name the team does not have";
  window.Editor().SetModified(false);
}
