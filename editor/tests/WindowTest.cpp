/*
 * Drives the main window and the property dialogs with simulated keys, clicks and drops, then
 * checks the document, the widgets and the saved bytes. The EditorWindow fixture opens a database
 * of three teams in a window whose questions go to ScriptedPrompts, so a test queues its answers
 * before it triggers a command. A drag takes three steps in a fixed order: PrepareDrag, Drop,
 * CompleteDrag. Sizes and offsets in files follow from 12 bytes for the file header, 72 for a team
 * and 52 for a player.
 */
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QSlider>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <deque>
#include <functional>

#include "editor/app/Dialogs.h"
#include "editor/app/MainWindow.h"
#include "editor/doc/SdbFile.h"
#include "editor/tests/SdbFixture.h"

#include <QHeaderView>
#include <QLabel>
#include <QStatusBar>
#include <QUndoStack>
#include <sys/stat.h>

// Fontconfig keeps its caches for the life of the process; under LeakSanitizer
// they are not the windows' leaks.
extern "C" const char *__lsan_default_suppressions() { return "leak:libfontconfig\n"; }

namespace {

QApplication &App() {
  // The windows are tested without a display.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  // QApplication refers to argc and argv for its whole life, so both must be static. The object is
  // made on the first call and shared afterwards, since Qt allows one per process; the clipboard
  // therefore carries over from test to test.
  static int argc = 1;
  static char name[] = "editor_window_tests";
  static char *argv[] = {name, nullptr};
  static QApplication *app = new QApplication(argc, argv);
  return *app;
}

// Answers the window's questions from a script and remembers what it was asked.
class ScriptedPrompts : public TPrompts {
 public:
  // The property dialogs answer OK with the change a test gives, else Cancel.
  bool EditPlayer(TPlayer &player, bool) override {
    // The change is made directly on the object passed in. The function stays set after use, so
    // later dialogs apply it again until a test clears it.
    if (m_playerEdit) m_playerEdit(player);
    return bool(m_playerEdit);
  }
  bool EditTeam(TTeam &team) override {
    if (m_teamEdit) m_teamEdit(team);
    return bool(m_teamEdit);
  }
  QString AskOpenFile(QWidget *) override { return Next(m_openFiles); }
  QString AskSaveFile(QWidget *) override {
    // Counted even when no file name is queued, so a test can tell a save that asked for a name
    // from one that did not.
    ++m_saveDialogs;
    return Next(m_saveFiles);
  }
  QMessageBox::StandardButton Confirm(QWidget *, const QString &text, QMessageBox::StandardButtons) override {
    // Recorded before the answers are looked at, so an unexpected question shows up too. With no
    // answer left the result is Cancel, the choice that keeps the window and its changes.
    m_questions << text;
    if (m_answers.empty()) return QMessageBox::Cancel;
    auto a = m_answers.front();
    m_answers.pop_front();
    return a;
  }
  void Error(QWidget *, const QString &text) override { m_errors << text; }
  void About(QWidget *) override {}
  void HelpContents(QWidget *) override {}
  void Popup(QMenu *menu, QPoint) override {
    m_menus << menu->objectName();
    m_lastMenu = menu;
    // An empty queue stands for a menu closed without a choice; its name has been recorded by
    // then.
    if (m_choices.empty()) return;
    QString choice = m_choices.front();
    m_choices.pop_front();
    // A choice can be an object name such as "miCopyHere" or a visible text such as "Cancel".
    // Submenus are not searched, so the formation items have to be triggered through their own
    // menu.
    for (QAction *a : menu->actions())
      if (a->objectName() == choice || a->text() == choice) return a->trigger();
    ADD_FAILURE() << "no item " << choice.toStdString() << " in " << menu->objectName().toStdString();
  }

  // Each queue is used from the front, one entry per dialog or menu. An entry that is not used up
  // stays and answers the next question, so a test should queue just what its command will ask.
  std::deque<QString> m_openFiles, m_saveFiles, m_choices;
  std::deque<QMessageBox::StandardButton> m_answers;
  QStringList m_questions, m_errors, m_menus;
  // Not owned here; tests read the default item from it after the popup has returned.
  QMenu *m_lastMenu = nullptr;
  int m_saveDialogs = 0;
  std::function<void(TPlayer &)> m_playerEdit;
  std::function<void(TTeam &)> m_teamEdit;

 private:
  // Gives a null string when the queue is empty, which the window takes as a cancelled file
  // dialog.
  static QString Next(std::deque<QString> &q) {
    if (q.empty()) return QString();
    QString s = q.front();
    q.pop_front();
    return s;
  }
};

class EditorWindow : public ::testing::Test {
 protected:
  EditorWindow() {
    // Must come first: Qt widgets cannot be created before the application object.
    App();
    m_dir = TempFolder("window");
    m_path = m_dir + "/league.sdb";
    TTeamList teams;
    // The teams differ in size (12, 11 and 1 players), so the number of rows tells whose players
    // are shown. The file has 12 + 3 * 72 + 24 * 52 = 1476 bytes, and the second team starts at 12
    // + 72 + 12 * 52 = 708; some tests cut the file or look into it by these numbers.
    teams.push_back(MakeTeam("Nordstadt", "NOR", 12));
    teams.push_back(MakeTeam("Suedhafen", "SUE", 11));
    teams.push_back(MakeTeam("Referees", "REF", 1));
    m_bytes = EncodeDatabase(teams);
    WriteFile(m_path, m_bytes);
    // No settings file: what one test does to the window's looks stays with it.
    m_window = std::make_unique<TfrmMain>(m_prompts, QString());
    m_window->show();
    m_window->activateWindow();
    // EXPECT rather than ASSERT, because a fatal assertion returns from the function and
    // GoogleTest does not allow that in a constructor.
    EXPECT_TRUE(QTest::qWaitForWindowExposed(m_window.get()));
    m_window->Start(m_path);
  }
  ~EditorWindow() override {
    // Many tests end with changes not saved; clearing the flag means the window is taken down with
    // nothing left to ask about.
    m_window->Editor().SetModified(false);
    m_window.reset();
  }

