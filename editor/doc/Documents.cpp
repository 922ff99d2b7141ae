/*
 * Holds the editing commands of the team database: a list of teams, each owning its players, shown
 * through one list view that all documents share. One document at a time is current, and the
 * others skip drawing. A command takes the selected rows, changes the data, redraws and calls the
 * editor's Changed, which hands snapshots from before and after to the undo listener and sets the
 * modified flag. The clipboard holds no copies: it is a pointer to a players document plus marks
 * on its players, so it has to be cleared when that document goes. Undo rebuilds the whole list
 * from a snapshot.
 */
#include "editor/doc/Documents.h"

#include <algorithm>

#include "editor/doc/Cp1252.h"
#include "editor/doc/SdbFile.h"

namespace {

constexpr char kUntitled[] = "Untitled";

// Case folding of Windows-1252 letters, for sorting by name.
unsigned char Fold(unsigned char c) {
  if (c >= 'A' && c <= 'Z') return static_cast<unsigned char>(c + 32);
  // The accented capitals lie 32 below their small letters, so 0xC4 becomes 0xE4. 0xD7 is the
  // multiplication sign and has no small form.
  if (c >= 0xC0 && c <= 0xDE && c != 0xD7) return static_cast<unsigned char>(c + 32);
  switch (c) {
    // These four letters do not follow the distance of 32, so each has its own case.
    case 0x8A: return 0x9A;
    case 0x8C: return 0x9C;
    case 0x8E: return 0x9E;
    case 0x9F: return 0xFF;
    default: return c;
  }
}

// Compares folded byte values, not dictionary order: an accented letter such as 0xE4 sorts after
// "z" (0x7A), and a name that begins another sorts before it.
bool LessIgnoringCase(const std::string &a, const std::string &b) {
  return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
    return Fold(static_cast<unsigned char>(x)) < Fold(static_cast<unsigned char>(y));
  });
}

// A path without a slash is returned whole.
std::string FileNamePart(const std::string &path) {
  std::size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::vector<std::string> PlayerNames(const TTeam &team) {
  std::vector<std::string> names;
  for (const auto &p : team.m_players) names.push_back(p->m_name);
  return names;
}

}  // namespace

TTeam::~TTeam() = default;

// Turns typed UTF-8 into the bytes the model stores. It throws before the caller has changed
// anything, so a refused name leaves the old one in place.
std::string NameFromText(const std::string &text) {
  std::string bad;
  std::optional<std::string> bytes = Utf8ToCp1252(text, &bad);
  // A NUL is valid UTF-8, so the conversion alone does not refuse it; dropping the result leads to
  // the same error below.
  if (bytes && bytes->find('\0') != std::string::npos) {
    bytes.reset();
    bad = "NUL";
  }
  if (!bytes)
    throw EditorError("The name \"" + text + "\" contains the character \"" + bad +
                      "\", which the team database cannot store.");
  return *bytes;
}

// Makes a copy that fits into `team` but does not insert it. When several are made, each must be
// inserted before the next is requested, or two could get the same name or number. Mark and
// selection are cleared so that the copy is neither on the clipboard nor selected.
std::unique_ptr<TPlayer> CopyPlayerFor(const TPlayer &player, const TTeam &team) {
  auto copy = std::make_unique<TPlayer>(player);
  copy->m_marked = 0;
  copy->m_selected = 0;
  copy->m_name = CopyName(player.m_name, PlayerNames(team));
  // The null argument exempts nobody: the copy is not in the team, so a player there with the same
  // number is a real clash.
  if (NumberTaken(team.m_players, copy->m_number, nullptr)) copy->m_number = NextFreeNumber(team.m_players);
  return copy;
}

// Keeps the name when no player of `team` has exactly the same bytes, else falls back to the
// renaming of a copy. The original stays where it is; the caller removes it. A player with number
// 7 keeps it unless 7 is taken in `team`.
std::unique_ptr<TPlayer> MovedPlayerFor(const TPlayer &player, const TTeam &team) {
  const std::vector<std::string> names = PlayerNames(team);
  if (std::find(names.begin(), names.end(), player.m_name) != names.end()) return CopyPlayerFor(player, team);
  auto moved = std::make_unique<TPlayer>(player);
  moved->m_marked = 0;
  moved->m_selected = 0;
  if (NumberTaken(team.m_players, moved->m_number, nullptr)) moved->m_number = NextFreeNumber(team.m_players);
  return moved;
}

