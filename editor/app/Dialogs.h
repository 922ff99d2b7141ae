#pragma once

#include <QDialog>
#include <array>

#include "editor/doc/Team.h"

class QComboBox;
class QLineEdit;
class QSlider;
class QLabel;
class QPushButton;

// Player properties (TfPlProps): name, number, skin, hair, function and the
// eight abilities, with the rating shown as they change.
class TfPlProps : public QDialog {
 public:
  TfPlProps(TPlayer &player, bool referee, QWidget *parent);

  QLineEdit *eName;
  QLineEdit *eNumber;
  QComboBox *cbSkin;
  QComboBox *cbHair;
  QComboBox *cbFunction;
  QLineEdit *eRating;
  QLabel *lRatingRole;  // which function the rating is for
  std::array<QSlider *, kAbilityCount> tbAbilities;
  QPushButton *bOk;
  QPushButton *bCancel;
  QPushButton *bRevert;

  void accept() override;

 private:
  void Fill();
  void RatingChange();
  // Revert: every control again from the player.
  void bRevertClick() { Fill(); }
  TPlayer FromControls() const;

  TPlayer &m_player;
  bool m_referee;
};

// Team properties (TfTmProps): name, identifier, formation and the twelve kit colours.
class TfTmProps : public QDialog {
 public:
  TfTmProps(TTeam &team, QWidget *parent);

  QLineEdit *eName;
  QLineEdit *eId;
  QComboBox *cbFormation;
  // Home field players, home goalkeeper, away field players, away goalkeeper;
  // each T-shirt, shorts, socks.
  std::array<QComboBox *, 12> cbKits;
  QPushButton *bOk;
  QPushButton *bCancel;

  void accept() override;

 private:
  TTeam &m_team;
};

// About Team Editor.
class TAboutBox : public QDialog {
 public:
  explicit TAboutBox(QWidget *parent);
};

// Shows the editor's error message box text for a refused name, used by the dialogs.
void ShowRefusal(QWidget *parent, const QString &text);