  QAbstractItemView *View() { return m_window->List().CurrentView(); }
  QStringList Captions() {
    QStringList c;
    // Reads what the list shows, while PlayerNames reads the document. A test that checks both
    // sees whether the view has followed the change.
    for (int r = 0; r < m_window->List().Model().rowCount(); ++r) c << m_window->List().Model().item(r, 0)->text();
    return c;
  }
  QPoint RowCentre(int row) { return View()->visualRect(m_window->List().Model().index(row, 0)).center(); }
  // Replaces the selection and makes the first row given the current one. With no rows the current
  // row stays as it was and just the selection is emptied.
  void Select(std::initializer_list<int> rows) {
    m_window->List().Selection()->clearSelection();
    for (int r : rows) m_window->List().SetSelected(r, true);
    // NoUpdate moves the current row without touching the selection; the default for a plain move
    // could drop the other rows selected above.
    if (rows.size()) m_window->List().Selection()->setCurrentIndex(m_window->List().Model().index(*rows.begin(), 0),
                                                                   QItemSelectionModel::NoUpdate);
    // Called directly so that the actions match the new selection before the test triggers one or
    // sends its shortcut.
    m_window->UpdateActions();
  }
  void Key(int key, Qt::KeyboardModifiers mods = Qt::NoModifier) {
    // Keys go to the widget with the focus, as real ones do, so a test that means the list calls
    // View()->setFocus() first. The list is the fallback when nothing has the focus.
    QWidget *target = QApplication::focusWidget() ? QApplication::focusWidget() : View();
    QTest::keyClick(target, static_cast<Qt::Key>(key), mods);
    QCoreApplication::processEvents();
  }
  QTreeWidgetItem *TreeNode(int node) {
    QTreeWidgetItem *root = m_window->Tree()->topLevelItem(0);
    // Node 0 is the document and node n is team n - 1, so ClickTree(1) shows the players of
    // Team(0).
    return node == 0 ? root : root->child(node - 1);
  }
  void ClickTree(int node, Qt::MouseButton button = Qt::LeftButton) {
    QRect r = m_window->Tree()->visualItemRect(TreeNode(node));
    // Item views get their mouse events through the viewport, and visualItemRect gives its
    // coordinates.
    QTest::mouseClick(m_window->Tree()->viewport(), button, Qt::NoModifier, r.center());
    QCoreApplication::processEvents();
  }
  // A drop of the current drag at `pos` of `target`'s viewport; whether it was taken.
  bool Drop(QWidget *viewport, QPoint pos, Qt::KeyboardModifiers mods = Qt::NoModifier) {
    // The mime data carries the format name but no rows; which rows are dragged was set by
    // PrepareDrag. An accepted drop changes nothing in the document yet: CompleteDrag carries it
    // out, so a test can queue the menu choice between the two.
    QMimeData mime;
    mime.setData("application/x-korvalen-rows", QByteArray());
    // Qt sends moves and the drop to the widget that took the enter.
    QDragEnterEvent enter(pos, Qt::CopyAction | Qt::MoveAction, &mime, Qt::LeftButton, mods);
    QApplication::sendEvent(viewport, &enter);
    // A target can refuse at the enter, the move or the drop. Stopping here keeps the later events
    // from reaching a widget that has already refused.
    if (!enter.isAccepted()) return false;
    QDragMoveEvent move(pos, Qt::CopyAction | Qt::MoveAction, &mime, Qt::LeftButton, mods);
    QApplication::sendEvent(viewport, &move);
    if (!move.isAccepted()) return false;
    QDropEvent drop(QPointF(pos), Qt::CopyAction | Qt::MoveAction, &mime, Qt::LeftButton, mods);
    QApplication::sendEvent(viewport, &drop);
    return drop.isAccepted();
  }
  std::vector<std::string> PlayerNames(int team) {
    std::vector<std::string> n;
    for (const auto &p : m_window->Editor().Teams().Team(team).m_players) n.push_back(p->m_name);
    return n;
  }

  // The window is given a reference to the prompts, so they are declared before it: members are
  // destroyed in reverse order, and the prompts must outlive the window.
  ScriptedPrompts m_prompts;
  std::unique_ptr<TfrmMain> m_window;
  std::string m_dir, m_path, m_bytes;
};

}  // namespace

// The file named on the command line opens; saving it unchanged gives the same
// bytes; a rename is saved and comes back on reopening.
TEST_F(EditorWindow, OpenRenameSaveReopen) {
  // The fixture has already opened the file, so these lines check the state after start-up.
  EXPECT_EQ(m_window->windowTitle(), "league.sdb - Team Editor");
  EXPECT_EQ(Captions(), (QStringList{"Nordstadt", "Suedhafen", "Referees"}));
  ASSERT_EQ(TreeNode(0)->childCount(), 3);
  EXPECT_EQ(TreeNode(0)->text(0), "league.sdb");
  EXPECT_EQ(TreeNode(2)->text(0), "Suedhafen");

  // Nothing has changed, so the flag is set by hand; its clearing then shows that Ctrl+S did save,
  // and the comparison shows that reading and writing lose nothing.
  m_window->Editor().SetModified(true);
  Key(Qt::Key_S, Qt::ControlModifier);
  EXPECT_FALSE(m_window->Editor().Modified());
  EXPECT_EQ(ReadFile(m_path), m_bytes);

  View()->setFocus();
  Select({1});
  Key(Qt::Key_F2);
  QLineEdit *editor = m_window->List().CaptionEditor();
  ASSERT_NE(editor, nullptr);
  editor->selectAll();
  QTest::keyClicks(editor, "Neu");  // typed keys reach the in-place editor
  EXPECT_EQ(editor->text(), "Neu");
  editor->setText("Müllerheim");
  QTest::keyClick(editor, Qt::Key_Return);
  // Runs the event loop so that the edit ended by Return has reached the list and the document
  // before they are checked.
  QTest::qWait(1);
  QCoreApplication::processEvents();
  EXPECT_EQ(Captions()[1], "Müllerheim");
  EXPECT_EQ(m_window->windowTitle(), "league.sdb * - Team Editor");
  EXPECT_EQ(TreeNode(2)->text(0), "Müllerheim");

  Key(Qt::Key_S, Qt::ControlModifier);
  std::string saved = ReadFile(m_path);
  // The second team starts at byte 708; 12 bytes of tag and sizes come before its identifier at
  // 720, and the name follows at 724. Renaming has also made a new identifier from the name. The
  // database holds one byte per character: "ü" is 0xFC and is not turned into a capital.
  EXPECT_EQ(saved.substr(12 + 72 + 12 * 52 + 12, 4), std::string("M\xFCL\0", 4));
  EXPECT_EQ(saved.substr(12 + 72 + 12 * 52 + 16, 11), std::string("M\xFCllerheim\0", 11));
  m_window->Editor().Load(m_path);
  EXPECT_EQ(Captions()[1], "Müllerheim");
  EXPECT_EQ(EncodeDatabase(m_window->Editor().Teams().List()), saved);
}

TEST_F(EditorWindow, RenameToTextTheDatabaseCannotStore) {
  View()->setFocus();
  Select({0});
  Key(Qt::Key_F2);
  QLineEdit *editor = m_window->List().CaptionEditor();
  ASSERT_NE(editor, nullptr);
  // The Greek letter has no place in the one-byte text of the database, so the name must be
  // refused as a whole rather than stored with a substitute.
  editor->setText("Ωmega");
  QTest::keyClick(editor, Qt::Key_Return);
  QTest::qWait(1);
  QCoreApplication::processEvents();
  ASSERT_EQ(m_prompts.m_errors.size(), 1);
  EXPECT_TRUE(m_prompts.m_errors[0].startsWith(
      "The requested operation could not complete because of\nthe following error:\n\nThe name"));
  // The list must go back to the old caption, and a refused name does not count as a change.
  EXPECT_EQ(Captions()[0], "Nordstadt");
  EXPECT_FALSE(m_window->Editor().Modified());
}