// ---------------------------------------------------------------------------
// TListDocument

TListDocument::TListDocument(TEditor &editor) : m_editor(editor), m_view(&editor.View()) {}

TListDocument::~TListDocument() = default;

bool TListDocument::IsCurrent() const { return m_editor.m_current == this; }

// Gives the rows in ascending order, which the deleting code relies on when it walks them
// backwards. The result is empty when another document is on show, as the view's selection then
// belongs to that one. The smaller of the two counts keeps each index valid for both view and
// data.
std::vector<int> TListDocument::SelectedRows() const {
  std::vector<int> rows;
  if (!IsCurrent()) return rows;
  int n = std::min(m_view->RowCount(), Count());
  for (int i = 0; i < n; ++i)
    if (m_view->IsSelected(i)) rows.push_back(i);
  return rows;
}

int TListDocument::SelectedCount() const { return static_cast<int>(SelectedRows().size()); }

void TListDocument::Show() {
  // Must come before the rows are filled, since ShowItem does nothing for a document that is not
  // current.
  m_editor.m_current = this;
  m_view->Reset(Kind(), Columns());
  for (int i = 0; i < Count(); ++i) ShowItem(i);
  if (m_editor.m_onShown) m_editor.m_onShown(*this);
}

// Rewrites the rows in place and then drops surplus ones from the end: with five rows and three
// elements, rows 0 to 2 are rewritten and rows 4 and 3 removed.
void TListDocument::ShowAll() {
  if (!IsCurrent()) return;
  for (int i = 0; i < Count(); ++i) ShowItem(i);
  while (m_view->RowCount() > Count()) m_view->RemoveRow(m_view->RowCount() - 1);
}

// Stores the selection in the elements themselves, so that it travels with them when the list is
// reordered; RestoreSelection then selects them at their new rows.
void TListDocument::SaveSelection() {
  for (int i = 0; i < Count(); ++i) SelectionByte(i) = IsCurrent() && i < m_view->RowCount() && m_view->IsSelected(i);
}

void TListDocument::RestoreSelection() {
  if (!IsCurrent()) return;
  for (int i = 0; i < Count() && i < m_view->RowCount(); ++i) m_view->SetSelected(i, SelectionByte(i) != 0);
}

// Returns an insertion index from 0 to Count(), where Count() means after the last element; a drop
// outside the rows lands there.
int TListDocument::DropIndex(int x, int y) const {
  int row = m_view->DropRowAt(x, y);
  return row < 0 || row > Count() ? Count() : row;
}

namespace {

// Moves or copies the selected elements of `list` to `index` in list order (the
// drop rule of both documents); `copyOf` makes the unique copy of an element.
template <class T, class CopyFn>
void DropInList(std::vector<std::unique_ptr<T>> &list, const std::vector<int> &rows, int index, bool copy,
                CopyFn copyOf) {
  // Row numbers go stale with the first insertion, while the elements keep their addresses as
  // their owning pointers move about.
  std::vector<T *> dragged;
  for (int r : rows) dragged.push_back(list[r].get());
  for (T *element : dragged) {
    if (copy) {
      auto duplicate = copyOf(*element);
      list.insert(list.begin() + index, std::move(duplicate));
    } else {
      auto it = std::find_if(list.begin(), list.end(), [&](const auto &e) { return e.get() == element; });
      int from = static_cast<int>(it - list.begin());
      std::unique_ptr<T> owned = std::move(*it);
      list.erase(it);
      // Taking an element from before the target shifts the target left. With A B C D, rows 0 and
      // 1 and index 3, A gives B C A D and B then gives C A B D, so the dragged elements stay
      // together in order.
      if (from < index) --index;
      list.insert(list.begin() + index, std::move(owned));
    }
    ++index;
  }
}

}  // namespace

// ---------------------------------------------------------------------------
// TTeams

