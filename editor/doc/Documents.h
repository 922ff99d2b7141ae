#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "editor/doc/Team.h"

class TEditor;
class TListDocument;
class TTeams;
class TPlayers;

// What the documents need of the list view they show themselves in. Rows are
// the document's elements in list order; texts are UTF-8.
enum class TItemKind { kTeam, kPlayer };

struct TListColumn {
  std::string m_caption;
  int m_width = 0;
  std::string m_tip = {};  // what the column shows, where the caption alone does not tell
};

struct TListRow {
  std::string m_caption;
  std::vector<std::string> m_subItems;
  bool m_marked = false;  // drawn as cut
};

class IListView {
 public:
  virtual ~IListView() = default;
  // Sets up the columns for `kind` and removes every row.
  virtual void Reset(TItemKind kind, const std::vector<TListColumn> &columns) = 0;
  virtual int RowCount() const = 0;
  // Replaces row `row`; `row` == RowCount() appends one.
  virtual void SetRow(int row, const TListRow &data) = 0;
  virtual void RemoveRow(int row) = 0;
  virtual bool IsSelected(int row) const = 0;
  virtual void SetSelected(int row, bool selected) = 0;
  // Starts in-place editing of the caption of `row`.
  virtual void EditCaption(int row) = 0;
  // The row a drop at (x, y) lands on, or -1 for none (the end of the list).
  virtual int DropRowAt(int x, int y) const = 0;
};

// The team and player properties dialogs; each changes the element only on OK
// and then returns true.
class IPropertyDialogs {
 public:
  virtual ~IPropertyDialogs() = default;
  virtual bool EditPlayer(TPlayer &player, bool referee) = 0;
  virtual bool EditTeam(TTeam &team) = 0;
};

// The rows being dragged out of a list.
class TListDragObject {
 public:
  TListDragObject(TListDocument &source, bool multiple) : m_source(&source), m_multiple(multiple) {}
  virtual ~TListDragObject() = default;
  TListDocument *m_source;
  bool m_multiple;  // more than one row is dragged
};
class TTeamsDragObject : public TListDragObject {
 public:
  using TListDragObject::TListDragObject;
};
class TPlayersDragObject : public TListDragObject {
 public:
  using TListDragObject::TListDragObject;
};

class TListDocument {
 public:
  explicit TListDocument(TEditor &editor);
  virtual ~TListDocument();
  TListDocument(const TListDocument &) = delete;
  TListDocument &operator=(const TListDocument &) = delete;

  virtual bool CanOpen() const { return false; }
  virtual bool CanGoUp() const { return false; }
  virtual bool CanNew() const { return false; }
  virtual bool CanClone() const { return false; }
  virtual bool CanCut() const { return false; }
  virtual bool CanCopy() const { return false; }
  virtual bool CanPaste() const { return false; }
  virtual bool CanDelete() const { return false; }
  virtual bool CanRename() const { return false; }
  virtual bool CanEditProperties() const { return false; }
  virtual bool CanAddWithProperties() const { return false; }
  virtual bool CanSort() const { return false; }
  virtual bool CanRenumber() const { return false; }

  virtual void Open() {}
  virtual void GoUp() {}
  virtual void New() {}
  virtual void Clone() {}
  virtual void Cut() {}
  virtual void Copy() {}
  virtual void Paste() {}
  virtual void Delete() {}
  virtual void Rename() {}
  virtual void EditProperties() {}
  virtual void AddWithProperties() {}
  virtual void Sort() {}
  virtual void Renumber() {}

  // Moves or copies the dragged rows to the row under (x, y).
  virtual void DropItems(const TListDragObject &source, int x, int y, bool copy) = 0;
  // Makes this the current document, sets up the columns and fills the list.
  virtual void Show();
  // A caption edited in place; `text` is UTF-8. Throws EditorError when the text
  // cannot be stored.
  virtual void ItemRenamed(int row, const std::string &text) = 0;
  virtual std::unique_ptr<TListDragObject> StartDrag() = 0;
  virtual bool DragOver(const TListDragObject &source, int x, int y) = 0;
  virtual void DragDrop(const TListDragObject &source, int x, int y, bool ctrl) { DropItems(source, x, y, ctrl); }
  virtual void EndDrag() {}
  virtual void ShowItem(int index) = 0;
  virtual void ShowAll();

  virtual int Count() const = 0;
  virtual TItemKind Kind() const = 0;
  virtual std::vector<TListColumn> Columns() const = 0;

  bool IsCurrent() const;
  std::vector<int> SelectedRows() const;
  int SelectedCount() const;