// Leaving a caption edit for a team's node renames the team that was edited,
// not a row of the list shown next.
TEST_F(EditorWindow, RenameFinishedByGoingElsewhere) {
  View()->setFocus();
  Select({0});
  Key(Qt::Key_F2);
  QLineEdit *editor = m_window->List().CaptionEditor();
  ASSERT_NE(editor, nullptr);
  editor->setText("Westfeld");
  ClickTree(2);
  QTest::qWait(1);
  QCoreApplication::processEvents();
  // Row 0 meant Nordstadt when the edit began, but is player P1 of Suedhafen once the click has
  // changed the list. The first check finds the rename on the team, the second shows that the
  // player kept his name.
  EXPECT_EQ(m_window->Editor().Teams().Team(0).m_name, "Westfeld");
  EXPECT_EQ(PlayerNames(1)[0], "P1");
  EXPECT_EQ(dynamic_cast<TPlayers *>(m_window->Editor().Current()), &m_window->Editor().Teams().PlayersOf(m_window->Editor().Teams().Team(1)));
}

TEST_F(EditorWindow, KeyboardOpensAndGoesUp) {
  View()->setFocus();
  Select({0});
  Key(Qt::Key_Return);
  ASSERT_NE(dynamic_cast<TPlayers *>(m_window->Editor().Current()), nullptr);
  EXPECT_EQ(m_window->List().Model().rowCount(), 12);
  // Column 3 shows the place in the line-up, which is a matter of players; the test for the
  // formation reads it again.
  EXPECT_EQ(m_window->List().Model().horizontalHeaderItem(3)->text(), "Position");
  EXPECT_EQ(m_window->Tree()->currentItem(), TreeNode(1));
  EXPECT_TRUE(m_window->Action("acEditUp")->isEnabled());
  Key(Qt::Key_Backspace);
  EXPECT_EQ(m_window->Editor().Current(), &m_window->Editor().Teams());
  EXPECT_EQ(m_window->Tree()->currentItem(), TreeNode(0));
  EXPECT_FALSE(m_window->Action("acEditUp")->isEnabled());
  // A click on a team's node shows its players.
  ClickTree(2);
  EXPECT_EQ(m_window->List().Model().rowCount(), 11);
}

TEST_F(EditorWindow, CutAndPasteWithTheKeyboard) {
  ClickTree(1);
  View()->setFocus();
  Select({1, 2});
  Key(Qt::Key_X, Qt::ControlModifier);
  // Cut players cannot go back into the team they come from; copied ones can, as a case in
  // EveryChangeUndoesAndRedoesToTheSameBytes shows.
  EXPECT_FALSE(m_window->Action("acPaste")->isEnabled());  // not into the same team
  ClickTree(2);
  View()->setFocus();
  EXPECT_TRUE(m_window->Action("acPaste")->isEnabled());
  Key(Qt::Key_V, Qt::ControlModifier);
  // Two players change teams: 12 - 2 = 10 and 11 + 2 = 13.
  EXPECT_EQ(PlayerNames(0).size(), 10u);
  EXPECT_EQ(PlayerNames(1).size(), 13u);
  // Index 11 is the first place after Suedhafen's own eleven. That team already has a P2, so the
  // newcomer is renamed: the number comes off "P2" and the first free one is put after a space.
  EXPECT_EQ(PlayerNames(1)[11], "P 2");
  EXPECT_EQ(m_window->windowTitle(), "league.sdb * - Team Editor");
}

// With the caption editor open, Ctrl+C copies the caption's text, not players.
TEST_F(EditorWindow, CaptionEditorTakesTheClipboardCommands) {
  ClickTree(1);
  View()->setFocus();
  Select({0});
  Key(Qt::Key_F2);
  QLineEdit *editor = m_window->List().CaptionEditor();
  ASSERT_NE(editor, nullptr);
  editor->selectAll();
  m_window->UpdateActions();
  EXPECT_TRUE(m_window->Action("acCopy")->isEnabled());
  m_window->Action("acCopy")->trigger();
  EXPECT_EQ(QApplication::clipboard()->text(), "P1");
  // No source list is remembered, so the text was copied without the selected player being put on
  // the clipboard as well.
  EXPECT_EQ(m_window->Editor().m_clipSource, nullptr);
  // With no text selected in the editor there is nothing to cut, even though a player is still
  // selected in the list behind it.
  editor->deselect();
  m_window->UpdateActions();
  EXPECT_FALSE(m_window->Action("acCut")->isEnabled());
  QTest::keyClick(editor, Qt::Key_Escape);
}

// Three players dragged with the right button onto another team's node: "Copy
// here" appends three renamed copies, "Move here" also takes them away.
TEST_F(EditorWindow, RightDragOntoATeamInTheTree) {
  ClickTree(1);
  QWidget *tree = m_window->Tree()->viewport();
  const QPoint target = m_window->Tree()->visualItemRect(TreeNode(2)).center();

  Select({0, 1, 2});
  m_window->PrepareDrag(Qt::RightButton);
  // Players cannot be dropped on the team they are dragged from, so the tree refuses the event.
  EXPECT_FALSE(Drop(tree, m_window->Tree()->visualItemRect(TreeNode(1)).center()));  // its own team
  ASSERT_TRUE(Drop(tree, target));
  // Queued after the drop and before CompleteDrag, which is the call that opens the menu.
  m_prompts.m_choices = {"miCopyHere"};
  m_window->CompleteDrag();
  EXPECT_EQ(m_prompts.m_menus.back(), "pmRightDrag");
  EXPECT_EQ(m_prompts.m_lastMenu->defaultAction()->text(), "Move here");
  // 11 + 3 = 14. The names P1, P2 and P3 are all taken, so the copies become "P 2", "P 3" and "P
  // 4", and the source keeps its twelve.
  EXPECT_EQ(PlayerNames(1).size(), 14u);
  EXPECT_EQ(PlayerNames(1)[11], "P 2");
  EXPECT_EQ(PlayerNames(1)[13], "P 4");
  EXPECT_EQ(PlayerNames(0).size(), 12u);

  Select({0, 1, 2});
  m_window->PrepareDrag(Qt::RightButton);
  // Ctrl makes "Copy here" the default item, but the script picks "Move here": the choice in the
  // menu decides, not the key held during the drop.
  ASSERT_TRUE(Drop(tree, target, Qt::ControlModifier));
  m_prompts.m_choices = {"miMoveHere"};
  m_window->CompleteDrag();
  EXPECT_EQ(m_prompts.m_lastMenu->defaultAction()->text(), "Copy here");
  // 14 + 3 = 17 in the target and 12 - 3 = 9 in the source; the list on screen has to shrink with
  // it.
  EXPECT_EQ(PlayerNames(1).size(), 17u);
  EXPECT_EQ(PlayerNames(0).size(), 9u);
  EXPECT_EQ(m_window->List().Model().rowCount(), 9);

  // Cancel does nothing; a left drag with Ctrl copies straight away.
  Select({0});
  m_window->PrepareDrag(Qt::RightButton);
  ASSERT_TRUE(Drop(tree, target));
  m_prompts.m_choices = {"Cancel"};
  m_window->CompleteDrag();
  EXPECT_EQ(PlayerNames(1).size(), 17u);
  Select({0});
  m_window->PrepareDrag(Qt::LeftButton);
  ASSERT_TRUE(Drop(tree, target, Qt::ControlModifier));
  m_window->CompleteDrag();
  // A left drag opens no menu, so nothing is queued; Ctrl adds one copy and the source stays at
  // nine.
  EXPECT_EQ(PlayerNames(1).size(), 18u);
  EXPECT_EQ(PlayerNames(0).size(), 9u);
  // The teams list's rows cannot be dropped on the tree.
  ClickTree(0);
  Select({0});
  m_window->PrepareDrag(Qt::LeftButton);
  EXPECT_FALSE(Drop(tree, target));
  m_window->CompleteDrag();
}