TTeams::TTeams(TEditor &editor) : TListDocument(editor) {}

// The teams are destroyed after this body runs, and their players documents still reach into the
// editor from their own destructors.
TTeams::~TTeams() {
  if (m_editor.m_current == this) m_editor.m_current = nullptr;
}

std::vector<TListColumn> TTeams::Columns() const {
  return {{"Name", 120},
          {"Id", 60},
          {"Formation", 60},
          {"Players", 60},
          {"Rating", 60, "The sum of the ratings of the first eleven players, each in his position"}};
}

int TTeams::IndexOf(const TTeam &team) const {
  for (std::size_t i = 0; i < m_teams.size(); ++i)
    if (m_teams[i].get() == &team) return static_cast<int>(i);
  return -1;
}

// The document is made on first request and owned by the team, so the reference is good for as
// long as the team exists.
TPlayers &TTeams::PlayersOf(TTeam &team) {
  if (!team.m_document) team.m_document = std::make_unique<TPlayers>(m_editor, *this, team);
  return *team.m_document;
}

void TTeams::Append(std::unique_ptr<TTeam> team) { m_teams.push_back(std::move(team)); }

std::vector<std::string> TTeams::Names() const {
  std::vector<std::string> names;
  for (const auto &t : m_teams) names.push_back(t->m_name);
  return names;
}

// `team` need not be in the list yet; for a new team all identifiers in the list count as taken.
std::string TTeams::UniqueId(const std::string &text, const TTeam &team) const {
  // The team's own identifier never counts as taken.
  std::vector<std::string> taken;
  for (const auto &t : m_teams)
    if (t.get() != &team) taken.push_back(t->m_id);
  return MakeTeamId(text, taken);
}

std::unique_ptr<TTeam> TTeams::UniqueCopy(const TTeam &team) const {
  auto copy = team.Copy();
  copy->m_name = CopyName(team.m_name, Names());
  // The identifier is derived from the copy's new name, not from the source's identifier.
  copy->m_id = UniqueId(copy->m_name, *copy);
  return copy;
}

void TTeams::ShowItem(int index) {
  if (!IsCurrent()) return;
  const TTeam &t = *m_teams[index];
  TListRow row;
  row.m_caption = Cp1252ToUtf8(t.m_name);
  row.m_subItems = {Cp1252ToUtf8(t.m_id), t.IsReferee() ? "-" : FormationText(t), std::to_string(t.m_players.size()),
                    t.IsReferee() ? "-" : std::to_string(t.Strength())};
  m_view->SetRow(index, row);
}

void TTeams::Open() {
  auto rows = SelectedRows();
  if (rows.size() != 1) return;
  PlayersOf(*m_teams[rows[0]]).Show();
}

void TTeams::New() {
  auto team = std::make_unique<TTeam>();
  team->m_name = NewItemName("Team", Names());
  team->m_id = UniqueId(team->m_name, *team);
  m_teams.push_back(std::move(team));
  ShowItem(Count() - 1);
  m_editor.Changed("New Team");
}

void TTeams::AddWithProperties() {
  auto team = std::make_unique<TTeam>();
  team->m_name = NewItemName("Team", Names());
  team->m_id = UniqueId(team->m_name, *team);
  // The dialog works on a team that is not in the list yet, so cancelling simply drops it.
  if (!m_editor.Dialogs().EditTeam(*team)) return;
  // The user may have typed an identifier that another team has, so it is made unique again.
  team->m_id = UniqueId(team->m_id, *team);
  m_teams.push_back(std::move(team));
  ShowItem(Count() - 1);
  m_editor.Changed("New Team");
}

void TTeams::Clone() {
  auto rows = SelectedRows();
  if (rows.empty()) return;
  std::vector<TTeam *> sources;
  for (int r : rows) sources.push_back(m_teams[r].get());
  for (TTeam *t : sources) {
    // Each copy joins the list before the next is named, so later copies see the names and
    // identifiers of earlier ones.
    m_teams.push_back(UniqueCopy(*t));
    ShowItem(Count() - 1);
  }
  m_editor.Changed("Clone");
}

