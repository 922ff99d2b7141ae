/*
 * Shows one item model through two Qt views, an icon/list view and a details view, which sit in a
 * stack and share a single selection model. The views pass presses, releases, keys, drags and
 * drops to a TListEvents object, and a finished caption edit goes to a callback instead of into
 * the model. Reset sets the kind of list and its columns, SetRow then fills the rows, and
 * FitColumns belongs after them because it measures their texts. Widths dragged by the user are
 * kept per kind of list; m_fitting keeps widths set by the code out of that store.
 */
#include "editor/app/ListView.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QMouseEvent>
#include <limits>

#include "editor/app/Icons.h"

namespace {
// Marks a drag as one of rows. MainWindow.cpp defines the same string and puts it on its drags; if
// the two differ, the views here ignore those drags.
constexpr char kRowsMime[] = "application/x-korvalen-rows";
}

template <class Base>
TDocItemView<Base>::TDocItemView(TListEvents &events, QWidget *parent) : Base(parent), m_events(events) {
  this->setSelectionMode(QAbstractItemView::ExtendedSelection);
  this->setSelectionBehavior(QAbstractItemView::SelectRows);
  // Clicks and keys never open the caption editor by themselves; EditCaption() calls edit(), which
  // works whatever the triggers are.
  this->setEditTriggers(QAbstractItemView::NoEditTriggers);
  this->setDragEnabled(true);
  this->setAcceptDrops(true);
  this->viewport()->setAcceptDrops(true);
  this->setDragDropMode(QAbstractItemView::DragDrop);
  // Right-button presses must reach the view: a right drag starts there, and the
  // popup menu comes on release, after any drag.
  this->setContextMenuPolicy(Qt::PreventContextMenu);
}

template <class Base>
void TDocItemView<Base>::mousePressEvent(QMouseEvent *event) {
  // Reported before the base class acts, so that the listener knows the button by the time
  // startDrag() runs, which is not told it.
  m_events.ListPressed(event->button());
  Base::mousePressEvent(event);
}

template <class Base>
void TDocItemView<Base>::mouseReleaseEvent(QMouseEvent *event) {
  // The base class goes first, so the selection is settled when the listener picks a popup menu by
  // it.
  Base::mouseReleaseEvent(event);
  m_events.ListReleased(event->button(), event->globalPosition().toPoint());
}

template <class Base>
void TDocItemView<Base>::mouseDoubleClickEvent(QMouseEvent *event) {
  if (event->button() != Qt::LeftButton) return;
  // On empty space a double click counts only with Alt held. The base class is not called for any
  // double click.
  if (!this->indexAt(event->position().toPoint()).isValid() && !(event->modifiers() & Qt::AltModifier)) return;
  m_events.ListDoubleClicked((event->modifiers() & Qt::AltModifier) != 0);
}

template <class Base>
void TDocItemView<Base>::keyPressEvent(QKeyEvent *event) {
  if (m_events.ListKey(event)) return;
  Base::keyPressEvent(event);
}

template <class Base>
void TDocItemView<Base>::startDrag(Qt::DropActions) {
  m_events.ListStartDrag();
}

template <class Base>
void TDocItemView<Base>::dragEnterEvent(QDragEnterEvent *event) {
  // Entering is judged by the same listener call as moving, which works because QDragEnterEvent
  // derives from QDragMoveEvent.
  if (!event->mimeData()->hasFormat(kRowsMime)) return event->ignore();
  m_events.ListDragMove(event);
}

template <class Base>
void TDocItemView<Base>::dragMoveEvent(QDragMoveEvent *event) {
  if (!event->mimeData()->hasFormat(kRowsMime)) return event->ignore();
  m_events.ListDragMove(event);
}

template <class Base>
void TDocItemView<Base>::dragLeaveEvent(QDragLeaveEvent *) {
  m_events.ListDragLeave();
}

template <class Base>
void TDocItemView<Base>::dropEvent(QDropEvent *event) {
  if (!event->mimeData()->hasFormat(kRowsMime)) return event->ignore();
  m_events.ListDrop(event);
}

// The member templates are defined in this file, so each base class in use needs its explicit
// instantiation here, or other files fail to link.
template class TDocItemView<QListView>;
template class TDocItemView<QTreeView>;

QWidget *TCaptionDelegate::createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                                        const QModelIndex &index) const {
  auto *editor = qobject_cast<QLineEdit *>(QStyledItemDelegate::createEditor(parent, option, index));
  // The base class picks the editor by the type of the value; a plain line edit stands in if it
  // gives something else, since the callers rely on QLineEdit.
  if (!editor) editor = new QLineEdit(parent);
  editor->setMaxLength(static_cast<int>(kMaxNameLength));
  m_editor = editor;
  return editor;
}

