/*
 * Runs the editor's main window, which joins the database tree, the list adapter, the document
 * editor and the undo stack. Menus, keys and tool buttons trigger named actions that go through
 * Run, which turns exceptions into an error box, and then UpdateActions sets what is enabled. A
 * change reported by the editor is pushed as an undo step holding the states before and after, and
 * the stack's clean state drives the modified flag. A drag lives in m_drag from ListStartDrag to
 * CompleteDrag; with the right button the drop is only noted and carried out from a menu
 * afterwards. Tree nodes are numbered 0 for the database and 1 upwards for its teams.
 */
#include "editor/app/MainWindow.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QDir>
#include <QDrag>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QSplitter>
#include <QStatusBar>
#include <QTextBrowser>
#include <QScrollBar>
#include <QSettings>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QUndoStack>
#include <QVBoxLayout>
#include <filesystem>

#include "editor/app/Dialogs.h"
#include "editor/app/Icons.h"
#include "editor/doc/Cp1252.h"
#include "editor/doc/SdbFile.h"
#include "platform/base/DataPaths.h"
#include "platform/base/FileIo.h"
#include "platform/base/UserFolders.h"

namespace {

// The format carries no data: it only tells the views that rows are being dragged, while the rows
// themselves stay in m_drag. ListView.cpp tests for the same string, so the two must be changed
// together.
constexpr char kRowsMime[] = "application/x-korvalen-rows";
constexpr char kFileFilter[] = "Soccer Database (*.sdb);;All Files (*)";

// One row of the action table in BuildActions(). The name is the key under which Action() finds
// the action later, and the help number is kept as the action's data.
struct TActionDef {
  const char *m_name;
  const char *m_caption;
  QKeySequence m_shortcut;
  int m_help;
  const char *m_hint;
  int m_image;  // tool-bar image, -1 for none
};

// Splits a "short|long" hint: the short part is the tool tip, the long one goes to
// the status bar.
void SetHint(QAction *action, const QString &hint) {
  // "Up|Goes up one level." has its bar at 2, so the tool tip is "Up" and the status text starts
  // at 3. Without a bar both get the whole hint.
  int bar = hint.indexOf('|');
  action->setToolTip(bar < 0 ? hint : hint.left(bar));
  action->setStatusTip(bar < 0 ? hint : hint.mid(bar + 1));
}

// Null for the list of teams and also for a null pointer, so callers can pass Current() without a
// test of their own.
TPlayers *AsPlayers(TListDocument *doc) { return dynamic_cast<TPlayers *>(doc); }

// One change of the database in the undo history: going back and forth sets
// the whole database (and clipboard) as it was before and after.
class TUndoStep : public QUndoCommand {
 public:
  // The text is read from `change` before the move, because a base class is initialised ahead of
  // the members.
  TUndoStep(TfrmMain &main, TChange change)
      : QUndoCommand(QString::fromStdString(change.m_what)), m_main(main), m_change(std::move(change)) {}
  void undo() override { m_main.RestoreState(m_change.m_before, m_change.m_where); }
  void redo() override {
    // Pushed once the change is made: the first redo has nothing to do.
    if (m_done) m_main.RestoreState(m_change.m_after, m_change.m_where);
    // QUndoStack::push() calls redo() at once; from here on a redo is a real one.
    m_done = true;
  }

 private:
  TfrmMain &m_main;
  TChange m_change;
  bool m_done = false;
};

QString Text(const std::string &s) { return QString::fromStdString(s); }

// Reads the comma list written by WriteWidths(). An entry that is no number or is outside 16 to
// 2000 becomes 0, which keeps the places of the others and makes the list fall back on the
// document's width: "80,abc,3000,120" gives 80, 0, 0, 120.
std::vector<int> ReadWidths(const QString &text) {
  std::vector<int> widths;
  for (const QString &part : text.split(',', Qt::SkipEmptyParts)) {
    bool ok = false;
    const int w = part.trimmed().toInt(&ok);
    // A width from the file is taken only when it is one a user could give.
    widths.push_back(ok && w >= 16 && w <= 2000 ? w : 0);
    // At most 16 entries are taken, however long the line in the settings file is.
    if (widths.size() >= 16) break;
  }
  return widths;
}

// A width of 0 is written as it is and comes back as 0 from ReadWidths(), so a column without a
// user width stays that way between runs.
QString WriteWidths(const std::vector<int> &widths) {
  QStringList parts;
  for (int w : widths) parts << QString::number(w);
  return parts.join(',');
}

}  // namespace

// The database found by the search wins; the shared path is only the fallback, and Start() copes
// with a path at which nothing exists.
std::string DefaultDatabasePath() {
  return platform::FindTeamDatabase().value_or(platform::SharedDatabasePath());
}

// Empty when there is no configuration folder. TfrmMain takes an empty name to mean that settings
// are neither read nor written.
QString EditorSettingsFile() {
  const std::string folder = platform::UserConfigFolder();
  return folder.empty() ? QString() : QFile::decodeName(QByteArray::fromStdString(folder + "/KADERED.ini"));
}

// ---------------------------------------------------------------------------
// TQtPrompts

bool TQtPrompts::EditPlayer(TPlayer &player, bool referee) {
  // The dialog works on the reference it is given; the result tells the caller whether the user
  // accepted.
  TfPlProps dialog(player, referee, m_parent);
  return dialog.exec() == QDialog::Accepted;
}

bool TQtPrompts::EditTeam(TTeam &team) {
  TfTmProps dialog(team, m_parent);
  return dialog.exec() == QDialog::Accepted;
}

// Returns an empty string when the user cancels, which FileOpen() takes as nothing to do.
// AskSaveFile() follows the same rule.
QString TQtPrompts::AskOpenFile(QWidget *parent) {
  QFileDialog dialog(parent, "Open", QString(), kFileFilter);
  dialog.setObjectName("todOpenDialog");
  dialog.setAcceptMode(QFileDialog::AcceptOpen);
  dialog.setFileMode(QFileDialog::ExistingFile);
  dialog.setDefaultSuffix("sdb");
  return dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty() ? dialog.selectedFiles().first()
                                                                                  : QString();
}

QString TQtPrompts::AskSaveFile(QWidget *parent) {
  QFileDialog dialog(parent, "Save As", QString(), kFileFilter);
  dialog.setObjectName("tsdSaveDialog");
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setDefaultSuffix("sdb");
  return dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty() ? dialog.selectedFiles().first()
                                                                                  : QString();
}

QMessageBox::StandardButton TQtPrompts::Confirm(QWidget *parent, const QString &text,
                                                QMessageBox::StandardButtons buttons) {
  QMessageBox box(QMessageBox::Question, "Confirm", text, buttons, parent);
  return static_cast<QMessageBox::StandardButton>(box.exec());
}

void TQtPrompts::Error(QWidget *parent, const QString &text) {
  QMessageBox box(QMessageBox::Critical, "Error", text, QMessageBox::Ok, parent);
  box.exec();
}

void TQtPrompts::About(QWidget *parent) {
  TAboutBox box(parent);
  box.exec();
}

