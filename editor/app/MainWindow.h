#pragma once

#include <QMainWindow>
#include <QMessageBox>
#include <QPointer>
#include <QTreeWidget>
#include <map>
#include <memory>
#include <string>

#include "editor/app/ListView.h"
#include "editor/doc/Documents.h"

class QAction;
class QActionGroup;
class QLabel;
class QMenu;
class QSplitter;
class QToolBar;
class QToolButton;
class QUndoStack;
class TfrmMain;

// The database opened when none is named: the user's own copy when there is
// one (and no --data), else SOCCER.SDB (in any case) in the data folder
// (--data DIR, else KORVALEN_DATA, else the settings file's, else the
// installed data).
std::string DefaultDatabasePath();

// Where the window keeps its size and place, the column widths and the view
// style between runs: KADERED.ini in the user's settings folder (beside the
// game's soccer.ini); empty when that folder is unknown.
QString EditorSettingsFile();

// The questions, file dialogs, message boxes and popup menus the window puts to
// the user, and the property dialogs. The program uses the Qt dialogs; tests
// answer in their place.
class TPrompts : public IPropertyDialogs {
 public:
  virtual QString AskOpenFile(QWidget *parent) = 0;  // empty when cancelled
  virtual QString AskSaveFile(QWidget *parent) = 0;
  virtual QMessageBox::StandardButton Confirm(QWidget *parent, const QString &text,
                                              QMessageBox::StandardButtons buttons) = 0;
  virtual void Error(QWidget *parent, const QString &text) = 0;
  virtual void About(QWidget *parent) = 0;
  virtual void HelpContents(QWidget *parent) = 0;
  // Pops `menu` up at `global`; the chosen action has run when it returns.
  virtual void Popup(QMenu *menu, QPoint global) = 0;
};

class TQtPrompts : public TPrompts {
 public:
  void SetParent(QWidget *parent) { m_parent = parent; }
  bool EditPlayer(TPlayer &player, bool referee) override;
  bool EditTeam(TTeam &team) override;
  QString AskOpenFile(QWidget *parent) override;
  QString AskSaveFile(QWidget *parent) override;
  QMessageBox::StandardButton Confirm(QWidget *parent, const QString &text,
                                      QMessageBox::StandardButtons buttons) override;
  void Error(QWidget *parent, const QString &text) override;
  void About(QWidget *parent) override;
  void HelpContents(QWidget *parent) override;
  void Popup(QMenu *menu, QPoint global) override;

 private:
  QWidget *m_parent = nullptr;
};

// Where a right-button drag was dropped, kept until the user has chosen from the
// "Move here" / "Copy here" menu.
class TDropTarget {
 public:
  virtual ~TDropTarget() = default;
  virtual void SetDrop(QObject *sender, TListDragObject *source, int x, int y) {
    m_sender = sender;
    m_source = source;
    m_x = x;
    m_y = y;
  }
  virtual void DropCopy() = 0;
  virtual void DropMove() = 0;

 protected:
  QObject *m_sender = nullptr;
  TListDragObject *m_source = nullptr;
  int m_x = 0;
  int m_y = 0;
};

class TListDropTarget : public TDropTarget {
 public:
  explicit TListDropTarget(TfrmMain &main) : m_main(main) {}
  void DropCopy() override;
  void DropMove() override;

 private:
  TfrmMain &m_main;
};

class TTreeDropTarget : public TDropTarget {
 public:
  explicit TTreeDropTarget(TfrmMain &main) : m_main(main) {}
  void SetNode(int node) { m_node = node; }
  void DropCopy() override;
  void DropMove() override;

 private:
  TfrmMain &m_main;
  int m_node = -1;
};

// The tree of the database; hands its drag and mouse events to the window.
class TDbTree : public QTreeWidget {
 public:
  explicit TDbTree(TfrmMain &main, QWidget *parent);

 protected:
  void mousePressEvent(QMouseEvent *event) override;
  void mouseReleaseEvent(QMouseEvent *event) override;
  void dragEnterEvent(QDragEnterEvent *event) override;
  void dragMoveEvent(QDragMoveEvent *event) override;
  void dropEvent(QDropEvent *event) override;
  void keyPressEvent(QKeyEvent *event) override;

 private:
  TfrmMain &m_main;
};

// The main window: the tree of the database on the left, the current document's
// list on the right, with the actions, menus and tool bar that drive it.
class TfrmMain : public QMainWindow, public TListEvents {
 public:
  // `settingsFile` keeps the window's looks between runs (none when empty).
  explicit TfrmMain(TPrompts &prompts, const QString &settingsFile = EditorSettingsFile());
  ~TfrmMain() override;