void TTeams::RemoveAt(int index) {
  TTeam &t = *m_teams[index];
  // The marks that make up the clipboard belong to this team's players and go with them.
  if (t.m_document && m_editor.m_clipSource == t.m_document.get()) m_editor.m_clipSource = nullptr;
  m_teams.erase(m_teams.begin() + index);
}

void TTeams::Delete() {
  auto rows = SelectedRows();
  if (rows.empty()) return;
  // Goes from the last row to the first: with rows 1 and 3, removing row 1 first would turn row 3
  // into row 2.
  for (auto it = rows.rbegin(); it != rows.rend(); ++it) {
    RemoveAt(*it);
    m_view->RemoveRow(*it);
  }
  m_editor.Changed("Delete");
}

void TTeams::Rename() {
  auto rows = SelectedRows();
  if (rows.size() == 1) m_view->EditCaption(rows[0]);
}

// Receives the text typed for a caption; an empty one is ignored. NameFromText may throw, so it
// runs before the team is touched. The identifier follows the name, replacing one chosen by hand.
void TTeams::ItemRenamed(int row, const std::string &text) {
  if (row < 0 || row >= Count() || text.empty()) return;
  std::string name = NameFromText(text);
  TTeam &t = *m_teams[row];
  t.m_name = name;
  t.m_id = UniqueId(name, t);
  ShowItem(row);
  m_editor.Changed("Rename");
}

// Serves both the list and the tree, so the teams need not be on show; ShowAll does nothing in
// that case. Returns false for a bad index or a cancelled dialog, and then no change is recorded.
bool TTeams::EditTeamProperties(int index) {
  if (index < 0 || index >= Count()) return false;
  TTeam &t = *m_teams[index];
  if (!m_editor.Dialogs().EditTeam(t)) return false;
  t.m_id = UniqueId(t.m_id, t);
  ShowAll();
  // From the tree the team's own players may be on show: their positions follow a
  // new formation, and their functions the referees' identifier.
  if (t.m_document) t.m_document->ShowAll();
  m_editor.Changed("Team Properties");
  return true;
}

void TTeams::EditProperties() {
  auto rows = SelectedRows();
  if (rows.size() == 1) EditTeamProperties(rows[0]);
}

void TTeams::Sort() {
  // The order of the steps matters: selection into the teams, sort, redraw, selection back. The
  // sort is stable, so teams whose names differ just in case keep their order.
  SaveSelection();
  std::stable_sort(m_teams.begin(), m_teams.end(),
                   [](const auto &a, const auto &b) { return LessIgnoringCase(a->m_name, b->m_name); });
  ShowAll();
  RestoreSelection();
  m_editor.Changed("Sort");
}

void TTeams::DropItems(const TListDragObject &source, int x, int y, bool copy) {
  // Teams can be dropped just within their own list. What moves is the selection at the time of
  // the drop, not something carried by the drag object.
  if (source.m_source != this || !dynamic_cast<const TTeamsDragObject *>(&source)) return;
  auto rows = SelectedRows();
  if (rows.empty()) return;
  int index = DropIndex(x, y);
  SaveSelection();
  DropInList(m_teams, rows, index, copy, [this](const TTeam &t) { return UniqueCopy(t); });
  ShowAll();
  RestoreSelection();
  m_editor.Changed("Drag and Drop");
}

std::unique_ptr<TListDragObject> TTeams::StartDrag() {
  return std::make_unique<TTeamsDragObject>(*this, SelectedCount() > 1);
}

bool TTeams::DragOver(const TListDragObject &source, int, int) {
  return source.m_source == this && dynamic_cast<const TTeamsDragObject *>(&source) != nullptr;
}

// ---------------------------------------------------------------------------
// TPlayers

TPlayers::TPlayers(TEditor &editor, TTeams &teams, TTeam &team)
    : TListDocument(editor), m_teams(&teams), m_team(&team) {}

// A players document goes with its team; nothing may point at it afterwards.
TPlayers::~TPlayers() {
  if (m_editor.m_current == this) m_editor.m_current = nullptr;
  if (m_editor.m_clipSource == this) m_editor.m_clipSource = nullptr;
}