void TQtPrompts::HelpContents(QWidget *parent) {
  // The help file's contents page, as a small window of our own.
  QDialog dialog(parent, Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
  dialog.setWindowTitle("Team Editor Help");
  auto *layout = new QVBoxLayout(&dialog);
  auto *text = new QTextBrowser(&dialog);
  text->setHtml(
      "<h3>Team Editor</h3>"
      "<p>The left side shows the database and its teams; the right side lists the teams of the database or the "
      "players of the team chosen in the tree.</p>"
      "<ul>"
      "<li><b>Open</b> (Enter or double click) shows a team's players or a player's properties; <b>Up</b> "
      "(Backspace) goes back to the teams.</li>"
      "<li><b>New</b> (Ctrl+W) adds a team or a player; <b>Clone</b> (Ctrl+L) duplicates the selected ones; "
      "<b>Rename</b> (F2) edits a name in place.</li>"
      "<li><b>Cut</b>, <b>Copy</b> and <b>Paste</b> (Ctrl+X, Ctrl+C, Ctrl+V) move and copy players between "
      "teams.</li>"
      "<li>Drag rows to reorder them, onto a team in the tree to move them there, with Ctrl held to copy, or with "
      "the right mouse button to choose.</li>"
      "<li><b>Undo</b> and <b>Redo</b> (Ctrl+Z, Ctrl+Shift+Z) take back any change and make it again.</li>"
      "<li><b>Properties</b> (Alt+Enter) edits a team's name, identifier, formation and kits or a player's "
      "abilities. The first eleven players of a team are its line-up in the order of the list.</li>"
      "</ul>");
  layout->addWidget(text);
  dialog.resize(460, 360);
  dialog.exec();
}

// Blocks until the menu closes, and the handler of a chosen action has run by then. CompleteDrag()
// needs this, as it drops the drag object right after the call.
void TQtPrompts::Popup(QMenu *menu, QPoint global) { menu->exec(global); }

// ---------------------------------------------------------------------------
// Drop targets

void TListDropTarget::DropCopy() {
  // m_source is the drag object noted by SetDrop(). It belongs to the main window's m_drag, so a
  // drop target may be used only until CompleteDrag() resets that.
  if (m_source) m_main.DropItemsHere(*m_source, m_x, m_y, true);
}
void TListDropTarget::DropMove() {
  if (m_source) m_main.DropItemsHere(*m_source, m_x, m_y, false);
}
void TTreeDropTarget::DropCopy() {
  if (m_source) m_main.DropOnTeam(*m_source, m_node, true);
}
void TTreeDropTarget::DropMove() {
  if (m_source) m_main.DropOnTeam(*m_source, m_node, false);
}

// ---------------------------------------------------------------------------
// TDbTree

TDbTree::TDbTree(TfrmMain &main, QWidget *parent) : QTreeWidget(parent), m_main(main) {
  setObjectName("tvTree");
  setHeaderHidden(true);
  setRootIsDecorated(false);
  setItemsExpandable(false);
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  setMouseTracking(true);  // hot tracking
  setAcceptDrops(true);
  viewport()->setAcceptDrops(true);
  setDropIndicatorShown(false);
  // Keeps Qt from turning a right press into a context menu event; the popup comes from
  // TreeReleased() instead.
  setContextMenuPolicy(Qt::PreventContextMenu);
  setIndentation(12);
}

void TDbTree::mousePressEvent(QMouseEvent *event) {
  // Must come before the base class, which may change the current item during the press. The
  // window's handler for that change tests the flag set here, so that a right press does not
  // switch the list.
  m_main.TreePressed(event->button());
  QTreeWidget::mousePressEvent(event);
}

void TDbTree::mouseReleaseEvent(QMouseEvent *event) {
  // The base class goes first: signals it sends on release still find the right-press flag set,
  // and TreeReleased() then clears it.
  QTreeWidget::mouseReleaseEvent(event);
  m_main.TreeReleased(event->button(), event->position().toPoint(), event->globalPosition().toPoint());
}

void TDbTree::dragEnterEvent(QDragEnterEvent *event) {
  if (!event->mimeData()->hasFormat(kRowsMime)) return event->ignore();
  m_main.TreeDragEnter(event);
}

void TDbTree::dragMoveEvent(QDragMoveEvent *event) {
  if (!event->mimeData()->hasFormat(kRowsMime)) return event->ignore();
  m_main.TreeDragMove(event);
}

void TDbTree::dropEvent(QDropEvent *event) {
  if (!event->mimeData()->hasFormat(kRowsMime)) return event->ignore();
  m_main.TreeDrop(event);
}

void TDbTree::keyPressEvent(QKeyEvent *event) {
  // The Menu key and Shift+F10 act as a right click on the middle of the current item. Without a
  // current item the key is swallowed.
  if (event->key() == Qt::Key_Menu || (event->key() == Qt::Key_F10 && event->modifiers() == Qt::ShiftModifier)) {
    QTreeWidgetItem *item = currentItem();
    if (!item) return;
    QRect rect = visualItemRect(item);
    m_main.TreeReleased(Qt::RightButton, rect.center(), viewport()->mapToGlobal(rect.center()));
    return;
  }
  QTreeWidget::keyPressEvent(event);
}

// ---------------------------------------------------------------------------
// TfrmMain

TfrmMain::TfrmMain(TPrompts &prompts, const QString &settingsFile)
    : m_prompts(prompts),
      m_settingsFile(settingsFile),
      m_list(std::make_unique<TListViewAdapter>(*this, nullptr)),
      m_editor(*m_list, prompts),
      m_listDropTarget(*this),
      m_treeDropTarget(*this) {
  setObjectName("frmMain");
  setWindowTitle("Team Editor");
  resize(696, 480);

  m_splitter = new QSplitter(Qt::Horizontal, this);
  m_splitter->setObjectName("tsSplitter");
  m_tree = new TDbTree(*this, m_splitter);
  // Team names are never cut off: the column is as wide as the longest, and
  // the tree scrolls sideways when it is narrower.
  m_tree->header()->setStretchLastSection(false);
  m_tree->header()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
  m_tree->setTextElideMode(Qt::ElideNone);
  m_splitter->addWidget(m_tree);
  m_splitter->addWidget(m_list->Widget());
  m_splitter->setStretchFactor(0, 0);
  m_splitter->setStretchFactor(1, 1);
  m_splitter->setSizes({121, 696 - 121});
  m_splitter->setChildrenCollapsible(false);
  // The signal comes from the user dragging the handle, not from setSizes(), so the width chosen
  // in Start() does not count as the user's.
  connect(m_splitter, &QSplitter::splitterMoved, this, [this] { m_treeWidthKept = true; });
  setCentralWidget(m_splitter);

  m_status = new QLabel(this);
  statusBar()->setObjectName("sbStatus");
  statusBar()->addWidget(m_status, 1);
  // The one panel shows the long part of the hint under the pointer.
  connect(statusBar(), &QStatusBar::messageChanged, m_status, [this](const QString &text) { m_status->setText(text); });

  m_undo = new QUndoStack(this);
  // Qt accepts a limit only while the stack is empty, so this has to stay ahead of the first push.
  m_undo->setUndoLimit(200);
  BuildActions();
  BuildMenus();

  m_list->SetOnRenamed([this](int row, const QString &text) {
    TListDocument *doc = m_editor.Current();
    // The editor may close when no document is current; the edit is then dropped.
    if (!doc) return;
    try {
      doc->ItemRenamed(row, text.toStdString());
    } catch (const EditorError &e) {
      // The message comes once the caption editor has closed.
      QString what = QString::fromStdString(e.what());
      QTimer::singleShot(0, this, [this, what] { ShowError(what.toStdString()); });
    }
    UpdateActions();
  });
  connect(m_list->Selection(), &QItemSelectionModel::selectionChanged, this, [this] { UpdateActions(); });
  connect(qApp, &QApplication::focusChanged, this, [this] { UpdateActions(); });
  connect(QApplication::clipboard(), &QClipboard::dataChanged, this, [this] { UpdateActions(); });

  // Covers moves by mouse and keyboard alike. The item is turned into its node number through its
  // position on screen. Changes made by the code itself (m_syncingTree) and by a right press are
  // left out, or they would switch the list.
  connect(m_tree, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem *item) {
    if (m_syncingTree || m_rightPressInTree || !item) return;
    ShowNode(NodeAt(m_tree->visualItemRect(item).center()));
  });
  // Needed besides currentItemChanged: after a right press has made an item current, a left click
  // on it changes nothing and sends no such signal. When both signals come, ShowNode() ignores the
  // second, as the document is already shown.
  connect(m_tree, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem *item) {
    if (m_rightPressInTree || !item) return;
    ShowNode(NodeAt(m_tree->visualItemRect(item).center()));
  });

  m_editor.m_onTitle = [this] { TitleChanged(); };
  m_editor.m_onShown = [this](TListDocument &doc) { DocumentShown(doc); };
  // The editor reports a change that is already made, so the redo() called by this push does
  // nothing. The stack owns the step.
  m_editor.m_onChange = [this](const TChange &change) { m_undo->push(new TUndoStep(*this, change)); };
  // Undoing back to the state last saved or loaded is an unmodified document.
  connect(m_undo, &QUndoStack::cleanChanged, this, [this](bool clean) { m_editor.SetModified(!clean); });
  // The step's text is appended to the caption, so the menu names what would be undone or redone.
  // Two signals are connected, because both the position in the history and the text under it can
  // change.
  auto undoText = [this] {
    Action("acUndo")->setText(m_undo->undoText().isEmpty() ? "&Undo" : "&Undo " + m_undo->undoText());
    Action("acRedo")->setText(m_undo->redoText().isEmpty() ? "&Redo" : "&Redo " + m_undo->redoText());
    UpdateActions();
  };
  connect(m_undo, &QUndoStack::indexChanged, this, undoText);
  connect(m_undo, &QUndoStack::undoTextChanged, this, undoText);
  // Must stay last: it uses the splitter, the list and, through SetViewStyle(), the actions built
  // above.
  ReadSettings();
}