void TCaptionDelegate::setModelData(QWidget *editor, QAbstractItemModel *, const QModelIndex &index) const {
  auto *line = qobject_cast<QLineEdit *>(editor);
  if (!line || !m_onRenamed) return;
  // Handed on at once, while the row still belongs to the document being edited.
  m_onRenamed(index.row(), line->text());
}

TListViewAdapter::TListViewAdapter(TListEvents &events, QWidget *parent)
    : m_stack(new QStackedWidget(parent)),
      m_icons(new TDocItemView<QListView>(events, m_stack)),
      m_details(new TDocItemView<QTreeView>(events, m_stack)),
      m_iconsDelegate(new TCaptionDelegate(m_stack)),
      m_detailsDelegate(new TCaptionDelegate(m_stack)) {
  m_icons->setModel(&m_model);
  m_details->setModel(&m_model);
  // Must follow both setModel() calls: setModel() gives a view a new selection model, and a shared
  // one has to belong to the same model.
  m_details->setSelectionModel(m_icons->selectionModel());
  m_icons->setItemDelegate(m_iconsDelegate);
  m_details->setItemDelegate(m_detailsDelegate);
  m_details->setRootIsDecorated(false);
  m_details->setItemsExpandable(false);
  m_details->setUniformRowHeights(true);
  m_details->setAllColumnsShowFocus(true);
  m_details->header()->setSectionsClickable(false);
  m_details->header()->setSectionsMovable(false);
  m_details->header()->setStretchLastSection(false);
  m_icons->setMovement(QListView::Static);
  m_icons->setResizeMode(QListView::Adjust);
  m_icons->setUniformItemSizes(true);
  m_stack->addWidget(m_icons);
  m_stack->addWidget(m_details);
  m_stack->setObjectName("lvList");
  SetStyle(TStyle::kDetails);
  QObject::connect(m_details->header(), &QHeaderView::sectionResized, m_stack, [this](int column, int, int size) {
    // Only a resize by the user is recorded. Reset() and FitColumns() raise m_fitting while they
    // set widths, or a fitted width would become the user's minimum.
    if (m_fitting || column < 0 || static_cast<std::size_t>(column) >= m_columns.size()) return;
    std::vector<int> &widths = m_widths[m_kind];
    // Fills the gaps with the document's widths first. With five columns and nothing stored,
    // dragging column 2 stores the five defaults and then replaces the third.
    for (std::size_t i = widths.size(); i < m_columns.size(); ++i) widths.push_back(m_columns[i].m_width);
    widths[static_cast<std::size_t>(column)] = size;
  });
}

int TListViewAdapter::ColumnWidth(std::size_t column) const {
  auto it = m_widths.find(m_kind);
  // A stored width of 0 means none was given, and the document's own width is used.
  if (it != m_widths.end() && column < it->second.size() && it->second[column] > 0) return it->second[column];
  return column < m_columns.size() ? m_columns[column].m_width : 0;
}

// Measures by really resizing the column, so the header sends sectionResized. Call it only while
// m_fitting is set, and set the final width afterwards.
int TListViewAdapter::ContentWidth(int column) const {
  // What the view itself would make the column: the widest row as its
  // delegate draws it (icon, margins and all), or the header's caption.
  m_details->resizeColumnToContents(column);
  return m_details->columnWidth(column);
}

void TListViewAdapter::FitColumns() {
  m_fitting = true;
  int caption = 0;
  for (int c = 0; c < m_model.columnCount(); ++c) {
    const int content = ContentWidth(c);
    if (c == 0) caption = content;
    // The kept width is a minimum: 80 kept and 120 needed gives 120, while 150 kept and 120 needed
    // stays 150.
    m_details->setColumnWidth(c, std::max(ColumnWidth(static_cast<std::size_t>(c)), content));
  }
  m_fitting = false;
  // The icon views show the caption alone: their grid as wide as the widest one.
  if (m_style == TStyle::kSmallIcons || m_style == TStyle::kList) {
    // A widest caption of 100 gives a cell of 150, one of 200 gives 208.
    m_icons->setGridSize(QSize(std::max(150, caption + 8), 20));
  } else if (m_style == TStyle::kLargeIcons) {
    // The width stays between 84 and 160: a caption of 60 gives 84, 120 gives 120 and 300 gives
    // 160. Longer names wrap, as SetStyle() turns word wrap on for this style.
    m_icons->setGridSize(QSize(std::max(84, std::min(caption, 160)), 64));
  }
}