std::vector<TListColumn> TPlayers::Columns() const {
  return {{"Name", 120},
          {"Number", 60},
          {"Function", 80},
          {"Position", 80},
          {"Rating", 60,
           "The player's rating in the position of his place in the list; his properties show the rating in his "
           "own function"}};
}

// Position and rating come from the row, not from the player's own function, so whatever shifts
// players in the list has to redraw the rows behind them as well.
void TPlayers::ShowItem(int index) {
  if (!IsCurrent()) return;
  const TPlayer &p = *m_team->m_players[index];
  bool referee = m_team->IsReferee();
  TListRow row;
  row.m_caption = Cp1252ToUtf8(p.m_name);
  row.m_subItems = {std::to_string(p.m_number), referee ? "Referee" : FunctionName(p.m_function),
                    referee ? "-" : RoleName(m_team->RoleAt(static_cast<std::size_t>(index))),
                    std::to_string(m_team->RatingAt(static_cast<std::size_t>(index)))};
  // Cut players are drawn as cut; copied ones look as ever.
  row.m_marked = p.m_marked != 0 && m_editor.m_clipIsCut && m_editor.m_clipSource == this;
  m_view->SetRow(index, row);
}

// Hiding the base version puts the clipboard check behind each full redraw, which is how deleting
// the last marked player empties the clipboard.
void TPlayers::ShowAll() {
  TListDocument::ShowAll();
  // Once none of its players is marked any more the clipboard is empty.
  if (m_editor.m_clipSource == this && !HasMarks()) m_editor.m_clipSource = nullptr;
}

bool TPlayers::HasMarks() const {
  return std::any_of(m_team->m_players.begin(), m_team->m_players.end(), [](const auto &p) { return p->m_marked; });
}

void TPlayers::ClearMarks() {
  for (auto &p : m_team->m_players) p->m_marked = 0;
}

void TPlayers::GoUp() { m_teams->Show(); }

// Zero counts as no number. Passing the player himself exempts him from the check, so an unchanged
// number is no clash; it also works for a player not yet in the team.
void TPlayers::FixNumber(TPlayer &player) {
  if (player.m_number == 0 || NumberTaken(m_team->m_players, player.m_number, &player))
    player.m_number = NextFreeNumber(m_team->m_players);
}

void TPlayers::New() {
  auto player = std::make_unique<TPlayer>(NextFreeNumber(m_team->m_players));
  player->m_name = NewItemName("Player", PlayerNames(*m_team));
  m_team->m_players.push_back(std::move(player));
  // A player added at the end shifts nobody's position, so drawing his row is enough.
  ShowItem(Count() - 1);
  m_editor.Changed("New Player");
}

void TPlayers::AddWithProperties() {
  auto player = std::make_unique<TPlayer>(NextFreeNumber(m_team->m_players));
  player->m_name = NewItemName("Player", PlayerNames(*m_team));
  // The player is still outside the team here, so cancelling drops him without a trace.
  if (!m_editor.Dialogs().EditPlayer(*player, m_team->IsReferee())) return;
  FixNumber(*player);
  m_team->m_players.push_back(std::move(player));
  ShowItem(Count() - 1);
  m_editor.Changed("New Player");
}

void TPlayers::Clone() {
  auto rows = SelectedRows();
  if (rows.empty()) return;
  std::vector<TPlayer *> sources;
  for (int r : rows) sources.push_back(m_team->m_players[r].get());
  for (TPlayer *p : sources) {
    m_team->m_players.push_back(CopyPlayerFor(*p, *m_team));
    ShowItem(Count() - 1);
  }
  m_editor.Changed("Clone");
}

// Puts the selected players on the clipboard by marking them in place; nothing is copied or
// removed before Paste. With nothing selected the old clipboard stays.
void TPlayers::ToClipboard(bool cut) {
  auto rows = SelectedRows();
  if (rows.empty()) return;
  // Marks left in an earlier source would show its rows as cut for ever.
  TPlayers *previous = m_editor.m_clipSource;
  if (previous && previous != this) previous->ClearMarks();
  ClearMarks();
  for (int r : rows) m_team->m_players[r]->m_marked = 1;
  m_editor.m_clipSource = this;
  m_editor.m_clipIsCut = cut;
  TListDocument::ShowAll();
  // Marking does not alter the database, so this makes no undo step and leaves the modified flag
  // alone.
  m_editor.ClipboardChanged();
}