TfrmMain::~TfrmMain() {
  // Saved while the splitter still exists, since its state is part of the settings.
  WriteSettings();
  // Nothing may call back into the window while its parts go.
  m_dying = true;
  m_editor.m_onTitle = nullptr;
  m_editor.m_onShown = nullptr;
  m_editor.m_onChange = nullptr;
  // The stack is a child of the window and is deleted by the base class, after members such as
  // m_editor are gone. A signal sent then would run lambdas that use them.
  disconnect(m_undo, nullptr, this, nullptr);
  disconnect(qApp, nullptr, this, nullptr);
  disconnect(QApplication::clipboard(), nullptr, this, nullptr);
  // The views go before the model they show.
  delete m_splitter;
  m_splitter = nullptr;
  m_tree = nullptr;
}

// Null for an unknown name. Most callers in this file use the result without a test, so a name
// they pass has to be in the table of BuildActions().
QAction *TfrmMain::Action(const QString &name) const {
  auto it = m_actions.find(name);
  return it == m_actions.end() ? nullptr : it->second;
}

QMenu *TfrmMain::PopupMenu(const QString &name) const {
  auto it = m_menus.find(name);
  return it == m_menus.end() ? nullptr : it->second;
}

void TfrmMain::BuildActions() {
  // The last column is the image number for editor_icons::Button(). Actions of the tree popup have
  // entries of their own beside acOpen and acProperties, because they act on m_contextNode and not
  // on the list's selection.
  const TActionDef defs[] = {
      {"acFileNew", "&New", QKeySequence(Qt::CTRL | Qt::Key_N), 101, "New|Creates a new document.", 0},
      {"acFileOpen", "&Open", QKeySequence(Qt::CTRL | Qt::Key_O), 102, "Open|Opens an existing document.", 1},
      {"acFileSave", "&Save", QKeySequence(Qt::CTRL | Qt::Key_S), 103, "Save|Saves the active document.", 2},
      {"acFileSaveAs", "Save &As...", QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S), 104,
       "Save As|Saves the active document with a new name.", -1},
      {"acFileExit", "E&xit", QKeySequence(Qt::ALT | Qt::Key_F4), 105,
       "Exit|Quits the application; prompts you to save the active document first.", -1},
      {"acUndo", "&Undo", QKeySequence(Qt::CTRL | Qt::Key_Z), 0, "Undo|Takes back the last change.", -1},
      {"acRedo", "&Redo", QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), 0, "Redo|Makes the change taken back again.",
       -1},
      {"acEditUp", "&Up", QKeySequence(), 201, "Up|Goes up one level.", 3},
      {"acEditNew", "&New", QKeySequence(Qt::CTRL | Qt::Key_W), 202, "New Item|Inserts a new item in the window.", 11},
      {"acClone", "C&lone", QKeySequence(Qt::CTRL | Qt::Key_L), 203, "Clone|Duplicates the selected items.", -1},
      {"acCut", "Cu&t", QKeySequence(Qt::CTRL | Qt::Key_X), 204,
       "Cut|Removes the selected items and copies them onto the Clipboard.", 4},
      {"acCopy", "&Copy", QKeySequence(Qt::CTRL | Qt::Key_C), 205,
       "Copy|Copies the selected items to the Clipboard. To put them in the new location, use the Paste command.", 5},
      {"acPaste", "&Paste", QKeySequence(Qt::CTRL | Qt::Key_V), 206,
       "Paste|Inserts the items you have copied or cut into the selected location.", 6},
      {"acDelete", "&Delete", QKeySequence(Qt::CTRL | Qt::Key_Delete), 207, "Delete|Deletes the selected items.", 7},
      {"acRename", "Rena&me", QKeySequence(Qt::Key_F2), 208, "Rename|Renames the selected item.", -1},
      {"acSort", "&Sort", QKeySequence(), 209, "Sort|Sorts the items.", 10},
      {"acRenumber", "Renum&ber", QKeySequence(), 210, "Renumber|Renumbers the items sequentially.", 14},
      {"acProperties", "P&roperties", QKeySequence(), 211, "Properties|Displays the properties of the selected item.",
       8},
      {"acOpen", "&Open", QKeySequence(), 212, "Open|Opens the selected item in the window.", -1},
      {"acTreeOpen", "&Open", QKeySequence(), 212, "Open|Opens the selected item in the window.", -1},
      {"acTreeProperties", "P&roperties", QKeySequence(), 211,
       "Properties|Displays the properties of the selected item.", -1},
      {"acViewLargeIcons", "Lar&ge Icons", QKeySequence(Qt::CTRL | Qt::Key_1), 301,
       "Large Icons|Displays items by using large icons.", -1},
      {"acViewSmallIcons", "S&mall Icons", QKeySequence(Qt::CTRL | Qt::Key_2), 302,
       "Small Icons|Displays items by using small icons.", -1},
      {"acViewList", "&List", QKeySequence(Qt::CTRL | Qt::Key_3), 303, "List|Displays items in a list.", -1},
      {"acViewDetails", "&Details", QKeySequence(Qt::CTRL | Qt::Key_4), 304,
       "Details|Displays information about each item in the window.", -1},
      {"acRefresh", "&Refresh", QKeySequence(Qt::Key_F5), 305, "Refresh|Refreshes the contents of the window.", -1},
      {"acHelpContents", "&Contents", QKeySequence(), 401, "Help Contents|Lists Help topics.", 13},
      {"acHelpAbout", "&About Team Editor...", QKeySequence(), 402,
       "About|Displays program information, version, and copyright.", -1},
  };
  for (const auto &s : defs) {
    auto *a = new QAction(s.m_caption, this);
    a->setObjectName(s.m_name);
    if (!s.m_shortcut.isEmpty()) a->setShortcut(s.m_shortcut);
    SetHint(a, s.m_hint);
    a->setData(s.m_help);
    if (s.m_image >= 0) a->setIcon(editor_icons::Button(s.m_image));
    // The icons are meant for the tool bar; in the menus they stay hidden.
    a->setIconVisibleInMenu(false);
    addAction(a);  // shortcuts work wherever the focus is in the window
    m_actions[s.m_name] = a;
  }

  // Asked anew on each command, because the current document changes as the user moves between
  // teams and players.
  auto doc = [this] { return m_editor.Current(); };
  // Wires an action to a function run under Run(), so an error ends in a message box, and the
  // enabled states are refreshed either way.
  auto on = [this](const char *name, auto fn) {
    connect(Action(name), &QAction::triggered, this, [this, fn] {
      Run(fn);
      UpdateActions();
    });
  };
  on("acFileNew", [this] { FileNew(); });
  on("acFileOpen", [this] { FileOpen(); });
  on("acFileSave", [this] { FileSave(); });
  on("acFileSaveAs", [this] { FileSaveAs(); });
  on("acFileExit", [this] { close(); });
  // With the caption editor open they take back what was typed there.
  on("acUndo", [this] {
    if (QLineEdit *e = m_list->CaptionEditor()) return e->undo();
    m_undo->undo();
  });
  on("acRedo", [this] {
    if (QLineEdit *e = m_list->CaptionEditor()) return e->redo();
    m_undo->redo();
  });
  // Replaces the single shortcut from the table, which is why Ctrl+Shift+Z is listed again beside
  // Ctrl+Y.
  Action("acRedo")->setShortcuts({QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), QKeySequence(Qt::CTRL | Qt::Key_Y)});
  // Every document command re-checks its query: a shortcut may fire before the
  // enabled states caught up.
  on("acEditUp", [doc] { if (auto *d = doc(); d && d->CanGoUp()) d->GoUp(); });
  on("acEditNew", [doc] { if (auto *d = doc(); d && d->CanNew()) d->New(); });
  on("acClone", [doc] { if (auto *d = doc(); d && d->CanClone()) d->Clone(); });
  // While a caption is being edited the clipboard commands belong to its text, not to the selected
  // rows. Copy and Paste below do the same.
  on("acCut", [this, doc] {
    if (QLineEdit *e = m_list->CaptionEditor()) return e->cut();
    if (auto *d = doc(); d && d->CanCut()) d->Cut();
  });
  on("acCopy", [this, doc] {
    if (QLineEdit *e = m_list->CaptionEditor()) return e->copy();
    if (auto *d = doc(); d && d->CanCopy()) d->Copy();
  });
  on("acPaste", [this, doc] {
    if (QLineEdit *e = m_list->CaptionEditor()) return e->paste();
    if (auto *d = doc(); d && d->CanPaste()) d->Paste();
  });
  on("acDelete", [doc] { if (auto *d = doc(); d && d->CanDelete()) d->Delete(); });
  on("acRename", [doc] { if (auto *d = doc(); d && d->CanRename()) d->Rename(); });
  on("acSort", [doc] { if (auto *d = doc(); d && d->CanSort()) d->Sort(); });
  on("acRenumber", [this] { Renumber(); });
  on("acProperties", [doc] { if (auto *d = doc(); d && d->CanEditProperties()) d->EditProperties(); });
  on("acOpen", [doc] { if (auto *d = doc(); d && d->CanOpen()) d->Open(); });
  on("acTreeOpen", [this] { ShowNode(m_contextNode); });
  on("acTreeProperties", [this] { TreeProperties(); });
  on("acRefresh", [doc] { if (auto *d = doc()) d->Show(); });
  on("acHelpContents", [this] { m_prompts.HelpContents(this); });
  on("acHelpAbout", [this] { m_prompts.About(this); });

  m_viewGroup = new QActionGroup(this);
  const std::pair<const char *, TListViewAdapter::TStyle> views[] = {
      {"acViewLargeIcons", TListViewAdapter::TStyle::kLargeIcons},
      {"acViewSmallIcons", TListViewAdapter::TStyle::kSmallIcons},
      {"acViewList", TListViewAdapter::TStyle::kList},
      {"acViewDetails", TListViewAdapter::TStyle::kDetails},
  };
  for (const auto &[name, style] : views) {
    QAction *a = Action(name);
    a->setCheckable(true);
    m_viewGroup->addAction(a);
    // The init-capture is needed because C++17 does not let a lambda capture a structured binding
    // directly.
    connect(a, &QAction::triggered, this, [this, chosen = style] { SetViewStyle(chosen); });
  }
  // Matches the adapter's starting style. setChecked() does not send triggered, so this does not
  // set the style again.
  Action("acViewDetails")->setChecked(true);
}