TEST_F(EditorWindow, DragInsideTheList) {
  ClickTree(1);
  Select({0, 1});
  m_window->PrepareDrag(Qt::LeftButton);
  ASSERT_TRUE(Drop(View()->viewport(), RowCentre(4)));
  m_window->CompleteDrag();
  // The target row counts in the list as it was before the move. Row 4 is P5, so P1 and P2 land in
  // front of it, which is index 2 once they have been taken out.
  EXPECT_EQ(Captions().mid(0, 5), (QStringList{"P3", "P4", "P1", "P2", "P5"}));
  // A point left of the first column counts as in it; below the rows is the end.
  Select({0});
  m_window->PrepareDrag(Qt::LeftButton);
  // Twelve rows leave room at the bottom of the viewport, so this point lies on no row and means
  // the end of the list.
  QPoint below(RowCentre(0).x(), View()->viewport()->height() - 2);
  ASSERT_TRUE(Drop(View()->viewport(), below));
  m_window->CompleteDrag();
  EXPECT_EQ(Captions().last(), "P3");
  EXPECT_EQ(m_window->List().DropRowAt(-5, RowCentre(2).y()), 2);
}

TEST_F(EditorWindow, PopupMenusAndTheFormation) {
  ClickTree(1);
  QWidget *viewport = View()->viewport();
  Select({});
  // The click is below the last row with nothing selected, so the menu for the list as a whole
  // must open, not the one for selected players.
  QTest::mouseClick(viewport, Qt::RightButton, Qt::NoModifier, QPoint(60, viewport->height() - 4));
  ASSERT_FALSE(m_prompts.m_menus.isEmpty());
  EXPECT_EQ(m_prompts.m_menus.back(), "pmPlayer");
  QMenu *formation = nullptr;
  // The submenu has to be found by walking the actions; the formation item is the one that has a
  // menu.
  for (QAction *a : m_window->PopupMenu("pmPlayer")->actions())
    if (a->menu()) formation = a->menu();
  ASSERT_NE(formation, nullptr);
  EXPECT_TRUE(formation->isEnabled());
  EXPECT_TRUE(formation->actions()[1]->isChecked());  // 4-4-2
  formation->actions()[0]->trigger();                  // 4-3-3
  // Bytes from the lowest up: 1 goalkeeper, 4 defenders, 3 midfielders, 3 forwards.
  EXPECT_EQ(m_window->Editor().Teams().Team(0).FormationValue(), 0x03030401u);
  // With 4-3-3 the forwards start at 1 + 4 + 3 = 8. In 4-4-2 that place was the last midfielder,
  // so the column shows that the list was refreshed.
  EXPECT_EQ(m_window->List().Model().item(8, 3)->text(), "Forward");
  EXPECT_TRUE(m_window->Editor().Modified());

  // A formation that is none of the eight checks no item.
  m_window->Editor().Teams().Team(0).SetFormationValue(0x02050301);  // 3-5-2
  // The formation was changed behind the window's back, so the popup is opened again to bring the
  // check marks up to date.
  QTest::mouseClick(viewport, Qt::RightButton, Qt::NoModifier, QPoint(60, viewport->height() - 4));
  for (QAction *a : formation->actions()) EXPECT_FALSE(a->isChecked()) << a->text().toStdString();

  QTest::mouseClick(viewport, Qt::RightButton, Qt::NoModifier, RowCentre(0));
  EXPECT_EQ(m_prompts.m_menus.back(), "pmPlayerSelected");
  // The referees' formation is not offered.
  ClickTree(3);
  Select({});
  // The team's identifier is "REF", and all its members are rated as referees, so places in a
  // line-up have no meaning for it.
  QTest::mouseClick(viewport, Qt::RightButton, Qt::NoModifier, QPoint(60, viewport->height() - 4));
  EXPECT_FALSE(formation->isEnabled());
  // In the tree: the context node's menu, whose Properties needs a team.
  ClickTree(2, Qt::RightButton);
  EXPECT_EQ(m_prompts.m_menus.back(), "pmTree");
  EXPECT_TRUE(m_window->Action("acTreeProperties")->isEnabled());
  // Node 0 is the document itself, which has no team properties to show.
  ClickTree(0, Qt::RightButton);
  EXPECT_FALSE(m_window->Action("acTreeProperties")->isEnabled());
}

TEST_F(EditorWindow, UnsavedChangesAreAskedFor) {
  // The document is unmodified, so no question comes and no answer is queued. Ctrl+W then adds a
  // team, which sets the star in the title.
  m_window->Action("acFileNew")->trigger();
  EXPECT_EQ(m_window->windowTitle(), "Untitled - Team Editor");
  View()->setFocus();
  Key(Qt::Key_W, Qt::ControlModifier);
  EXPECT_EQ(m_window->windowTitle(), "Untitled * - Team Editor");
  // Yes in an unnamed document opens the save dialog; cancelling it keeps the window.
  m_prompts.m_answers = {QMessageBox::Yes};
  // The answer is Yes, but no file name is queued, so the save dialog counts as cancelled. Closing
  // must stop here, or the changes would be lost after the user asked to keep them.
  EXPECT_FALSE(m_window->close());
  EXPECT_EQ(m_prompts.m_saveDialogs, 1);
  EXPECT_EQ(m_prompts.m_questions.back(),
            "The current document has been modified. Do you want to save the changes?");
  m_prompts.m_answers = {QMessageBox::Cancel};
  EXPECT_FALSE(m_window->close());
  // Yes and a file name saves and closes.
  m_prompts.m_answers = {QMessageBox::Yes};
  m_prompts.m_saveFiles = {QString::fromStdString(m_dir + "/new.sdb")};
  EXPECT_TRUE(m_window->close());
  std::string bytes = ReadFile(m_dir + "/new.sdb");
  // One file header and one team without players: 12 + 72 = 84 bytes. The name is at 12 + 12 + 4 =
  // 28, after the team's tag, sizes and identifier.
  EXPECT_EQ(bytes.size(), 12u + 72);
  EXPECT_EQ(bytes.substr(28, 7), std::string("Team 1\0", 7));
}

TEST_F(EditorWindow, RenumberAsksFirst) {
  ClickTree(1);
  m_prompts.m_answers = {QMessageBox::No};
  m_window->Action("acRenumber")->trigger();
  // Answering No must leave no trace, not even the modified flag.
  EXPECT_FALSE(m_window->Editor().Modified());
  EXPECT_EQ(m_prompts.m_questions.back(), "Are you sure you want to renumber the items?");
  // The fixture numbers its players 1, 2, 3 and so on, so renumbering would change nothing; 40
  // gives it something to put right.
  m_window->Editor().Teams().Team(0).m_players[0]->m_number = 40;
  m_prompts.m_answers = {QMessageBox::Yes};
  m_window->Action("acRenumber")->trigger();
  EXPECT_EQ(m_window->Editor().Teams().Team(0).m_players[0]->m_number, 1);
}