// Cut players cannot be pasted into the team they are still in; copied ones can, which duplicates
// them.
bool TPlayers::CanPaste() const {
  return m_editor.m_clipSource != nullptr && !(m_editor.m_clipIsCut && m_editor.m_clipSource == this);
}

void TPlayers::Paste() {
  if (!CanPaste()) return;
  TPlayers *source = m_editor.m_clipSource;
  bool cut = m_editor.m_clipIsCut;
  // Collected first because the source may be this very team, and appending to its list while
  // walking it would invalidate the loop.
  std::vector<TPlayer *> marked;
  for (auto &p : source->m_team->m_players)
    if (p->m_marked) marked.push_back(p.get());
  for (TPlayer *p : marked) {
    // The new player is made from the old one before the old one is erased below.
    auto copy = cut ? MovedPlayerFor(*p, *m_team) : CopyPlayerFor(*p, *m_team);
    // Copied players stay marked in their own team. Cut ones no longer exist there, so the mark
    // passes to the pasted player.
    copy->m_marked = cut ? 1 : 0;
    m_team->m_players.push_back(std::move(copy));
    if (cut) {
      auto &list = source->m_team->m_players;
      list.erase(std::find_if(list.begin(), list.end(), [&](const auto &e) { return e.get() == p; }));
    }
  }
  // After a cut is pasted, the clipboard becomes a copy of the players in their new team: a second
  // Paste here adds duplicates, and one elsewhere copies them too.
  if (cut) {
    m_editor.m_clipSource = this;
    m_editor.m_clipIsCut = false;
  }
  ShowAll();
  m_editor.Changed("Paste");
}

void TPlayers::Delete() {
  auto rows = SelectedRows();
  if (rows.empty()) return;
  auto &list = m_team->m_players;
  for (auto it = rows.rbegin(); it != rows.rend(); ++it) {
    list.erase(list.begin() + *it);
    m_view->RemoveRow(*it);
  }
  ShowAll();  // positions and ratings follow the list index
  m_editor.Changed("Delete");
}

void TPlayers::Rename() {
  auto rows = SelectedRows();
  if (rows.size() == 1) m_view->EditCaption(rows[0]);
}

void TPlayers::ItemRenamed(int row, const std::string &text) {
  if (row < 0 || row >= Count() || text.empty()) return;
  // If the text is refused, the exception leaves before the assignment and the player keeps his
  // name.
  m_team->m_players[row]->m_name = NameFromText(text);
  ShowItem(row);
  m_editor.Changed("Rename");
}

void TPlayers::EditProperties() {
  auto rows = SelectedRows();
  if (rows.size() != 1) return;
  TPlayer &p = *m_team->m_players[rows[0]];
  if (!m_editor.Dialogs().EditPlayer(p, m_team->IsReferee())) return;
  // The dialog edited the listed player directly, so a number that is missing or now belongs to a
  // teammate is replaced here.
  FixNumber(p);
  ShowAll();
  m_editor.Changed("Player Properties");
}

void TPlayers::Sort() {
  SaveSelection();
  // Sorting changes who stands at which position, hence the full redraw. Players with equal
  // numbers keep their order.
  std::stable_sort(m_team->m_players.begin(), m_team->m_players.end(),
                   [](const auto &a, const auto &b) { return a->m_number < b->m_number; });
  ShowAll();
  RestoreSelection();
  m_editor.Changed("Sort");
}

// Numbers the players from 1 in list order and moves nobody; Sort works the other way round,
// ordering them by number.
void TPlayers::Renumber() {
  int n = 1;
  for (auto &p : m_team->m_players) p->m_number = static_cast<std::uint8_t>(n++);
  ShowAll();
  m_editor.Changed("Renumber");
}