void TfrmMain::BuildMenus() {
  // A name that starts with "-" makes a separator; the rest are looked up in the action table,
  // which must be built first.
  auto add = [this](QMenu *menu, std::initializer_list<const char *> names) {
    for (const char *n : names) {
      if (n[0] == '-')
        menu->addSeparator();
      else
        menu->addAction(Action(n));
    }
  };
  QMenu *file = menuBar()->addMenu("&File");
  add(file, {"acFileNew", "acFileOpen", "-", "acFileSave", "acFileSaveAs", "-", "acFileExit"});
  QMenu *edit = menuBar()->addMenu("&Edit");
  add(edit, {"acUndo", "acRedo", "-", "acEditUp", "-", "acEditNew", "acClone", "-", "acCut", "acCopy", "acPaste", "-", "acDelete", "acRename",
             "-", "acSort", "acRenumber", "-", "acProperties"});
  QMenu *view = menuBar()->addMenu("&View");
  add(view, {"acViewLargeIcons", "acViewSmallIcons", "acViewList", "acViewDetails", "-", "acRefresh"});
  QMenu *help = menuBar()->addMenu("&Help");
  add(help, {"acHelpContents", "-", "acHelpAbout"});
  // The states are brought up to date as a menu opens, for changes that sent no signal to the
  // window.
  for (QMenu *m : {file, edit, view, help}) connect(m, &QMenu::aboutToShow, this, [this] { UpdateActions(); });

  // `byDefault` is the entry shown as the default, or null for none. The menu is kept under its
  // name for PopupMenu().
  auto popup = [this, add](const char *name, std::initializer_list<const char *> names, const char *byDefault) {
    auto *menu = new QMenu(this);
    menu->setObjectName(name);
    add(menu, names);
    if (byDefault) menu->setDefaultAction(Action(byDefault));
    m_menus[name] = menu;
    return menu;
  };
  const auto views = {"acViewLargeIcons", "acViewSmallIcons", "acViewList", "acViewDetails", "-", "acRefresh"};
  popup("pmTeamSelected", {"acOpen", "-", "acClone", "-", "acDelete", "acRename", "-", "acProperties"}, "acOpen");
  QMenu *team = popup("pmTeam", views, nullptr);
  add(team, {"-", "acEditNew", "-", "acSort"});
  popup("pmPlayerSelected",
        {"acClone", "-", "acCut", "acCopy", "acPaste", "-", "acDelete", "acRename", "-", "acProperties"},
        "acProperties");
  QMenu *player = popup("pmPlayer", views, nullptr);
  add(player, {"-", "acEditNew", "acPaste", "-", "acSort", "acRenumber", "-"});
  m_formationMenu = player->addMenu("&Formation");
  m_formationGroup = new QActionGroup(this);
  for (const auto &f : kFormations) {
    QAction *a = m_formationMenu->addAction(f.m_text);
    a->setCheckable(true);
    a->setData(f.m_value);
    m_formationGroup->addAction(a);
    std::uint32_t value = f.m_value;
    // Sent only when the user picks an entry. ShowListPopup() ticks the current formation with
    // setChecked(), which does not come here and so does not change the team.
    connect(a, &QAction::triggered, this, [this, value] { FormationClick(value); });
  }
  popup("pmView", views, nullptr);
  popup("pmTree", {"acTreeOpen", "acTreeProperties"}, "acTreeOpen");
  QMenu *drag = popup("pmRightDrag", {}, nullptr);
  QAction *move = drag->addAction("Move here");
  // CompleteDrag() finds these two entries by object name to mark the default, so the names must
  // agree with the ones used there.
  move->setObjectName("miMoveHere");
  QAction *copy = drag->addAction("Copy here");
  copy->setObjectName("miCopyHere");
  drag->addSeparator();
  drag->addAction("Cancel")->setObjectName("miCancel");
  connect(move, &QAction::triggered, this, [this] {
    // The drop noted by ListDrop() or TreeDrop() is carried out while the menu is still being
    // handled; CompleteDrag() clears it afterwards.
    if (m_pendingDrop) Run([this] { m_pendingDrop->DropMove(); });
  });
  connect(copy, &QAction::triggered, this, [this] {
    if (m_pendingDrop) Run([this] { m_pendingDrop->DropCopy(); });
  });

  m_toolbar = addToolBar("tbToolbar");
  m_toolbar->setObjectName("tbToolbar");
  m_toolbar->setMovable(false);
  m_toolbar->setIconSize(QSize(16, 16));
  for (const char *n : {"acFileNew", "acFileOpen", "acFileSave", "-", "acEditUp", "-", "acEditNew", "-", "acCut",
                        "acCopy", "acPaste", "-", "acDelete", "acProperties", "acSort", "acRenumber", "-"}) {
    if (n[0] == '-')
      m_toolbar->addSeparator();
    else
      m_toolbar->addAction(Action(n));
  }
  m_viewButton = new QToolButton(m_toolbar);
  m_viewButton->setObjectName("tbView");
  m_viewButton->setIcon(editor_icons::Button(9));
  m_viewButton->setMenu(PopupMenu("pmView"));
  // The button itself steps to the next style, and its arrow opens the menu with the four styles.
  m_viewButton->setPopupMode(QToolButton::MenuButtonPopup);
  m_viewButton->setToolTip("Views");
  m_viewButton->setStatusTip("Toggles the window style.");
  m_viewButton->setAutoRaise(true);
  connect(m_viewButton, &QToolButton::clicked, this, [this] { CycleView(); });
  m_toolbar->addWidget(m_viewButton);
  m_toolbar->addSeparator();
  m_toolbar->addAction(Action("acHelpContents"));
}