TEST_F(EditorWindow, FileErrorsAreShown) {
  // A save that fails leaves the document modified and the old file whole.
  m_window->Editor().Teams().New();
  m_prompts.m_saveFiles = {QString::fromStdString(m_dir + "/no/such/folder.sdb")};
  // The folder does not exist, so the write fails. The document must stay modified and keep its
  // old path, or a later save would go to a place that never worked.
  m_window->Action("acFileSaveAs")->trigger();
  ASSERT_EQ(m_prompts.m_errors.size(), 1);
  EXPECT_TRUE(m_prompts.m_errors[0].contains("folder.sdb"));
  EXPECT_TRUE(m_window->Editor().Modified());
  EXPECT_EQ(m_window->Editor().Path(), m_path);

  // A file that cannot be opened leaves the document as it was: modified, with
  // its changes still to be taken back.
  m_prompts.m_answers = {QMessageBox::No};
  m_prompts.m_openFiles = {QString::fromStdString(m_dir + "/missing.sdb")};
  // The window first asks about the unsaved team, and No lets it go on. The file is then missing,
  // so the answer must not have thrown away the changes or their undo history.
  m_window->Action("acFileOpen")->trigger();
  ASSERT_EQ(m_prompts.m_errors.size(), 2);
  EXPECT_TRUE(m_prompts.m_errors[1].contains("missing.sdb"));
  EXPECT_TRUE(m_window->Editor().Modified());
  EXPECT_EQ(m_window->windowTitle(), "league.sdb * - Team Editor");
  EXPECT_TRUE(m_window->Action("acUndo")->isEnabled());

  // A broken file replaces the document by the unnamed one.
  WriteFile(m_dir + "/bad.sdb", m_bytes.substr(0, 40));
  m_prompts.m_answers = {QMessageBox::No};
  m_prompts.m_openFiles = {QString::fromStdString(m_dir + "/bad.sdb")};
  // Forty bytes end inside the first team's header. Unlike the missing file, this one can be
  // opened and fails while it is being read, when the old document is already gone.
  m_window->Action("acFileOpen")->trigger();
  ASSERT_EQ(m_prompts.m_errors.size(), 3);
  EXPECT_TRUE(m_prompts.m_errors[2].endsWith("\n\nInvalid file format"));
  EXPECT_EQ(m_window->windowTitle(), "Untitled - Team Editor");
  EXPECT_FALSE(m_window->Action("acUndo")->isEnabled());
  EXPECT_EQ(TreeNode(0)->text(0), "Untitled");
}

// A damaged file named on the command line is reported as File Open reports
// it; a file that is not there yet is a new database saved under its name.
TEST_F(EditorWindow, StartUpWithADamagedOrAMissingFile) {
  WriteFile(m_dir + "/bad.sdb", m_bytes.substr(0, 1000));  // the first team whole, the second cut
  // The first team ends at byte 708 and the second would end at 1352, so a cut at 1000 falls among
  // the second team's players.
  m_window->Start(m_dir + "/bad.sdb");
  ASSERT_EQ(m_prompts.m_errors.size(), 1);
  EXPECT_TRUE(m_prompts.m_errors[0].endsWith("\n\nInvalid file format"));
  // The teams read so far stay visible, but the document loses its name, so a save asks where to
  // write instead of going over the damaged file.
  EXPECT_EQ(m_window->windowTitle(), "Untitled - Team Editor");
  EXPECT_EQ(Captions(), QStringList{"Nordstadt"});  // what was read before the fault

  const std::string fresh = m_dir + "/fresh.sdb";
  m_window->Start(fresh);
  EXPECT_EQ(m_prompts.m_errors.size(), 1);
  EXPECT_EQ(m_window->windowTitle(), "fresh.sdb - Team Editor");
  EXPECT_TRUE(m_window->statusBar()->currentMessage().contains("New file " + QString::fromStdString(fresh)));
  EXPECT_EQ(m_window->List().Model().rowCount(), 0);
  Key(Qt::Key_W, Qt::ControlModifier);
  Key(Qt::Key_S, Qt::ControlModifier);
  EXPECT_EQ(m_prompts.m_saveDialogs, 0) << "saved under its name";
  // One new team without players: 84 bytes, written without a save dialog because the document had
  // its name from the start.
  EXPECT_EQ(ReadFile(fresh).size(), 12u + 72u);

  // The default database missing is no error either, and has no name.
  m_window->Start(m_dir + "/none.sdb", false);
  // The second argument false says that the user did not name this file. The document is then
  // unnamed, where the same missing file given by name would have lent it its title.
  EXPECT_EQ(m_window->windowTitle(), "Untitled - Team Editor");
  EXPECT_TRUE(m_window->statusBar()->currentMessage().startsWith("No team database was found"));
  EXPECT_EQ(m_prompts.m_errors.size(), 1);
}

// A read-only database (mode 0444) in a writable folder is not replaced behind
// the user's back: the save is refused with the name and the reason.
TEST_F(EditorWindow, AReadOnlyFileIsNotReplaced) {
  ::chmod(m_path.c_str(), 0444);
  // Ctrl+W adds a team, so there is a change that must survive the refused save.
  Key(Qt::Key_W, Qt::ControlModifier);
  Key(Qt::Key_S, Qt::ControlModifier);
  ASSERT_EQ(m_prompts.m_errors.size(), 1);
  EXPECT_TRUE(m_prompts.m_errors[0].contains(QString::fromStdString(m_path))) << m_prompts.m_errors[0].toStdString();
  EXPECT_TRUE(m_prompts.m_errors[0].endsWith("The file is read-only."));
  EXPECT_EQ(ReadFile(m_path), m_bytes);
  EXPECT_TRUE(m_window->Editor().Modified());
  // Save As still works.
  m_prompts.m_saveFiles = {QString::fromStdString(m_dir + "/other.sdb")};
  m_window->Action("acFileSaveAs")->trigger();
  EXPECT_FALSE(m_window->Editor().Modified());
  // The other file has the added team, which has no players, so it is 72 bytes longer.
  EXPECT_EQ(ReadFile(m_dir + "/other.sdb").size(), m_bytes.size() + 72);
  ::chmod(m_path.c_str(), 0644);
}