void TPlayers::DropItems(const TListDragObject &source, int x, int y, bool copy) {
  if (source.m_source != this || !dynamic_cast<const TPlayersDragObject *>(&source)) return;
  auto rows = SelectedRows();
  if (rows.empty()) return;
  int index = DropIndex(x, y);
  SaveSelection();
  // Copies come with a cleared selection byte, so after RestoreSelection the originals are
  // selected and not their duplicates.
  DropInList(m_team->m_players, rows, index, copy, [this](const TPlayer &p) { return CopyPlayerFor(p, *m_team); });
  ShowAll();
  RestoreSelection();
  m_editor.Changed("Drag and Drop");
}

std::unique_ptr<TListDragObject> TPlayers::StartDrag() {
  return std::make_unique<TPlayersDragObject>(*this, SelectedCount() > 1);
}

bool TPlayers::DragOver(const TListDragObject &source, int, int) {
  return source.m_source == this && dynamic_cast<const TPlayersDragObject *>(&source) != nullptr;
}

// Returns false, with no undo step, for referees and for a formation the team already has. A real
// change redraws all rows, as the roles follow the formation.
bool TPlayers::SetFormation(std::uint32_t value) {
  if (m_team->IsReferee() || m_team->FormationValue() == value) return false;
  m_team->SetFormationValue(value);
  ShowAll();
  m_editor.Changed("Formation");
  return true;
}

// Moves or copies the selected players to the end of another team of the same database. A drop on
// their own team, or on a team not in the list, does nothing.
void TPlayers::DropOnTeam(TTeam &target, bool copy) {
  if (&target == m_team || m_teams->IndexOf(target) < 0) return;
  auto rows = SelectedRows();
  if (rows.empty()) return;
  std::vector<TPlayer *> dragged;
  for (int r : rows) dragged.push_back(m_team->m_players[r].get());
  // Each player is in the target before the next is fitted, which keeps names and numbers apart.
  // The originals must outlive this loop, as the new players are made from them.
  for (TPlayer *p : dragged) target.m_players.push_back(copy ? CopyPlayerFor(*p, target) : MovedPlayerFor(*p, target));
  if (!copy) {
    auto &list = m_team->m_players;
    for (auto it = rows.rbegin(); it != rows.rend(); ++it) {
      list.erase(list.begin() + *it);
      if (IsCurrent()) m_view->RemoveRow(*it);
    }
    // Moved players lose their marks, so the clipboard may have nothing left to refer to in this
    // team.
    if (m_editor.m_clipSource == this && !HasMarks()) m_editor.m_clipSource = nullptr;
    ShowAll();
  }
  m_editor.Changed("Drag and Drop");
}

// ---------------------------------------------------------------------------
// TEditor

TEditor::TEditor(IListView &view, IPropertyDialogs &dialogs)
    : m_view(view), m_dialogs(dialogs), m_teams(std::make_unique<TTeams>(*this)), m_documentName(kUntitled) {}

TEditor::~TEditor() {
  m_teams.reset();  // its players documents still look at the editor's state
}

// The pointers into the old documents are cleared before the assignment to m_teams destroys them.
// The document ends up without a path.
void TEditor::ReplaceDocument() {
  m_current = nullptr;
  m_clipSource = nullptr;
  m_clipIsCut = false;
  m_teams = std::make_unique<TTeams>(*this);
  m_documentName = kUntitled;
  m_path.clear();
}

void TEditor::NewDocument() {
  ReplaceDocument();
  m_teams->Show();
  // This state becomes the "before" of the first change. With no listener, snapshots would have no
  // use and are not taken.
  m_last = m_onChange ? TakeSnapshot() : nullptr;
  SetModified(false);
}

// Ties the document to a file without reading or writing it. Passing the flag back unchanged
// serves to refresh the title.
void TEditor::NameDocument(const std::string &path) {
  m_path = path;
  m_documentName = FileNamePart(path);
  SetModified(m_modified);
}