// Opens the database at startup. An empty path or a missing file gives a new document with a note
// in the status bar; `named` says the path was asked for, so the new document takes it as its name
// and the first save creates it.
void TfrmMain::Start(const std::string &path, bool named) {
  m_contextNode = -1;
  m_editor.NewDocument();
  QString status;
  std::string error;
  // With an error code exists() does not throw. If the check itself fails, the branch for a
  // missing file is not taken, and Load() gets to report what is wrong.
  std::error_code ec;
  if (path.empty()) {
    status = "No team database was found: this is a new one.";
  } else if (!std::filesystem::exists(path, ec) && !ec) {
    if (named) {
      m_editor.NameDocument(path);
      status = "New file " + QFile::decodeName(QByteArray::fromStdString(path)) + ": it is created when you save.";
    } else {
      status = "No team database was found in " + Text(platform::DescribeDatabaseFolders()) + ": this is a new one.";
    }
  } else {
    try {
      m_editor.Load(path);
    } catch (const EditorError &e) {
      // As File Open: the unnamed document keeps what was read before the fault.
      error = e.what();
    }
  }
  RebuildTree();
  m_editor.Teams().Show();
  // Filling the window must not count as a change, so the flag and the history are reset after the
  // list is shown.
  m_editor.SetModified(false);
  m_undo->clear();
  UpdateActions();
  if (!m_treeWidthKept) {
    // Until the user moves the splitter, the tree is as wide as its longest
    // team name, within reason.
    m_tree->resizeColumnToContents(0);
    // The space needed is the longest name plus the frame on both sides, one indentation and a
    // vertical scroll bar.
    const int wanted = m_tree->columnWidth(0) + 2 * m_tree->frameWidth() + m_tree->indentation() +
                       m_tree->verticalScrollBar()->sizeHint().width();
    // In a window 696 wide the upper limit is 278: a wanted 100 gives 121 and 300 gives 278. The
    // inner max keeps the upper limit at 121 or more in a narrow window, as std::clamp requires.
    const int tree = std::clamp(wanted, 121, std::max(121, width() * 2 / 5));
    m_splitter->setSizes({tree, std::max(1, width() - tree)});
  }
  if (!status.isEmpty()) statusBar()->showMessage(status);
  // Shown last, because the box blocks; the window behind it is already complete.
  if (!error.empty()) ShowError(error);
}

void TfrmMain::RestoreState(const std::shared_ptr<const TSnapshot> &state, int where) {
  // Node numbers may mean other teams in the restored state, so the remembered one is dropped.
  // RebuildTree() then leaves the root current, and DocumentShown() moves the mark to the list
  // really shown.
  m_contextNode = -1;
  m_editor.Restore(state, where);
  RebuildTree();
  if (TListDocument *shown = m_editor.Current()) DocumentShown(*shown);
}

bool TfrmMain::IsSharedDatabase(const std::string &path) {
  const std::string shared = platform::SharedDatabasePath();
  if (shared.empty()) return false;
  std::error_code ec;
  // Equal text is enough even when the file does not exist, where equivalent() only reports an
  // error. For existing files equivalent() also recognises another spelling of the path or a link.
  return path == shared || std::filesystem::equivalent(path, shared, ec);
}

void TfrmMain::ReadSettings() {
  if (m_settingsFile.isEmpty()) return;
  QSettings s(m_settingsFile, QSettings::IniFormat);
  if (!restoreGeometry(s.value("window/geometry").toByteArray())) resize(696, 480);
  // Fails when nothing was stored; the flag then stays false and Start() picks the width of the
  // tree.
  m_treeWidthKept = m_splitter->restoreState(s.value("window/splitter").toByteArray());
  bool ok = false;
  // The number is the place of the style in TStyle, with 3 for details as the default. Reordering
  // that enum would change the meaning of stored settings.
  const int style = s.value("list/style", 3).toInt(&ok);
  if (ok && style >= 0 && style <= 3) SetViewStyle(static_cast<TListViewAdapter::TStyle>(style));
  m_list->SetColumnWidths(TItemKind::kTeam, ReadWidths(s.value("list/teamColumns").toString()));
  m_list->SetColumnWidths(TItemKind::kPlayer, ReadWidths(s.value("list/playerColumns").toString()));
}

void TfrmMain::WriteSettings() {
  if (m_settingsFile.isEmpty()) return;
  std::string error;
  const std::string folder = QFile::encodeName(QFileInfo(m_settingsFile).absolutePath()).toStdString();
  // Settings are a convenience: if their folder cannot be made they are skipped without a message,
  // as the window is closing.
  if (!platform::MakeFolders(folder, &error)) return;
  QSettings s(m_settingsFile, QSettings::IniFormat);
  s.setValue("window/geometry", saveGeometry());
  s.setValue("window/splitter", m_splitter->saveState());
  s.setValue("list/style", static_cast<int>(m_list->Style()));
  s.setValue("list/teamColumns", WriteWidths(m_list->ColumnWidths(TItemKind::kTeam)));
  s.setValue("list/playerColumns", WriteWidths(m_list->ColumnWidths(TItemKind::kPlayer)));
}

template <class Fn>
void TfrmMain::Run(Fn fn) {
  // Nothing thrown by a command may pass through Qt's event loop, so errors end here in a message
  // box and the caller continues after Run().
  try {
    fn();
  } catch (const EditorError &e) {
    ShowError(e.what());
  } catch (const std::exception &e) {
    ShowError(e.what());
  }
}

void TfrmMain::ShowError(const std::string &text) {
  QApplication::beep();
  m_prompts.Error(this, "The requested operation could not complete because of\nthe following error:\n\n" +
                            QString::fromStdString(text));
}