std::vector<int> TListViewAdapter::ColumnWidths(TItemKind kind) const {
  auto it = m_widths.find(kind);
  return it == m_widths.end() ? std::vector<int>() : it->second;
}

void TListViewAdapter::SetColumnWidths(TItemKind kind, const std::vector<int> &widths) { m_widths[kind] = widths; }

QAbstractItemView *TListViewAdapter::CurrentView() const {
  if (m_style == TStyle::kDetails) return m_details;
  return m_icons;
}

void TListViewAdapter::SetStyle(TStyle style) {
  // Asked before m_style changes, because CurrentView() depends on it; the focus then moves to the
  // view that replaces the old one.
  bool hadFocus = CurrentView()->hasFocus();
  m_style = style;
  switch (style) {
    case TStyle::kLargeIcons:
      m_icons->setViewMode(QListView::IconMode);
      m_icons->setIconSize(QSize(32, 32));
      m_icons->setGridSize(QSize(84, 64));
      m_icons->setWordWrap(true);
      break;
    case TStyle::kSmallIcons:
      m_icons->setViewMode(QListView::ListMode);
      m_icons->setFlow(QListView::LeftToRight);
      m_icons->setWrapping(true);
      m_icons->setIconSize(QSize(16, 16));
      m_icons->setGridSize(QSize(150, 20));
      break;
    case TStyle::kList:
      m_icons->setViewMode(QListView::ListMode);
      m_icons->setFlow(QListView::TopToBottom);
      m_icons->setWrapping(true);
      m_icons->setIconSize(QSize(16, 16));
      m_icons->setGridSize(QSize(150, 20));
      break;
    case TStyle::kDetails:
      break;
  }
  // Setting the view mode resets these.
  m_icons->setMovement(QListView::Static);
  m_icons->setDragEnabled(true);
  m_icons->setAcceptDrops(true);
  m_icons->setDragDropMode(QAbstractItemView::DragDrop);
  m_stack->setCurrentWidget(style == TStyle::kDetails ? static_cast<QWidget *>(m_details) : m_icons);
  if (hadFocus) CurrentView()->setFocus();
  // Comes last, since it reads m_style and replaces the starting grid sizes above with ones that
  // fit the captions.
  FitColumns();
}

QLineEdit *TListViewAdapter::CaptionEditor() const {
  for (TCaptionDelegate *d : {m_iconsDelegate, m_detailsDelegate}) {
    QLineEdit *editor = d->Editor();
    // A closed editor can exist for a while, hidden, before Qt deletes it, so visibility is tested
    // too. After the deletion the QPointer is null.
    if (editor && editor->isVisible()) return editor;
  }
  return nullptr;
}

void TListViewAdapter::Reset(TItemKind kind, const std::vector<TListColumn> &columns) {
  // The kind and the columns are stored before any width is set, because ColumnWidth() looks both
  // up.
  m_kind = kind;
  m_columns = columns;
  // The rows are about to go, so the old highlight must not be cleared on a new row of the same
  // number.
  m_highlight = -1;
  m_model.clear();
  m_model.setColumnCount(static_cast<int>(columns.size()));
  QStringList labels;
  for (const auto &c : columns) labels << QString::fromStdString(c.m_caption);
  m_model.setHorizontalHeaderLabels(labels);
  for (std::size_t i = 0; i < columns.size(); ++i) {
    if (!columns[i].m_tip.empty())
      m_model.setHeaderData(static_cast<int>(i), Qt::Horizontal, QString::fromStdString(columns[i].m_tip),
                            Qt::ToolTipRole);
  }
  m_fitting = true;
  for (std::size_t i = 0; i < columns.size(); ++i) m_details->setColumnWidth(static_cast<int>(i), ColumnWidth(i));
  m_fitting = false;
}