void TEditor::Load(const std::string &path) {
  std::uint64_t size = 0;
  // Opened before NewDocument, so that an exception here leaves the present document untouched.
  std::unique_ptr<std::istream> in = OpenDatabaseFile(path, size);
  NewDocument();
  try {
    // Teams are appended without a call to Changed, so loading makes no undo steps.
    ReadDatabase(*in, size, [this](std::unique_ptr<TTeam> team) { m_teams->Append(std::move(team)); });
  } catch (...) {
    // The unnamed document keeps what was read before the error.
    m_teams->Show();
    m_last = m_onChange ? TakeSnapshot() : nullptr;
    SetModified(false);
    throw;
  }
  // Reached after a complete read, so a half-read database does not get tied to the file's name.
  m_path = path;
  m_documentName = FileNamePart(path);
  m_teams->Show();
  m_last = m_onChange ? TakeSnapshot() : nullptr;
  SetModified(false);
}

void TEditor::Save(const std::string &path) {
  // If this throws, the path, name and modified flag stay as they were.
  SaveDatabaseFile(path, m_teams->List());
  m_path = path;
  m_documentName = FileNamePart(path);
  SetModified(false);
}

std::shared_ptr<const TSnapshot> TEditor::TakeSnapshot() const {
  auto state = std::make_shared<TSnapshot>();
  for (const auto &t : m_teams->List()) {
    // The clipboard is stored as an index, since a pointer would not survive the rebuilding of the
    // teams. The size before the append is the index this team is about to get.
    if (m_clipSource != nullptr && &m_clipSource->Team() == t.get())
      state->m_clipTeam = static_cast<int>(state->m_teams.size());
    state->m_teams.push_back(t->Copy(true));
  }
  state->m_clipIsCut = state->m_clipTeam >= 0 && m_clipIsCut;
  return state;
}

// Called after the data has been changed, so the state before it cannot be captured here and comes
// from the previous snapshot. One change's "after" is the next one's "before", shared and not
// copied again.
void TEditor::Changed(const std::string &what) {
  if (m_onChange) {
    TChange change;
    change.m_what = what;
    change.m_before = m_last ? m_last : std::make_shared<TSnapshot>();
    change.m_after = TakeSnapshot();
    auto *players = dynamic_cast<TPlayers *>(m_current);
    // Remembers which list to show on undo: a team's index for its players, -1 for the list of
    // teams.
    change.m_where = players ? m_teams->IndexOf(players->Team()) : -1;
    m_last = change.m_after;
    m_onChange(change);
  }
  SetModified(true);
}

// Refreshes the stored state so that the next change's "before" includes the new marks; otherwise
// undoing that change would bring back the older clipboard.
void TEditor::ClipboardChanged() {
  if (m_onChange) m_last = TakeSnapshot();
}

// Rebuilds the teams from a snapshot and shows the list that `where` names. It calls neither
// Changed nor SetModified, so it adds no undo step and leaves the modified flag to the caller.
void TEditor::Restore(const std::shared_ptr<const TSnapshot> &state, int where) {
  // The documents shown and on the clipboard go with the teams they belong to.
  m_current = nullptr;
  m_clipSource = nullptr;
  m_clipIsCut = false;
  auto teams = std::make_unique<TTeams>(*this);
  // Copies are used so that later edits do not reach the snapshot, which can then be restored
  // again.
  for (const auto &t : state->m_teams) teams->Append(t->Copy(true));
  // The new list is complete before it takes over; the old one is destroyed on the next line,
  // while nothing points into it.
  m_teams.swap(teams);
  teams.reset();
  if (state->m_clipTeam >= 0 && state->m_clipTeam < m_teams->Count()) {
    m_clipSource = &m_teams->PlayersOf(m_teams->Team(state->m_clipTeam));
    m_clipIsCut = state->m_clipIsCut;
  }
  // The next change has to start from the restored state, not from the one that was undone.
  m_last = state;
  // An index that fits no team, such as -1, leads to the list of teams.
  if (where >= 0 && where < m_teams->Count())
    m_teams->PlayersOf(m_teams->Team(where)).Show();
  else
    m_teams->Show();
}

// Notifies the title handler even when the flag stays the same, which NameDocument and Load need
// because the name may have changed.
void TEditor::SetModified(bool modified) {
  m_modified = modified;
  if (m_onTitle) m_onTitle();
}

// A new document with changes reads "Untitled * - Team Editor".
std::string TEditor::Title() const {
  // "%s%s - Team Editor"
  return m_documentName + (m_modified ? " *" : "") + " - Team Editor";
}