void TfrmMain::UpdateActions() {
  // Signals can still arrive while the window is being taken apart, when the parts used below may
  // be gone.
  if (m_dying) return;
  TListDocument *d = m_editor.Current();
  auto enable = [this](const char *name, bool on) { Action(name)->setEnabled(on); };
  enable("acEditUp", d && d->CanGoUp());
  enable("acEditNew", d && d->CanNew());
  enable("acClone", d && d->CanClone());
  // An open caption editor takes over undo, redo and the clipboard commands, so their states come
  // from its text and not from the document. The handlers in BuildActions() make the same
  // distinction.
  QLineEdit *editor = m_list->CaptionEditor();
  enable("acUndo", editor ? editor->isUndoAvailable() : m_undo->canUndo());
  enable("acRedo", editor ? editor->isRedoAvailable() : m_undo->canRedo());
  if (editor) {
    bool selected = editor->hasSelectedText();
    enable("acCut", selected);
    enable("acCopy", selected);
    enable("acPaste", !QApplication::clipboard()->text().isEmpty());
  } else {
    enable("acCut", d && d->CanCut());
    enable("acCopy", d && d->CanCopy());
    enable("acPaste", d && d->CanPaste());
  }
  enable("acDelete", d && d->CanDelete());
  enable("acRename", d && d->CanRename());
  enable("acSort", d && d->CanSort());
  enable("acRenumber", d && d->CanRenumber());
  enable("acProperties", d && d->CanEditProperties());
  enable("acOpen", d && d->CanOpen());
  // Node 0 is the database, which has no properties, and -1 is no node at all.
  enable("acTreeProperties", m_contextNode > 0);
  // The names stand in the order of TStyle, whose value is the index.
  const char *styles[] = {"acViewLargeIcons", "acViewSmallIcons", "acViewList", "acViewDetails"};
  Action(styles[static_cast<int>(m_list->Style())])->setChecked(true);
}

void TfrmMain::TitleChanged() {
  const QString title = QString::fromStdString(m_editor.Title());
  setWindowTitle(title);
  // The tree is rebuilt only while the list of teams is shown. RebuildTree() makes the root the
  // current item, which fits that list and would be wrong for a list of players.
  if (m_editor.Current() && m_editor.Current() == &m_editor.Teams()) {
    RebuildTree();
    DocumentShown(m_editor.Teams());
  }
  UpdateActions();
}

// Makes the tree anew from the list of teams. Teams are added in list order, which is what lets
// NodeAt() and ShowNode() turn child i into node i + 1 and back. The flag keeps clear() and
// setCurrentItem() from switching the list.
void TfrmMain::RebuildTree() {
  m_syncingTree = true;
  m_tree->clear();
  static const QIcon folder = editor_icons::Folder();
  auto *root = new QTreeWidgetItem(m_tree, {QString::fromStdString(m_editor.DocumentName())});
  root->setIcon(0, folder);
  for (const auto &t : m_editor.Teams().List()) {
    // Names are held in code page 1252 and need converting before Qt shows them.
    auto *item = new QTreeWidgetItem(root, {QString::fromStdString(Cp1252ToUtf8(t->m_name))});
    item->setIcon(0, folder);
  }
  root->setExpanded(true);
  m_tree->setCurrentItem(root);
  m_syncingTree = false;
  // A remembered node past the last team is forgotten: with 5 teams left, node 6 becomes -1.
  if (m_contextNode > m_editor.Teams().Count()) m_contextNode = -1;
}

void TfrmMain::DocumentShown(TListDocument &document) {
  // Done once the rows are in place, since the widths come from their texts.
  m_list->FitColumns();
  const bool players = AsPlayers(&document) != nullptr;
  // Image 12 shows sorting by number for players, 10 sorting by name for teams.
  Action("acSort")->setIcon(editor_icons::Button(players ? 12 : 10));
  int node = NodeOf(&document);
  QTreeWidgetItem *root = m_tree->topLevelItem(0);
  QTreeWidgetItem *item = !root ? nullptr : node == 0 ? root : root->child(node - 1);
  m_syncingTree = true;
  // Only follows the list, so the handler that would show the node again is held off by the flag.
  if (item) m_tree->setCurrentItem(item);
  m_syncingTree = false;
  UpdateActions();
}

// The inverse of ShowNode(): the team at index 2 is node 3, and the list of teams is node 0.
int TfrmMain::NodeOf(const TListDocument *document) {
  if (auto *p = dynamic_cast<const TPlayers *>(document)) return m_editor.Teams().IndexOf(p->Team()) + 1;
  return 0;
}

// Gives -1 for empty space, 0 for the root and the child's index plus one for a team, so the third
// team is node 3.
int TfrmMain::NodeAt(QPoint pos) const {
  QTreeWidgetItem *item = m_tree->itemAt(pos);
  if (!item) return -1;
  if (!item->parent()) return 0;
  return item->parent()->indexOfChild(item) + 1;
}

void TfrmMain::ShowNode(int node) {
  if (node < 0 || node > m_editor.Teams().Count()) return;
  TListDocument *doc =
      node == 0 ? static_cast<TListDocument *>(&m_editor.Teams()) : &m_editor.Teams().PlayersOf(m_editor.Teams().Team(node - 1));
  // Showing the current document again would rebuild the list for nothing, and both tree handlers
  // may call this for one click.
  if (doc != m_editor.Current()) doc->Show();
}

void TfrmMain::SetViewStyle(TListViewAdapter::TStyle style) {
  m_list->SetStyle(style);
  UpdateActions();
}

void TfrmMain::CycleView() {
  // Steps through the styles in enum order; after details, 3, comes (3 + 1) % 4 = 0, large icons.
  int next = (static_cast<int>(m_list->Style()) + 1) % 4;
  SetViewStyle(static_cast<TListViewAdapter::TStyle>(next));
}

// ---- files