void TListViewAdapter::SetRow(int row, const TListRow &data) {
  // Made on the first call and not at program start, because QPixmap needs the application object
  // to exist.
  static const QIcon team = editor_icons::Item(TItemKind::kTeam), player = editor_icons::Item(TItemKind::kPlayer);
  static const QIcon teamGhost = editor_icons::Item(TItemKind::kTeam, true),
                     playerGhost = editor_icons::Item(TItemKind::kPlayer, true);
  const QIcon &icon = m_kind == TItemKind::kTeam ? (data.m_marked ? teamGhost : team)
                                                 : (data.m_marked ? playerGhost : player);
  const int columns = m_model.columnCount();
  // A row number at or past the end appends one row and is corrected to its index: with 3 rows,
  // row 7 becomes row 3. Only column 0 is editable, as it holds the caption.
  if (row >= m_model.rowCount()) {
    QList<QStandardItem *> items;
    for (int c = 0; c < columns; ++c) {
      auto *item = new QStandardItem;
      item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsDragEnabled | Qt::ItemIsDropEnabled |
                     (c == 0 ? Qt::ItemIsEditable : Qt::NoItemFlags));
      items << item;
    }
    m_model.appendRow(items);
    row = m_model.rowCount() - 1;
  }
  const QBrush text = data.m_marked ? m_stack->palette().brush(QPalette::Disabled, QPalette::Text) : QBrush();
  for (int c = 0; c < columns; ++c) {
    QStandardItem *item = m_model.item(row, c);
    // Column 0 is the caption and column c shows sub-item c - 1; columns without a sub-item are
    // set to empty text, which also clears an old value.
    std::string value = c == 0 ? data.m_caption
                        : static_cast<std::size_t>(c - 1) < data.m_subItems.size() ? data.m_subItems[c - 1]
                                                                                    : std::string();
    item->setText(QString::fromStdString(value));
    if (c == 0) item->setIcon(icon);
    item->setForeground(text);
  }
}

bool TListViewAdapter::IsSelected(int row) const {
  // True only when the whole row is selected, which is why SetSelected() works with the Rows flag.
  return Selection()->isRowSelected(row, QModelIndex());
}

void TListViewAdapter::SetSelected(int row, bool selected) {
  QModelIndex index = m_model.index(row, 0);
  Selection()->select(index, (selected ? QItemSelectionModel::Select : QItemSelectionModel::Deselect) |
                                 QItemSelectionModel::Rows);
}

void TListViewAdapter::EditCaption(int row) {
  QModelIndex index = m_model.index(row, 0);
  if (!index.isValid()) return;
  QAbstractItemView *view = CurrentView();
  view->setFocus();
  // NoUpdate moves the current index without touching the selection.
  Selection()->setCurrentIndex(index, QItemSelectionModel::NoUpdate);
  view->scrollTo(index);
  view->edit(index);
}

int TListViewAdapter::RowAt(QPoint pos) const {
  if (m_style == TStyle::kDetails) {
    // A point left of the first column counts as in the first column.
    pos.setX(std::max(pos.x(), m_details->columnViewportPosition(0)));
    // An invalid index has row -1, which is the answer for no row.
    return m_details->indexAt(pos).row();
  }
  return m_icons->indexAt(pos).row();
}

int TListViewAdapter::DropRowAt(int x, int y) const {
  int row = RowAt(QPoint(x, y));
  if (row >= 0 || m_style == TStyle::kDetails || m_style == TStyle::kList) return row;
  // In the icon styles the row nearest the point is taken.
  long best = std::numeric_limits<long>::max();
  for (int r = 0; r < m_model.rowCount(); ++r) {
    QRect rect = m_icons->visualRect(m_model.index(r, 0));
    // The distance is 0 on an axis where the point lies within the cell. A point 10 left of a cell
    // and level with it gives 10 * 10 + 0 = 100.
    long dx = x < rect.left() ? rect.left() - x : x > rect.right() ? x - rect.right() : 0;
    long dy = y < rect.top() ? rect.top() - y : y > rect.bottom() ? y - rect.bottom() : 0;
    long d = dx * dx + dy * dy;
    // The strict comparison lets the first of two equally near rows win; with no rows the result
    // stays -1.
    if (d < best) {
      best = d;
      row = r;
    }
  }
  return row;
}

int TListViewAdapter::CurrentRow() const {
  QModelIndex current = Selection()->currentIndex();
  return current.isValid() ? current.row() : -1;
}

void TListViewAdapter::SetDropHighlight(int row) {
  if (row == m_highlight) return;
  auto paint = [this](int r, const QBrush &brush) {
    // The old row may have been removed since it was highlighted, and -1 stands for none; both are
    // skipped.
    if (r < 0 || r >= m_model.rowCount()) return;
    for (int c = 0; c < m_model.columnCount(); ++c) m_model.item(r, c)->setBackground(brush);
  };
  paint(m_highlight, QBrush());
  m_highlight = row;
  paint(m_highlight, m_stack->palette().brush(QPalette::Active, QPalette::Highlight).color().lighter(160));
}
