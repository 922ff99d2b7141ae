#pragma once

#include <QLineEdit>
#include <QListView>
#include <QPointer>
#include <QStackedWidget>
#include <QStandardItemModel>
#include <QStyledItemDelegate>
#include <QTreeView>
#include <functional>
#include <map>
#include <vector>

#include "editor/doc/Documents.h"



// What the list's mouse, key and drag events mean to the main window.
class TListEvents {
 public:
  virtual ~TListEvents() = default;
  virtual void ListPressed(Qt::MouseButton button) = 0;
  virtual void ListStartDrag() = 0;
  virtual void ListReleased(Qt::MouseButton button, QPoint global) = 0;
  virtual void ListDoubleClicked(bool alt) = 0;
  virtual bool ListKey(QKeyEvent *event) = 0;
  virtual void ListDragMove(QDragMoveEvent *event) = 0;
  virtual void ListDragLeave() = 0;
  virtual void ListDrop(QDropEvent *event) = 0;
};

// One of the two item views of the list (icons and list styles, or details);
// it hands its events to the main window.
template <class Base>
class TDocItemView : public Base {
 public:
  TDocItemView(TListEvents &events, QWidget *parent);

 protected:
  void mousePressEvent(QMouseEvent *event) override;
  void mouseReleaseEvent(QMouseEvent *event) override;
  void mouseDoubleClickEvent(QMouseEvent *event) override;
  void keyPressEvent(QKeyEvent *event) override;
  void startDrag(Qt::DropActions supported) override;
  void dragEnterEvent(QDragEnterEvent *event) override;
  void dragMoveEvent(QDragMoveEvent *event) override;
  void dragLeaveEvent(QDragLeaveEvent *event) override;
  void dropEvent(QDropEvent *event) override;

 private:
  TListEvents &m_events;
};

// The in-place caption editor: at most 31 characters; a finished edit is handed
// on, the model itself is left to the document.
class TCaptionDelegate : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;
  QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
  void setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const override;
  QLineEdit *Editor() const { return m_editor; }
  std::function<void(int, const QString &)> m_onRenamed;

 private:
  mutable QPointer<QLineEdit> m_editor;
};

// The list view `lvList`: one model shown by an icon/list view or a details view
// in the four view styles, sharing one selection.
class TListViewAdapter : public IListView {
 public:
  enum class TStyle { kLargeIcons, kSmallIcons, kList, kDetails };

  TListViewAdapter(TListEvents &events, QWidget *parent);

  QWidget *Widget() { return m_stack; }
  QAbstractItemView *CurrentView() const;
  QItemSelectionModel *Selection() const { return m_icons->selectionModel(); }
  QStandardItemModel &Model() { return m_model; }
  TStyle Style() const { return m_style; }
  void SetStyle(TStyle style);
  // The caption editor while it is open, else null.
  QLineEdit *CaptionEditor() const;
  void SetDropHighlight(int row);
  // The row under a point of the current view's viewport, the first column
  // standing in for a point left of it in details view; -1 for none.
  int RowAt(QPoint pos) const;
  // The current row (for the keyboard's context menu), or -1.
  int CurrentRow() const;

  // Widens every column of the details view, and the grid of the icon views,
  // to the texts shown, never narrower than the width the user last gave a
  // column (at first the document's own).
  void FitColumns();
  // The widths the user gave the columns of a kind of list, to keep them
  // between runs; empty for none.
  std::vector<int> ColumnWidths(TItemKind kind) const;
  void SetColumnWidths(TItemKind kind, const std::vector<int> &widths);

  void SetOnRenamed(const std::function<void(int, const QString &)> &handler) {
    m_iconsDelegate->m_onRenamed = handler;
    m_detailsDelegate->m_onRenamed = handler;
  }

  void Reset(TItemKind kind, const std::vector<TListColumn> &columns) override;
  int RowCount() const override { return m_model.rowCount(); }
  void SetRow(int row, const TListRow &data) override;
  void RemoveRow(int row) override { m_model.removeRow(row); }
  bool IsSelected(int row) const override;
  void SetSelected(int row, bool selected) override;
  void EditCaption(int row) override;
  int DropRowAt(int x, int y) const override;

 private:
  QStandardItemModel m_model;
  QStackedWidget *m_stack;
  TDocItemView<QListView> *m_icons;
  TDocItemView<QTreeView> *m_details;
  // One delegate per view: a view answers only to editors it made.
  TCaptionDelegate *m_iconsDelegate;
  TCaptionDelegate *m_detailsDelegate;
  TStyle m_style = TStyle::kDetails;
  TItemKind m_kind = TItemKind::kTeam;
  std::vector<TListColumn> m_columns;
  int m_highlight = -1;
  // The user's column widths by kind of list.
  std::map<TItemKind, std::vector<int>> m_widths;
  bool m_fitting = false;  // widths being set here, not by the user

  int ColumnWidth(std::size_t column) const;
  // The width the column's contents need.
  int ContentWidth(int column) const;
};