bool TfrmMain::ConfirmDiscard() {
  // The result tells the caller to stop, not to go on: false means the document may be given up.
  if (!m_editor.Modified()) return false;
  QApplication::beep();
  auto answer = m_prompts.Confirm(this, "The current document has been modified. Do you want to save the changes?",
                                  QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
  if (answer == QMessageBox::Yes) {
    FileSave();
    // After Yes the flag decides. A save that failed or was cancelled leaves the document
    // modified, so the caller stops and nothing is lost.
    return m_editor.Modified();
  }
  return answer != QMessageBox::No;  // Cancel, or the box closed
}

void TfrmMain::FileNew() {
  if (ConfirmDiscard()) return;
  m_contextNode = -1;
  m_editor.NewDocument();
  RebuildTree();
  m_editor.Teams().Show();
  // Comes after Show(), so that nothing done while the new document is set up leaves it marked as
  // changed.
  m_editor.SetModified(false);
  m_undo->clear();
}

void TfrmMain::FileOpen() {
  if (ConfirmDiscard()) return;
  QString path = m_prompts.AskOpenFile(this);
  if (path.isEmpty()) return;
  // A file that cannot be opened leaves the document as it is, modified flag
  // and history too; only a document that was replaced starts a new history.
  const TTeams *before = &m_editor.Teams();
  try {
    m_editor.Load(QFile::encodeName(path).toStdString());
  } catch (...) {
    // Another TTeams object shows that the document was replaced before the load failed. The tree
    // and the history must then follow it; undo steps of the old document would bring back its
    // data.
    if (&m_editor.Teams() != before) {
      m_contextNode = -1;
      m_undo->clear();
      RebuildTree();  // the unnamed document with what was read
    }
    // Passed on to Run(), which shows the message.
    throw;
  }
  m_contextNode = -1;
  m_undo->clear();
  RebuildTree();
  DocumentShown(m_editor.Teams());
}

bool TfrmMain::FileSave() {
  // A document without a path has to ask for one first; cancelling that dialog returns false and
  // leaves the document as it is.
  if (m_editor.Path().empty()) return FileSaveAs();
  return SaveTo(m_editor.Path());
}

bool TfrmMain::FileSaveAs() {
  QString path = m_prompts.AskSaveFile(this);
  if (path.isEmpty()) return false;
  return SaveTo(QFile::encodeName(path).toStdString());
}

// `path` by value: it is often the editor's own, which the save changes.
bool TfrmMain::SaveTo(std::string path) {
  std::string target = path;
  const std::string problem = platform::FileWriteProblem(path);
  // The data folder's database is every user's; who cannot write it gets a
  // copy of his own, which the game and the editor read first.
  const std::string own = platform::UserDatabasePath();
  // The detour applies to the shared database only. For any other file that cannot be written the
  // save is still tried, and its error is shown.
  if (!problem.empty() && !own.empty() && IsSharedDatabase(path)) {
    std::string error;
    if (!platform::MakeFolders(platform::UserDataFolder(), &error)) {
      ShowError("Cannot create the folder for your own copy of the database: " + error);
      return false;
    }
    target = own;
  }
  try {
    m_editor.Save(target);
  } catch (const EditorError &e) {
    ShowError(e.what());
    return false;
  }
  // Makes the present position in the history the clean one. The stack's cleanChanged signal then
  // updates the modified flag, also when the user later undoes past this point or returns to it.
  m_undo->setClean();
  QTreeWidgetItem *root = m_tree->topLevelItem(0);
  // Saving under another name changes the document's name, which is the text of the root; the rest
  // of the tree stays as it is.
  if (root) root->setText(0, QString::fromStdString(m_editor.DocumentName()));
  if (target != path) {
    statusBar()->showMessage("Saved as your own copy " + QFile::decodeName(QByteArray::fromStdString(target)) +
                             ", which the game plays: the shared database cannot be written. " + Text(problem));
  }
  return true;
}

void TfrmMain::closeEvent(QCloseEvent *event) {
  // True from ConfirmDiscard() means stop, so the window stays open on Cancel and also when the
  // save was not completed.
  if (ConfirmDiscard())
    event->ignore();
  else
    event->accept();
}

void TfrmMain::Renumber() {
  TListDocument *d = m_editor.Current();
  if (!d || !d->CanRenumber()) return;
  QApplication::beep();
  if (m_prompts.Confirm(this, "Are you sure you want to renumber the items?", QMessageBox::Yes | QMessageBox::No) ==
      QMessageBox::Yes)
    d->Renumber();
}

void TfrmMain::FormationClick(std::uint32_t value) {
  // The formation belongs to a team, so nothing happens while the list of teams is shown.
  if (TPlayers *p = AsPlayers(m_editor.Current())) p->SetFormation(value);
}

void TfrmMain::TreeProperties() {
  int node = m_contextNode;
  if (node <= 0 || node > m_editor.Teams().Count()) return;
  // False ends it here with the tree untouched; otherwise only this team's label is renewed.
  if (!m_editor.Teams().EditTeamProperties(node - 1)) return;
  QTreeWidgetItem *root = m_tree->topLevelItem(0);
  if (root && root->child(node - 1))
    root->child(node - 1)->setText(0, QString::fromStdString(Cp1252ToUtf8(m_editor.Teams().Team(node - 1).m_name)));
}

// ---- list events

void TfrmMain::ListPressed(Qt::MouseButton button) { m_dragButton = button; }

// Clears what an earlier drag left before asking the document for a new drag object. m_drag stays
// null without a document or when the document gives none.
void TfrmMain::PrepareDrag(Qt::MouseButton button) {
  m_dragButton = button;
  m_pendingDrop = nullptr;
  m_drag.reset();
  if (TListDocument *d = m_editor.Current()) m_drag = d->StartDrag();
}

void TfrmMain::ListStartDrag() {
  // No row drag starts while a caption is being edited.
  if (!m_editor.Current() || m_list->CaptionEditor()) return;
  PrepareDrag(m_dragButton);
  if (!m_drag) return;
  auto *drag = new QDrag(m_list->CurrentView());
  auto *mime = new QMimeData;
  // The data is empty, but setting it makes the format present, and that is what the views test.
  mime->setData(kRowsMime, QByteArray());
  drag->setMimeData(mime);
  const bool large = m_list->Style() == TListViewAdapter::TStyle::kLargeIcons;
  if (m_drag->m_multiple) {
    const bool teams = m_editor.Current() == &m_editor.Teams();
    // Teams use images 0 and 1, players 2 and 3, the first of each pair for large icons: players
    // in details view give 2 + 1 = 3.
    drag->setPixmap(editor_icons::DragImage((teams ? 0 : 2) + (large ? 0 : 1)));
    drag->setHotSpot(QPoint(24, 24));
  } else {
    // One row: the picture of the row itself.
    QAbstractItemView *view = m_list->CurrentView();
    // value(0) gives an invalid index if nothing is selected. The rectangle is then invalid too,
    // and the drag goes without a picture of the row.
    QModelIndex current = m_list->Selection()->selectedRows().value(0);
    QRect rect = view->visualRect(current);
    if (m_list->Style() == TListViewAdapter::TStyle::kDetails) rect.setRight(view->viewport()->width());
    if (rect.isValid()) {
      drag->setPixmap(view->viewport()->grab(rect));
      // The hot spot is the pointer's place within the grabbed row, so the picture appears under
      // the pointer just where the row was.
      drag->setHotSpot(view->viewport()->mapFromGlobal(QCursor::pos()) - rect.topLeft());
    }
  }
  // Blocks until the drag ends. The move and drop handlers run inside this call and use m_drag, so
  // cleaning up has to wait until after it.
  drag->exec(Qt::CopyAction | Qt::MoveAction, Qt::MoveAction);
  CompleteDrag();
}

void TfrmMain::CompleteDrag() {
  m_list->SetDropHighlight(-1);
  // Set only by a drop with the right button. The menu opens here, outside the drag, and its
  // entries carry out the drop; closing it or choosing Cancel does nothing.
  if (m_pendingDrop && m_drag) {
    QMenu *menu = PopupMenu("pmRightDrag");
    QAction *byDefault = menu->findChild<QAction *>(m_pendingCopy ? "miCopyHere" : "miMoveHere");
    menu->setDefaultAction(byDefault);
    m_prompts.Popup(menu, QCursor::pos());
  }
  m_pendingDrop = nullptr;
  if (m_drag && m_editor.Current()) m_editor.Current()->EndDrag();
  // Released only after the menu, since the pending drop target holds a plain pointer to this
  // object.
  m_drag.reset();
  UpdateActions();
}

void TfrmMain::ListReleased(Qt::MouseButton button, QPoint global) {
  if (button == Qt::RightButton) ShowListPopup(global);
}

void TfrmMain::ShowListPopup(QPoint global) {
  TListDocument *d = m_editor.Current();
  if (!d) return;
  // Refreshed before the menu opens, as its entries are the shared actions.
  UpdateActions();
  const bool selected = d->SelectedCount() > 0;
  QMenu *menu;
  if (d == &m_editor.Teams()) {
    menu = PopupMenu(selected ? "pmTeamSelected" : "pmTeam");
  } else {
    menu = PopupMenu(selected ? "pmPlayerSelected" : "pmPlayer");
    const TTeam &team = AsPlayers(d)->Team();
    m_formationMenu->setEnabled(!team.IsReferee());
    // Ticks the team's formation by comparing the stored values; this sends no triggered signal.
    for (QAction *a : m_formationGroup->actions()) a->setChecked(a->data().toUInt() == team.FormationValue());
  }
  m_prompts.Popup(menu, global);
  UpdateActions();
}

void TfrmMain::ListDoubleClicked(bool alt) {
  TListDocument *d = m_editor.Current();
  if (!d) return;
  Run([&] {
    // With Alt the properties of the selection are edited, or, if that is not possible, a new item
    // is added through its properties where the document allows it.
    if (alt) {
      if (d->CanEditProperties())
        d->EditProperties();
      else if (d->CanAddWithProperties())
        d->AddWithProperties();
    } else if (d->CanOpen()) {
      d->Open();
    }
  });
  UpdateActions();
}

bool TfrmMain::ListKey(QKeyEvent *event) {
  TListDocument *d = m_editor.Current();
  // Returning false leaves the key to the view and so to normal handling while a caption is
  // edited.
  if (!d || m_list->CaptionEditor()) return false;
  // Reduced to the three modifiers that matter; the keypad's Enter also carries a keypad modifier,
  // which would upset the comparisons below.
  const auto mods = event->modifiers() & (Qt::ShiftModifier | Qt::AltModifier | Qt::ControlModifier);
  bool handled = false;
  Run([&] {
    if (event->key() == Qt::Key_Backspace && mods == Qt::NoModifier) {
      if (d->CanGoUp()) d->GoUp();
      // Backspace counts as handled even at the top level, so the view does not use it itself.
      handled = true;
    } else if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) &&
               !(mods & (Qt::ShiftModifier | Qt::ControlModifier))) {
      if (mods & Qt::AltModifier) {
        if (d->CanEditProperties()) d->EditProperties();
      } else if (d->CanOpen()) {
        d->Open();
      }
      handled = true;
    }
  });
  if (!handled && (event->key() == Qt::Key_Menu || (event->key() == Qt::Key_F10 && mods == Qt::ShiftModifier))) {
    // The keyboard's way to the popup menu, at the current row.
    QAbstractItemView *view = m_list->CurrentView();
    int row = m_list->CurrentRow();
    // Without a current row the menu opens near the upper left corner of the view.
    QPoint at = row >= 0 ? view->visualRect(m_list->Model().index(row, 0)).center() : QPoint(8, 8);
    ShowListPopup(view->viewport()->mapToGlobal(at));
    handled = true;
  }
  if (handled) UpdateActions();
  return handled;
}