 protected:
  virtual std::uint8_t &SelectionByte(int index) = 0;
  void SaveSelection();
  void RestoreSelection();
  // The insertion index for a drop at (x, y).
  int DropIndex(int x, int y) const;

  TEditor &m_editor;
  IListView *m_view;
};

// The whole database: the list of teams.
class TTeams : public TListDocument {
 public:
  explicit TTeams(TEditor &editor);
  ~TTeams() override;

  bool CanOpen() const override { return SelectedCount() == 1; }
  bool CanNew() const override { return true; }
  bool CanClone() const override { return SelectedCount() >= 1; }
  bool CanDelete() const override { return SelectedCount() >= 1; }
  bool CanRename() const override { return SelectedCount() == 1; }
  bool CanEditProperties() const override { return SelectedCount() == 1; }
  bool CanAddWithProperties() const override { return true; }
  bool CanSort() const override { return Count() > 1; }

  void Open() override;
  void New() override;
  void Clone() override;
  void Delete() override;
  void Rename() override;
  void EditProperties() override;
  void AddWithProperties() override;
  void Sort() override;

  void DropItems(const TListDragObject &source, int x, int y, bool copy) override;
  void ItemRenamed(int row, const std::string &text) override;
  std::unique_ptr<TListDragObject> StartDrag() override;
  bool DragOver(const TListDragObject &source, int x, int y) override;
  void ShowItem(int index) override;

  int Count() const override { return static_cast<int>(m_teams.size()); }
  TItemKind Kind() const override { return TItemKind::kTeam; }
  std::vector<TListColumn> Columns() const override;

  TTeamList &List() { return m_teams; }
  const TTeamList &List() const { return m_teams; }
  TTeam &Team(int index) { return *m_teams[index]; }
  int IndexOf(const TTeam &team) const;
  // The players document of `team`, made on first use.
  TPlayers &PlayersOf(TTeam &team);
  void Append(std::unique_ptr<TTeam> team);

  // The team properties dialog on team `index`; on OK the identifier is made unique,
  // the list rows are refreshed when shown and the data marked modified.
  bool EditTeamProperties(int index);

  // Identifier for `team` made from `text`, unique among the other teams.
  std::string UniqueId(const std::string &text, const TTeam &team) const;
  std::vector<std::string> Names() const;

 protected:
  std::uint8_t &SelectionByte(int index) override { return m_teams[index]->m_selected; }

 private:
  std::unique_ptr<TTeam> UniqueCopy(const TTeam &team) const;
  void RemoveAt(int index);

  TTeamList m_teams;
};

// The players of one team.
class TPlayers : public TListDocument {
 public:
  TPlayers(TEditor &editor, TTeams &teams, TTeam &team);
  ~TPlayers() override;

  bool CanOpen() const override { return SelectedCount() == 1; }
  bool CanGoUp() const override { return true; }
  bool CanNew() const override { return true; }
  bool CanClone() const override { return SelectedCount() >= 1; }
  bool CanCut() const override { return SelectedCount() >= 1; }
  bool CanCopy() const override { return SelectedCount() >= 1; }
  bool CanPaste() const override;
  bool CanDelete() const override { return SelectedCount() >= 1; }
  bool CanRename() const override { return SelectedCount() == 1; }
  bool CanEditProperties() const override { return SelectedCount() == 1; }
  bool CanAddWithProperties() const override { return true; }
  bool CanSort() const override { return true; }
  bool CanRenumber() const override { return true; }

  void Open() override { EditProperties(); }
  void GoUp() override;
  void New() override;
  void Clone() override;
  void Cut() override { ToClipboard(true); }
  void Copy() override { ToClipboard(false); }
  void Paste() override;
  void Delete() override;
  void Rename() override;
  void EditProperties() override;
  void AddWithProperties() override;
  void Sort() override;
  void Renumber() override;

  void DropItems(const TListDragObject &source, int x, int y, bool copy) override;
  void ItemRenamed(int row, const std::string &text) override;
  std::unique_ptr<TListDragObject> StartDrag() override;
  bool DragOver(const TListDragObject &source, int x, int y) override;
  void ShowItem(int index) override;
  void ShowAll() override;

  int Count() const override { return static_cast<int>(m_team->m_players.size()); }
  TItemKind Kind() const override { return TItemKind::kPlayer; }
  std::vector<TListColumn> Columns() const override;

  TTeam &Team() { return *m_team; }
  const TTeam &Team() const { return *m_team; }
  TTeams &Teams() { return *m_teams; }