// Undo takes back a deleted team and a paste; what is saved then is byte for
// byte what was there before. Redo makes the change again.
TEST_F(EditorWindow, UndoAndRedoOfADeleteAndOfAPaste) {
  EXPECT_FALSE(m_window->Action("acUndo")->isEnabled());
  View()->setFocus();
  Select({0});
  Key(Qt::Key_Delete, Qt::ControlModifier);  // the whole team in one keystroke
  ASSERT_EQ(Captions(), (QStringList{"Suedhafen", "Referees"}));
  EXPECT_EQ(m_window->Action("acUndo")->text(), "&Undo Delete");
  Key(Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(Captions(), (QStringList{"Nordstadt", "Suedhafen", "Referees"}));
  EXPECT_EQ(TreeNode(0)->childCount(), 3);
  // The undo went back to the state that was loaded, so the document counts as unmodified again.
  EXPECT_FALSE(m_window->Editor().Modified()) << "back where the file was";
  // Set by hand so that Ctrl+S writes the file; equal bytes then show that the deleted team came
  // back whole, with its players and in its old place.
  m_window->Editor().SetModified(true);
  Key(Qt::Key_S, Qt::ControlModifier);
  EXPECT_EQ(ReadFile(m_path), m_bytes);

  ClickTree(1);
  View()->setFocus();
  Select({0, 1});
  Key(Qt::Key_C, Qt::ControlModifier);
  ClickTree(2);
  View()->setFocus();
  Key(Qt::Key_V, Qt::ControlModifier);
  ASSERT_EQ(PlayerNames(1).size(), 13u);
  // Kept for later, to compare with the file saved after the redo.
  const std::string pasted = EncodeDatabase(m_window->Editor().Teams().List());
  Key(Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(PlayerNames(1).size(), 11u);
  // The undo must leave the user in the team where the paste was made, not jump back to the list
  // of teams.
  EXPECT_EQ(m_window->Editor().Current(), &m_window->Editor().Teams().PlayersOf(m_window->Editor().Teams().Team(1)));
  Key(Qt::Key_S, Qt::ControlModifier);
  EXPECT_EQ(ReadFile(m_path), m_bytes);
  // The copied players are still on the clipboard.
  EXPECT_TRUE(m_window->Action("acPaste")->isEnabled());

  Key(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
  EXPECT_EQ(PlayerNames(1).size(), 13u);
  EXPECT_TRUE(m_window->Editor().Modified());
  Key(Qt::Key_S, Qt::ControlModifier);
  EXPECT_EQ(ReadFile(m_path), pasted);
  // The delete was undone before the paste, so it could still be redone; a new change drops what
  // could be redone and takes its place.
  EXPECT_EQ(m_window->Undo().count(), 1) << "the paste took the place of the undone delete";
  m_window->Action("acFileNew")->trigger();
  // The steps refer to teams of the old document, so a new one must start with an empty history.
  EXPECT_EQ(m_window->Undo().count(), 0);
}

// Every command that changes the database is one step of the undo history:
// undo gives back the bytes from before it, redo those after it, and what is
// saved after the redo is exactly that.
TEST_F(EditorWindow, EveryChangeUndoesAndRedoesToTheSameBytes) {
  auto trigger = [this](const char *action) { m_window->Action(action)->trigger(); };
  // Shows a team's players and puts the focus in their list, as the player commands act on the
  // list being shown.
  auto players = [this](int node) {
    ClickTree(node);
    View()->setFocus();
  };
  auto drag = [this](std::initializer_list<int> rows, QWidget *viewport, QPoint at, Qt::KeyboardModifiers mods) {
    Select(rows);
    m_window->PrepareDrag(Qt::LeftButton);
    // In a lambda a failed ASSERT leaves the lambda alone; the case goes on and then fails on the
    // check that something has changed.
    ASSERT_TRUE(Drop(viewport, at, mods));
    m_window->CompleteDrag();
  };
  auto teamNode = [this](int node) { return m_window->Tree()->visualItemRect(TreeNode(node)).center(); };
  auto formation = [this](int item) {
    for (QAction *a : m_window->PopupMenu("pmPlayer")->actions())
      if (a->menu()) return a->menu()->actions()[item]->trigger();
    ADD_FAILURE() << "no formation menu";
  };
  // The set-up runs before the undo steps are counted and the bytes are taken, so that the change
  // alone is measured. Each change must come to exactly one step, however many items it touches.
  struct Case {
    const char *what;
    std::function<void()> setUp;  // may make changes of its own
    std::function<void()> change;
  };
  const Case cases[] = {
      {"new team", [] {}, [&] { trigger("acEditNew"); }},
      {"team with properties", [&] { Select({}); m_prompts.m_teamEdit = [](TTeam &t) { t.m_name = "Westfeld"; }; },
       [&] { m_window->ListDoubleClicked(true); }},
      {"clone teams", [&] { Select({0, 1}); }, [&] { trigger("acClone"); }},
      {"delete a team", [&] { Select({1}); }, [&] { trigger("acDelete"); }},
      {"rename a team", [] {}, [&] { m_window->Editor().Current()->ItemRenamed(0, "Westfeld"); }},
      {"team properties",
       [&] {
         // Identifier, kits and formation change in one dialog, and together they must be undone
         // in one step.
         Select({0});
         m_prompts.m_teamEdit = [](TTeam &t) {
           t.m_id = "SUE";  // taken: made unique
           t.m_kits[0] = 5;
           t.SetFormationValue(0x01030601);
         };
       },
       [&] { trigger("acProperties"); }},
      {"team properties from the tree",
       [&] {
         ClickTree(2, Qt::RightButton);
         m_prompts.m_teamEdit = [](TTeam &t) { t.m_name = "Hafenstadt"; };
       },
       [&] { trigger("acTreeProperties"); }},
      {"sort the teams", [] {}, [&] { trigger("acSort"); }},
      {"move teams in the list", [] {},
       [&] { drag({0}, View()->viewport(), RowCentre(2), Qt::NoModifier); }},
      {"copy teams in the list", [] {},
       [&] { drag({0, 1}, View()->viewport(), RowCentre(1), Qt::ControlModifier); }},
      {"new player", [&] { players(1); }, [&] { trigger("acEditNew"); }},
      {"player with properties",
       [&] {
         players(1);
         Select({});
         m_prompts.m_playerEdit = [](TPlayer &p) { p.m_number = 3; };  // taken: the next free one
       },
       [&] { m_window->ListDoubleClicked(true); }},
      {"clone players", [&] { players(1); Select({0, 3}); }, [&] { trigger("acClone"); }},
      {"cut and paste",
       [&] {
         // The paste changes two teams, since it takes the players out of one and adds them to the
         // other, yet one undo must put both right.
         players(1);
         Select({1, 2});
         trigger("acCut");
         players(2);
       },
       [&] { trigger("acPaste"); }},
      {"copy and paste into the same team",
       [&] {
         players(1);
         Select({4});
         trigger("acCopy");
       },
       [&] { trigger("acPaste"); }},
      {"delete players", [&] { players(1); Select({0, 5}); }, [&] { trigger("acDelete"); }},
      {"rename a player", [&] { players(1); },
       [&] { m_window->Editor().Current()->ItemRenamed(3, "Neuer"); }},
      {"player properties",
       [&] {
         players(1);
         Select({2});
         m_prompts.m_playerEdit = [](TPlayer &p) {
           p.m_number = 0;
           p.m_abilities[kShooting] = 99;
         };
       },
       [&] { trigger("acProperties"); }},
      {"sort the players",
       [&] {
         // The players start out in order, so a sort would change nothing and the case would fail;
         // P1 is moved down first.
         players(1);
         drag({0}, View()->viewport(), RowCentre(6), Qt::NoModifier);
       },
       [&] { trigger("acSort"); }},
      {"renumber",
       [&] {
         // The numbers start out as 1 to 12, so one is set to 40 to give the command work. This is
         // a change of its own, so the undo must come back to a document that is already modified.
         players(1);
         Select({0});
         m_prompts.m_playerEdit = [](TPlayer &p) { p.m_number = 40; };
         trigger("acProperties");
         // Queued last, for the question that the renumber command asks.
         m_prompts.m_answers = {QMessageBox::Yes};
       },
       [&] { trigger("acRenumber"); }},
      {"move players in the list", [&] { players(1); },
       [&] { drag({0, 1}, View()->viewport(), RowCentre(5), Qt::NoModifier); }},
      {"copy players in the list", [&] { players(1); },
       [&] { drag({2}, View()->viewport(), RowCentre(0), Qt::ControlModifier); }},
      {"move players onto a team", [&] { players(1); },
       [&] { drag({0, 2}, m_window->Tree()->viewport(), teamNode(2), Qt::NoModifier); }},
      {"copy players onto a team", [&] { players(1); },
       [&] { drag({3}, m_window->Tree()->viewport(), teamNode(2), Qt::ControlModifier); }},
      {"formation", [&] { players(1); }, [&] { formation(0); }},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    // The case before has saved its result into this file, so the original bytes are put back for
    // each case.
    WriteFile(m_path, m_bytes);
    // A change set by an earlier case would otherwise be applied by later dialogs, and cases that
    // set none would no longer get Cancel.
    m_prompts.m_playerEdit = nullptr;
    m_prompts.m_teamEdit = nullptr;
    m_window->Start(m_path);
    View()->setFocus();
    c.setUp();
    // Taken after the set-up, which may have added steps and set the modified flag; the undo must
    // give back this state, not the one just after loading.
    const int steps = m_window->Undo().count();
    const bool modified = m_window->Editor().Modified();
    const std::string before = EncodeDatabase(m_window->Editor().Teams().List());
    c.change();
    const std::string after = EncodeDatabase(m_window->Editor().Teams().List());
    // Without a difference the undo and redo checks below would pass even if neither did anything.
    ASSERT_NE(after, before) << "the change changed nothing";
    EXPECT_EQ(m_window->Undo().count(), steps + 1);
    EXPECT_TRUE(m_window->Editor().Modified());

    trigger("acUndo");
    EXPECT_EQ(EncodeDatabase(m_window->Editor().Teams().List()), before);
    EXPECT_EQ(m_window->Editor().Modified(), modified);
    // The tree has one node for each team, so undoing a new or deleted team must add or remove a
    // node too.
    EXPECT_EQ(TreeNode(0)->childCount(), m_window->Editor().Teams().Count());
    trigger("acRedo");
    EXPECT_EQ(EncodeDatabase(m_window->Editor().Teams().List()), after);
    EXPECT_TRUE(m_window->Editor().Modified());
    trigger("acFileSave");
    // Undo and redo work on the document in memory; the file shows that a save after them writes
    // the same state.
    EXPECT_EQ(ReadFile(m_path), after);
    EXPECT_TRUE(m_prompts.m_errors.isEmpty()) << m_prompts.m_errors.value(0).toStdString();
  }
}

// The columns are as wide as what they show, the tree never cuts a name off,
// and the window keeps its size, view style and column widths between runs.
TEST_F(EditorWindow, ColumnsFitAndTheLooksAreKept) {
  // Its 31 characters are the most the 32-byte name field holds beside the final zero, so this is
  // the widest kind of caption to expect.
  m_window->Editor().Teams().Team(0).m_name = "Sportfreunde Nordstadt Altmarkt";
  // The name was written straight into the document, so the list does not know of it until it is
  // refreshed.
  m_window->Action("acRefresh")->trigger();
  auto *details = static_cast<QTreeView *>(View());
  // Measured with the view's own font, as the width in pixels differs between systems.
  const int needed = details->fontMetrics().horizontalAdvance("Sportfreunde Nordstadt Altmarkt");
  EXPECT_GT(details->columnWidth(0), needed);
  EXPECT_EQ(details->columnWidth(1), 60) << "no narrower than the document's width";

  const QString settings = QString::fromStdString(m_dir + "/settings/KADERED.ini");
  {
    // The block matters: the first window has to be gone, with its looks written to the settings
    // file, before the second reads them.
    TfrmMain first(m_prompts, settings);
    first.Start(m_path);
    first.resize(900, 600);
    first.Action("acViewList")->trigger();
    first.Action("acViewDetails")->trigger();
    static_cast<QTreeView *>(first.List().CurrentView())->setColumnWidth(2, 140);
    // The width was set in the details view, but the window ends in the list style. Both must be
    // kept: the style last used and the width of a column no longer on screen.
    first.Action("acViewList")->trigger();
  }
  TfrmMain second(m_prompts, settings);
  second.Start(m_path);
  EXPECT_EQ(second.size(), QSize(900, 600));
  EXPECT_EQ(second.List().Style(), TListViewAdapter::TStyle::kList);
  second.Action("acViewDetails")->trigger();
  EXPECT_EQ(static_cast<QTreeView *>(second.List().CurrentView())->columnWidth(2), 140);
}

TEST_F(EditorWindow, ViewStyles) {
  m_window->Action("acViewLargeIcons")->trigger();
  EXPECT_EQ(m_window->List().Style(), TListViewAdapter::TStyle::kLargeIcons);
  auto *button = m_window->findChild<QToolButton *>("tbView");
  ASSERT_NE(button, nullptr);
  // The button steps through the styles in a circle: large icons are followed by small ones, and
  // three more clicks come back to the start, so there are four styles.
  button->click();
  EXPECT_EQ(m_window->List().Style(), TListViewAdapter::TStyle::kSmallIcons);
  EXPECT_TRUE(m_window->Action("acViewSmallIcons")->isChecked());
  button->click();
  button->click();
  button->click();
  EXPECT_EQ(m_window->List().Style(), TListViewAdapter::TStyle::kLargeIcons);
  // In an icon style a drop beside the icons lands on the nearest one.
  ClickTree(1);
  EXPECT_GE(m_window->List().DropRowAt(View()->viewport()->width() - 2, 2), 0);
}

// Without a file named, the user's own copy of the database comes first, then
// SOCCER.SDB in the data folder in any case. Saving a shared database that
// cannot be written makes the user's copy.
TEST(EditorStartUp, TheUsersCopyFirstAndWrittenWhenTheSharedOneCannotBe) {
  // This test has no fixture, so it has to create the application itself before any window.
  App();
  const std::string data = TempFolder("default-data");
  const std::string home = TempFolder("default-home");
  const QByteArray saved = qgetenv("XDG_DATA_HOME");
  const QByteArray savedData = qgetenv("KORVALEN_DATA");
  // The two variables lead the search into empty scratch folders, so a database the user really
  // has is neither found nor changed. The old values are put back at the end for the tests that
  // follow.
  qputenv("XDG_DATA_HOME", QByteArray::fromStdString(home));
  qputenv("KORVALEN_DATA", QByteArray::fromStdString(data));
  // Neither folder holds a database yet, and the answer is still a path: the upper-case name in
  // the data folder.
  EXPECT_EQ(DefaultDatabasePath(), data + "/SOCCER.SDB");
  TTeamList teams;
  teams.push_back(MakeTeam("Nordstadt", "NOR", 11));
  const std::string bytes = EncodeDatabase(teams);
  WriteFile(data + "/soccer.sdb", bytes);
  ::chmod((data + "/soccer.sdb").c_str(), 0444);
  // The file exists in lower case now, and its real name must come back, since it could not be
  // opened under the other one where case matters.
  EXPECT_EQ(DefaultDatabasePath(), data + "/soccer.sdb");

  ScriptedPrompts prompts;
  {
    TfrmMain window(prompts, QString());
    // Opened with false, as the default database. A read-only file named by the user refuses the
    // save, as in AReadOnlyFileIsNotReplaced; here the save goes to the user's own folder without
    // an error.
    window.Start(DefaultDatabasePath(), false);
    window.Editor().Teams().New();
    window.Action("acFileSave")->trigger();
    EXPECT_TRUE(prompts.m_errors.isEmpty()) << prompts.m_errors.value(0).toStdString();
    // The document now belongs to the copy, so later saves go there as well.
    EXPECT_EQ(window.Editor().Path(), home + "/korvalen/SOCCER.SDB");
    EXPECT_TRUE(window.statusBar()->currentMessage().contains("your own copy")) << window.statusBar()->currentMessage().toStdString();
    EXPECT_FALSE(window.Editor().Modified());
  }
  EXPECT_EQ(ReadFile(data + "/soccer.sdb"), bytes);
  // The copy holds the shared database and the team just added, which has no players and takes 72
  // bytes.
  EXPECT_EQ(ReadFile(home + "/korvalen/SOCCER.SDB").size(), bytes.size() + 72);
  // From now on the user's copy is found first, although the shared file is still there.
  EXPECT_EQ(DefaultDatabasePath(), home + "/korvalen/SOCCER.SDB");

  ::chmod((data + "/soccer.sdb").c_str(), 0644);
  qputenv("XDG_DATA_HOME", saved);
  qputenv("KORVALEN_DATA", savedData);
}

// ---------------------------------------------------------------------------
// The property dialogs

namespace {
// Closes the message box a dialog puts up, once it is shown.
void CloseNextMessageBox() {
  // Has to be called before the click that raises the box. The box runs its own event loop and
  // blocks the click until it closes, and the timer fires inside that loop.
  QTimer::singleShot(0, [] {
    if (QWidget *w = QApplication::activeModalWidget()) w->close();
  });
}
}  // namespace

TEST(EditorPlayerDialog, FillsRatesAndStores) {
  App();
  TPlayer player(7);
  player.m_name = "M\xFCller";
  player.m_function = kForward;
  TfPlProps dialog(player, false, nullptr);
  EXPECT_EQ(dialog.eName->text(), "Müller");
  EXPECT_EQ(dialog.eNumber->text(), "7");
  EXPECT_EQ(dialog.eRating->text(), QString::number(player.Rating(kForward)));
  // The rating follows the slider at once, while the player keeps his old values; they are written
  // when OK is pressed. This is why a changed copy gives the expected number.
  dialog.tbAbilities[kSpeed]->setValue(90);
  TPlayer changed = player;
  changed.m_abilities[kSpeed] = 90;
  EXPECT_EQ(dialog.eRating->text(), QString::number(changed.Rating(kForward)));
  dialog.cbFunction->setCurrentIndex(kGoalkeeper);
  changed.m_function = kGoalkeeper;
  EXPECT_EQ(dialog.eRating->text(), QString::number(changed.Rating(kGoalkeeper)));
  // The list rates by position: the dialog says which rating it shows.
  EXPECT_EQ(dialog.lRatingRole->text(), "as Goalkeeper");
  // Takes the values back from the player, who has not been touched yet: 50 is the speed he was
  // created with.
  dialog.bRevert->click();
  EXPECT_EQ(dialog.tbAbilities[kSpeed]->value(), 50);
  EXPECT_EQ(dialog.cbFunction->currentIndex(), kForward);

  struct Case {
    const char *number;
    int stored;
  } cases[] = {{" 12 ", 12}, {"abc", 7}, {"300", 7}, {"-1", 7}, {"0", 0}};
  for (const auto &c : cases) {
    TPlayer p(7);
    TfPlProps d(p, false, nullptr);
    d.eNumber->setText(c.number);
    d.cbHair->setCurrentIndex(5);
    d.tbAbilities[kDefence]->setValue(99);
    // A number that cannot be used does not stop the dialog: it still closes with OK, and the hair
    // and the ability are stored.
    d.bOk->click();
    EXPECT_EQ(d.result(), QDialog::Accepted);
    EXPECT_EQ(p.m_number, c.stored) << c.number;
    EXPECT_EQ(p.m_hair, 5);
    EXPECT_EQ(p.m_abilities[kDefence], 99);
  }
}

TEST(EditorPlayerDialog, RefereeAndRefusedNames) {
  App();
  TPlayer referee(1);
  referee.m_function = kMidfield;
  TfPlProps dialog(referee, true, nullptr);
  EXPECT_EQ(dialog.cbFunction->currentText(), "Referee");
  // A referee has no choice of function. The box shows a fixed text, and the stored function must
  // stay as it was, which the last check confirms.
  EXPECT_FALSE(dialog.cbFunction->isEnabled());
  EXPECT_EQ(dialog.eRating->text(), QString::number(referee.Rating(kReferee)));
  dialog.eName->setText("Ωmega");
  // Set up first, as the refused name brings up a message box that would otherwise wait for the
  // user for ever.
  CloseNextMessageBox();
  dialog.bOk->click();
  EXPECT_NE(dialog.result(), QDialog::Accepted);
  EXPECT_EQ(referee.m_name, "Unnamed");
  dialog.eName->setText("");
  dialog.bOk->click();
  EXPECT_EQ(referee.m_name, "Unnamed");  // an empty name is not taken
  EXPECT_EQ(referee.m_function, kMidfield);
}

TEST(EditorTeamDialog, KitsFormationAndNames) {
  App();
  TTeam team;
  team.m_name = "Nordstadt";
  team.m_id = "NOR";
  team.m_kits = {1, 2, 3, 0, 4, 5, 6, 0, 7, 0, 1, 0, 2, 3, 4, 0};
  team.m_formation = {1, 3, 5, 2};  // none of the eight
  TfTmProps dialog(team, nullptr);
  EXPECT_EQ(dialog.cbFormation->currentIndex(), 0);
  EXPECT_EQ(dialog.cbKits[0]->currentText(), "Red");      // home shirt
  // The boxes skip the unused fourth byte of each group of four, so box i stands for byte i + i /
  // 3: box 5 is byte 6, box 6 is byte 8 and box 11 is byte 14.
  EXPECT_EQ(dialog.cbKits[5]->currentText(), "Yellow");   // home keeper's socks
  EXPECT_EQ(dialog.cbKits[6]->currentText(), "White");    // away shirt
  dialog.cbKits[11]->setCurrentIndex(7);                  // away keeper's socks
  dialog.cbFormation->setCurrentIndex(5);                 // 6-1-3
  dialog.eName->setText("Westfeld");
  dialog.eId->setText("");
  dialog.bOk->click();
  EXPECT_EQ(team.m_name, "Westfeld");
  // An empty identifier keeps the old one. It is not made anew from the changed name, as it is
  // after a rename in the list.
  EXPECT_EQ(team.m_id, "NOR");
  // The dialog's item 5 is 6-1-3, stored with the goalkeeper in the lowest byte: 1, 6, 1, 3.
  EXPECT_EQ(team.FormationValue(), 0x03010601u);
  // Byte 14 alone has changed, from 4 to 7; the values the user left alone are written back as
  // they were.
  EXPECT_EQ(team.m_kits, (std::array<std::uint8_t, 16>{1, 2, 3, 0, 4, 5, 6, 0, 7, 0, 1, 0, 2, 3, 7, 0}));
}