void TfrmMain::ListDragMove(QDragMoveEvent *event) {
  TListDocument *d = m_editor.Current();
  QPoint pos = event->position().toPoint();
  // m_drag is set only during a drag of this window's own, and the document has the last word on
  // whether the rows may go to this place.
  if (!m_drag || !d || !d->DragOver(*m_drag, pos.x(), pos.y())) {
    m_list->SetDropHighlight(-1);
    event->ignore();
    return;
  }
  // Marks the row under the pointer itself. Between the cells of an icon style there is none, so
  // the highlight goes.
  m_list->SetDropHighlight(m_list->RowAt(pos));
  event->setDropAction((event->modifiers() & Qt::ControlModifier) ? Qt::CopyAction : Qt::MoveAction);
  event->accept();
}

void TfrmMain::ListDragLeave() { m_list->SetDropHighlight(-1); }

void TfrmMain::ListDrop(QDropEvent *event) {
  TListDocument *d = m_editor.Current();
  QPoint pos = event->position().toPoint();
  m_list->SetDropHighlight(-1);
  // Tested again for the final position, as the drop need not be where the last move was accepted.
  if (!m_drag || !d || !d->DragOver(*m_drag, pos.x(), pos.y())) return event->ignore();
  const bool ctrl = (event->modifiers() & Qt::ControlModifier) != 0;
  if (m_dragButton == Qt::RightButton) {
    // The menu comes once the drag has ended.
    m_listDropTarget.SetDrop(m_list->CurrentView(), m_drag.get(), pos.x(), pos.y());
    m_pendingDrop = &m_listDropTarget;
    m_pendingCopy = ctrl;
  } else {
    // With the left button the drop happens at once, and Ctrl decides between copying and moving.
    Run([&] { d->DragDrop(*m_drag, pos.x(), pos.y(), ctrl); });
  }
  event->setDropAction(ctrl ? Qt::CopyAction : Qt::MoveAction);
  event->accept();
}

void TfrmMain::DropItemsHere(TListDragObject &source, int x, int y, bool copy) {
  if (TListDocument *d = m_editor.Current()) d->DropItems(source, x, y, copy);
}

// ---- tree events

void TfrmMain::TreePressed(Qt::MouseButton button) { m_rightPressInTree = button == Qt::RightButton; }

void TfrmMain::TreeReleased(Qt::MouseButton button, QPoint pos, QPoint global) {
  // Remembered for the entries of the tree popup and for a release of any button. The states are
  // refreshed next, so Properties is already right when the menu opens.
  m_contextNode = NodeAt(pos);
  m_rightPressInTree = false;
  UpdateActions();
  if (button == Qt::RightButton && m_contextNode >= 0) m_prompts.Popup(PopupMenu("pmTree"), global);
}

bool TfrmMain::TreeAccepts(QPoint pos, int *node) const {
  auto *players = dynamic_cast<TPlayers *>(m_editor.Current());
  if (!players || !m_drag || !dynamic_cast<TPlayersDragObject *>(m_drag.get())) return false;
  int n = NodeAt(pos);
  // Teams other than the one shown are the only targets: empty space gives -1, the root 0, and a
  // drop on the players' own team is refused.
  if (n <= 0 || n > players->Teams().Count() || &players->Teams().Team(n - 1) == &players->Team()) return false;
  if (node) *node = n;
  return true;
}

void TfrmMain::TreeDragEnter(QDragEnterEvent *event) {
  // Taken for any players drag, wherever it comes in: the tree gets no second
  // enter when the pointer goes on from empty space to a team, so the node is
  // decided by each move.
  auto *players = dynamic_cast<TPlayers *>(m_editor.Current());
  if (!players || !m_drag || !dynamic_cast<TPlayersDragObject *>(m_drag.get())) return event->ignore();
  event->accept();
}

void TfrmMain::TreeDragMove(QDragMoveEvent *event) {
  if (!TreeAccepts(event->position().toPoint(), nullptr)) return event->ignore();
  event->setDropAction((event->modifiers() & Qt::ControlModifier) ? Qt::CopyAction : Qt::MoveAction);
  event->accept();
}

void TfrmMain::TreeDrop(QDropEvent *event) {
  int node = -1;
  if (!TreeAccepts(event->position().toPoint(), &node)) return event->ignore();
  const bool ctrl = (event->modifiers() & Qt::ControlModifier) != 0;
  // The target is a node and not a point, so the position is passed as 0, 0 and SetNode() carries
  // what DropOnTeam() needs.
  m_treeDropTarget.SetDrop(m_tree, m_drag.get(), 0, 0);
  m_treeDropTarget.SetNode(node);
  if (m_dragButton == Qt::RightButton) {
    m_pendingDrop = &m_treeDropTarget;
    m_pendingCopy = ctrl;
  } else {
    Run([&] { DropOnTeam(*m_drag, node, ctrl); });
  }
  event->setDropAction(ctrl ? Qt::CopyAction : Qt::MoveAction);
  event->accept();
}

void TfrmMain::DropOnTeam(TListDragObject &source, int node, bool copy) {
  auto *players = dynamic_cast<TPlayers *>(m_editor.Current());
  // The checks of TreeAccepts() are made again, because a drop with the right button arrives here
  // later, from the menu. The drag must also have come from the list now shown.
  if (!players || source.m_source != players || !dynamic_cast<TPlayersDragObject *>(&source)) return;
  if (node <= 0 || node > players->Teams().Count()) return;
  TTeam &target = players->Teams().Team(node - 1);
  if (&target == &players->Team()) return;
  players->DropOnTeam(target, copy);
}