  // Replaces the team's formation (the formation menu); false when it was already set.
  bool SetFormation(std::uint32_t value);
  // Appends a copy of every selected player to `target`, made unique there by name
  // and shirt number; a move also removes them from this team.
  void DropOnTeam(TTeam &target, bool copy);
  // Clears the clipboard marks of every player.
  void ClearMarks();
  bool HasMarks() const;

 protected:
  std::uint8_t &SelectionByte(int index) override { return m_team->m_players[index]->m_selected; }

 private:
  void ToClipboard(bool cut);
  // Fixes a shirt number of 0 or one another player of the team has.
  void FixNumber(TPlayer &player);

  TTeams *m_teams;
  TTeam *m_team;
};

// Copy of `player` for `team`: a new name, and a new number when his is taken.
std::unique_ptr<TPlayer> CopyPlayerFor(const TPlayer &player, const TTeam &team);
// `player` moved to `team` (a cut pasted, a move onto a team): he keeps his
// name unless the team has a player of that name, who makes him a copy's
// name; his number as for a copy.
std::unique_ptr<TPlayer> MovedPlayerFor(const TPlayer &player, const TTeam &team);

// The database as it was at one moment, with the players on the clipboard, to
// go back to (undo and redo).
struct TSnapshot {
  TTeamList m_teams;      // copies, clipboard marks kept
  int m_clipTeam = -1;    // index of the team the clipboard holds players of
  bool m_clipIsCut = false;
};

// One change of the database: what it was called, the states before and
// after it, and the list it was made in (a team's index, -1 for the teams).
struct TChange {
  std::string m_what;
  std::shared_ptr<const TSnapshot> m_before;
  std::shared_ptr<const TSnapshot> m_after;
  int m_where = -1;
};

// UTF-8 text typed by the user as Windows-1252 bytes; throws EditorError naming
// the first character the database cannot store.
std::string NameFromText(const std::string &text);

// The editor's state: the teams document, the current document, the file, the
// modified flag and the players' clipboard.
class TEditor {
 public:
  TEditor(IListView &view, IPropertyDialogs &dialogs);
  ~TEditor();

  // Replaces the document by the file at `path`; throws EditorError. When the file
  // cannot be opened the old document stays; when it fails while being read, the new
  // unnamed document keeps the teams read before the error.
  void Load(const std::string &path);
  // Writes the document to `path`; throws EditorError and leaves it modified.
  void Save(const std::string &path);
  // Replaces the document by an empty "Untitled" one and shows it.
  void NewDocument();
  // Gives the document a file to be saved to (a new database named on the
  // command line), without reading anything.
  void NameDocument(const std::string &path);
  void SetModified(bool modified);

  // Every document operation that changed the database ends here: the change
  // goes to m_onChange (with the states before and after it) and the data are
  // marked modified.
  void Changed(const std::string &what);
  // The clipboard was filled anew; what a later change starts from includes it.
  void ClipboardChanged();
  // Goes back to `state` (the teams, their players and the clipboard) and
  // shows the list `where` (a team's players, else the teams). The modified
  // flag is the caller's to set.
  void Restore(const std::shared_ptr<const TSnapshot> &state, int where);
  std::shared_ptr<const TSnapshot> TakeSnapshot() const;

  bool Modified() const { return m_modified; }
  TTeams &Teams() { return *m_teams; }
  TListDocument *Current() const { return m_current; }
  const std::string &DocumentName() const { return m_documentName; }
  const std::string &Path() const { return m_path; }
  // "%s%s - Team Editor" of the document name and " *" when modified.
  std::string Title() const;

  IListView &View() { return m_view; }
  IPropertyDialogs &Dialogs() { return m_dialogs; }

  // Called on every SetModified, to update the title (and the tree).
  std::function<void()> m_onTitle;
  // Called after every Show.
  std::function<void(TListDocument &)> m_onShown;
  // Called for every change of the database (undo records it); without it no
  // states are kept.
  std::function<void(const TChange &)> m_onChange;

  // The clipboard: the players document the marked players are in, and whether
  // they were cut.
  TPlayers *m_clipSource = nullptr;
  bool m_clipIsCut = false;

 private:
  friend class TListDocument;
  friend class TTeams;
  friend class TPlayers;
  void ReplaceDocument();

  IListView &m_view;
  IPropertyDialogs &m_dialogs;
  std::unique_ptr<TTeams> m_teams;
  // The state the next change starts from.
  std::shared_ptr<const TSnapshot> m_last;
  TListDocument *m_current = nullptr;
  std::string m_documentName;
  std::string m_path;
  bool m_modified = false;
};
