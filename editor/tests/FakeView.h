/*
 * Stands in for the window side of the editor: a list view kept in vectors and property dialogs
 * that answer from preset fields. The documents write rows into the view and read the selection
 * back, while a test sets the selection and inspects the rows. Rows and selection flags are
 * parallel vectors that must keep the same length.
 */
#pragma once

#include <string>
#include <vector>

#include "editor/doc/Documents.h"

// A list view in memory for testing the documents without a window.
class FakeView : public IListView {
 public:
  void Reset(TItemKind kind, const std::vector<TListColumn> &columns) override {
    m_kind = kind;
    m_columns = columns;
    m_rows.clear();
    m_selected.clear();
  }
  int RowCount() const override { return static_cast<int>(m_rows.size()); }
  // A row equal to the count is appended unselected; an existing row keeps its selection. Beyond
  // that, at() throws.
  void SetRow(int row, const TListRow &data) override {
    if (row == RowCount()) {
      m_rows.push_back(data);
      m_selected.push_back(false);
    } else {
      m_rows.at(row) = data;
    }
  }
  // Both vectors lose the entry, or later flags would belong to the wrong rows.
  void RemoveRow(int row) override {
    m_rows.erase(m_rows.begin() + row);
    m_selected.erase(m_selected.begin() + row);
  }
  bool IsSelected(int row) const override { return m_selected.at(row); }
  void SetSelected(int row, bool selected) override { m_selected.at(row) = selected; }
  void EditCaption(int row) override { m_editing = row; }
  int DropRowAt(int, int y) const override { return y; }  // tests drop on row y

  // Replaces the whole selection, so an empty list clears it.
  void Select(std::vector<int> rows) {
    m_selected.assign(m_rows.size(), false);
    for (int r : rows) m_selected.at(r) = true;
  }
  std::vector<std::string> Captions() const {
    std::vector<std::string> c;
    for (const auto &r : m_rows) c.push_back(r.m_caption);
    return c;
  }

  TItemKind m_kind = TItemKind::kTeam;
  std::vector<TListColumn> m_columns;
  std::vector<TListRow> m_rows;
  std::vector<bool> m_selected;
  int m_editing = -1;
};

// Dialogs that answer as told and apply a change on OK.
class FakeDialogs : public IPropertyDialogs {
 public:
  bool EditPlayer(TPlayer &player, bool referee) override {
    // Recorded even when the dialog is cancelled.
    m_lastReferee = referee;
    if (m_ok && m_player) m_player(player);
    return m_ok;
  }
  bool EditTeam(TTeam &team) override {
    if (m_ok && m_team) m_team(team);
    return m_ok;
  }
  bool m_ok = true;
  bool m_lastReferee = false;
  std::function<void(TPlayer &)> m_player;
  std::function<void(TTeam &)> m_team;
};