  // Start-up: loads `path` and shows the teams. A file that cannot be read is
  // reported as File Open reports it. A file that is not there starts a new
  // database: one named on the command line (`named`) is saved under its
  // name, the default one is "Untitled"; the status bar says which.
  void Start(const std::string &path, bool named = true);

  QUndoStack &Undo() { return *m_undo; }
  // Goes back to a state of the undo history.
  void RestoreState(const std::shared_ptr<const TSnapshot> &state, int where);

  TEditor &Editor() { return m_editor; }
  TListViewAdapter &List() { return *m_list; }
  QTreeWidget *Tree() { return m_tree; }
  QAction *Action(const QString &name) const;
  QMenu *PopupMenu(const QString &name) const;

  // Enables and checks the actions as the current state allows.
  void UpdateActions();

  // Tree nodes: 0 is the root (the teams), i + 1 the team at index i.
  void ShowNode(int node);
  void DropOnTeam(TListDragObject &source, int node, bool copy);
  void DropItemsHere(TListDragObject &source, int x, int y, bool copy);

  // The parts of a drag in the list, also used on their own by tests since a real
  // drag runs its own event loop: PrepareDrag starts one with `button`,
  // CompleteDrag ends it (and offers the right-button menu for a drop).
  void PrepareDrag(Qt::MouseButton button);
  void CompleteDrag();

  // TListEvents
  void ListPressed(Qt::MouseButton button) override;
  void ListStartDrag() override;
  void ListReleased(Qt::MouseButton button, QPoint global) override;
  void ListDoubleClicked(bool alt) override;
  bool ListKey(QKeyEvent *event) override;
  void ListDragMove(QDragMoveEvent *event) override;
  void ListDragLeave() override;
  void ListDrop(QDropEvent *event) override;

  // From the tree.
  void TreeReleased(Qt::MouseButton button, QPoint pos, QPoint global);
  void TreePressed(Qt::MouseButton button);
  bool TreeAccepts(QPoint pos, int *node) const;
  void TreeDragEnter(QDragEnterEvent *event);
  void TreeDragMove(QDragMoveEvent *event);
  void TreeDrop(QDropEvent *event);

 protected:
  void closeEvent(QCloseEvent *event) override;

 private:
  void BuildActions();
  void BuildMenus();
  void TitleChanged();
  void DocumentShown(TListDocument &document);
  void RebuildTree();
  int NodeAt(QPoint pos) const;
  int NodeOf(const TListDocument *document);
  void ShowListPopup(QPoint global);

  // Runs a command and shows the error message if it fails.
  template <class Fn>
  void Run(Fn fn);
  void ShowError(const std::string &text);
  bool ConfirmDiscard();
  void FileNew();
  void FileOpen();
  bool FileSave();
  bool FileSaveAs();
  bool SaveTo(std::string path);
  void Renumber();
  void FormationClick(std::uint32_t value);
  void TreeProperties();
  void CycleView();
  void SetViewStyle(TListViewAdapter::TStyle style);
  void ReadSettings();
  void WriteSettings();
  // The data folder's SOCCER.SDB, which the game shares with every user.
  static bool IsSharedDatabase(const std::string &path);

  TPrompts &m_prompts;
  QString m_settingsFile;
  std::unique_ptr<TListViewAdapter> m_list;
  TEditor m_editor;
  QUndoStack *m_undo = nullptr;
  TDbTree *m_tree = nullptr;
  QSplitter *m_splitter = nullptr;
  QToolBar *m_toolbar = nullptr;
  QToolButton *m_viewButton = nullptr;
  QLabel *m_status = nullptr;
  std::map<QString, QAction *> m_actions;
  std::map<QString, QMenu *> m_menus;
  QActionGroup *m_viewGroup = nullptr;
  QActionGroup *m_formationGroup = nullptr;
  QMenu *m_formationMenu = nullptr;

  Qt::MouseButton m_dragButton = Qt::LeftButton;
  std::unique_ptr<TListDragObject> m_drag;
  int m_contextNode = -1;
  TListDropTarget m_listDropTarget;
  TTreeDropTarget m_treeDropTarget;
  TDropTarget *m_pendingDrop = nullptr;
  bool m_pendingCopy = false;
  bool m_syncingTree = false;
  bool m_rightPressInTree = false;
  bool m_dying = false;
  bool m_treeWidthKept = false;  // the user's splitter place was restored or moved
};
