/*
 * Builds the player and team property dialogs, the about box and the error box they share. A
 * property dialog holds a reference to the caller's record, fills its controls from it when
 * constructed, and writes back only in accept, so Cancel leaves the record as it was. Text crosses
 * between database bytes and Qt strings through FromBytes and ToBytes; when ToBytes refuses a
 * text, accept returns early and the dialog stays open. In the player dialog, changes of function
 * or ability also recompute the rating, on a copy of the player.
 */
#include "editor/app/Dialogs.h"

#include <QApplication>
#include <QComboBox>
#include <QFormLayout>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPainter>
#include <QPushButton>
#include <QSlider>
#include <QVBoxLayout>

#include "editor/app/Icons.h"
#include "editor/doc/Cp1252.h"
#include "editor/doc/Documents.h"
#include "editor/doc/SdbFile.h"

namespace {

constexpr Qt::WindowFlags kToolWindow = Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint;

// The caption bar over a group of controls (a raised panel with the text as given).
QLabel *PanelCaption(const QString &text, QWidget *parent) {
  auto *label = new QLabel(text, parent);
  label->setFrameStyle(QFrame::Panel | QFrame::Raised);
  // A label does not paint its background role by itself; without this the bar would show the
  // dialog's colour.
  label->setAutoFillBackground(true);
  label->setBackgroundRole(QPalette::Mid);
  label->setForegroundRole(QPalette::BrightText);
  QFont f = label->font();
  f.setBold(true);
  label->setFont(f);
  return label;
}

QString FromBytes(const std::string &bytes) { return QString::fromStdString(Cp1252ToUtf8(bytes)); }

// The text of an edit as database bytes; false (after saying why) when it holds a
// character the database cannot store.
bool ToBytes(QWidget *parent, QLineEdit *edit, std::string &out) {
  try {
    // Assigned only once the conversion has succeeded, so a refused text leaves out as it was.
    out = NameFromText(edit->text().toStdString());
    return true;
  } catch (const EditorError &e) {
    ShowRefusal(parent, QString::fromStdString(e.what()));
    edit->setFocus();
    return false;
  }
}

// A value outside the list selects nothing: skin 7 in a list of four gives index -1. The accept
// methods skip negative indices for skin, hair and kits, so such a byte survives OK unchanged.
void SetIndex(QComboBox *box, int value) { box->setCurrentIndex(value >= 0 && value < box->count() ? value : -1); }

QIcon Swatch(QColor colour) {
  QPixmap pm(12, 12);
  pm.fill(colour);
  QPainter p(&pm);
  p.setPen(Qt::black);
  // A one-pixel outline reaches one pixel past the given width and height, so 11 covers pixels 0
  // to 11 of the 12. The frame keeps the white swatch visible on a white list.
  p.drawRect(0, 0, 11, 11);
  return QIcon(pm);
}

}  // namespace

void ShowRefusal(QWidget *parent, const QString &text) {
  QApplication::beep();
  // The call returns when the user has closed the box, so ToBytes can then put the focus back into
  // the refused field.
  QMessageBox::critical(parent, "Error", text);
}

// ---------------------------------------------------------------------------

TfPlProps::TfPlProps(TPlayer &player, bool referee, QWidget *parent)
    : QDialog(parent, kToolWindow), m_player(player), m_referee(referee) {
  // m_player refers to the caller's object, which has to outlive the dialog. The widgets are
  // children of the dialog and are deleted with it.
  setWindowTitle("Player Properties");
  setObjectName("TfPlProps");
  auto *layout = new QVBoxLayout(this);

  layout->addWidget(PanelCaption("   General", this));
  auto *general = new QFormLayout;
  eName = new QLineEdit(this);
  eName->setMaxLength(static_cast<int>(kMaxNameLength));
  eNumber = new QLineEdit(this);
  eNumber->setMaxLength(5);
  cbSkin = new QComboBox(this);
  // The position in the list is the value stored in the player, here and for hair and function.
  // Reordering the entries would change the meaning of existing data.
  cbSkin->addItems({"white", "black", "brown", "yellow"});
  cbHair = new QComboBox(this);
  cbHair->addItems({"black", "white", "gray", "yellow", "brown", "red"});
  general->addRow("&Name:", eName);
  general->addRow("N&umber:", eNumber);
  general->addRow("&Skin:", cbSkin);
  general->addRow("&Hair:", cbHair);
  layout->addLayout(general);

  layout->addWidget(PanelCaption("   Abilities", this));
  auto *abilities = new QFormLayout;
  cbFunction = new QComboBox(this);
  // A referee gets a single fixed entry. Fill and FromControls leave the function alone in this
  // case, otherwise index 0 of this list would be stored as a player's function.
  if (referee) {
    cbFunction->addItem("Referee");
    cbFunction->setEnabled(false);
  } else {
    cbFunction->addItems({"Goalkeeper", "Defender", "Midfield", "Forward"});
  }
  abilities->addRow("&Function:", cbFunction);
  eRating = new QLineEdit(this);
  eRating->setEnabled(false);
  // The list rates a player in the position of his place in it; this is the
  // rating in his own function, and says so.
  lRatingRole = new QLabel(this);
  eRating->setToolTip("The rating in the player's own function. The team's list rates each player in the position "
                      "of his place in the line-up.");
  lRatingRole->setToolTip(eRating->toolTip());
  auto *ratingRow = new QHBoxLayout;
  ratingRow->addWidget(eRating);
  ratingRow->addWidget(lRatingRole);
  abilities->addRow("Rating:", ratingRow);
  static const char *const kCaptions[kAbilityCount] = {"Speed:",         "Aceleration:", "Dribble speed:",
                                                        "Shooting:",      "Ground passes:", "Air passes:",
                                                        "Dribbling:",     "Defense:"};
  for (int i = 0; i < kAbilityCount; ++i) {
    auto *bar = new QSlider(Qt::Horizontal, this);
    // The slider clamps what it is given: a stored ability of 120 is shown as 100, and OK then
    // stores 100.
    bar->setRange(0, 100);
    bar->setPageStep(10);
    bar->setTickInterval(5);
    bar->setTickPosition(QSlider::TicksBelow);
    bar->setMinimumWidth(200);
    // The value beside the bar, which the track alone does not tell.
    auto *value = new QLabel(this);
    value->setMinimumWidth(28);
    value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    connect(bar, &QSlider::valueChanged, value, [value](int v) { value->setNum(v); });
    connect(bar, &QSlider::valueChanged, this, [this] { RatingChange(); });
    auto *row = new QHBoxLayout;
    row->addWidget(bar);
    row->addWidget(value);
    abilities->addRow(kCaptions[i], row);
    tbAbilities[i] = bar;
  }
  layout->addLayout(abilities);
  // Connected only now, after the items were added and the sliders created. Adding to an empty box
  // moves its index from -1 to 0, and that signal would run RatingChange on slider pointers that
  // are not yet set.
  connect(cbFunction, &QComboBox::currentIndexChanged, this, [this] { RatingChange(); });

  auto *buttons = new QHBoxLayout;
  bOk = new QPushButton("&Ok", this);
  bOk->setDefault(true);
  bCancel = new QPushButton("Cancel", this);
  bRevert = new QPushButton("&Revert", this);
  buttons->addStretch();
  buttons->addWidget(bOk);
  buttons->addWidget(bCancel);
  buttons->addWidget(bRevert);
  layout->addLayout(buttons);
  connect(bOk, &QPushButton::clicked, this, &TfPlProps::accept);
  connect(bCancel, &QPushButton::clicked, this, &TfPlProps::reject);
  connect(bRevert, &QPushButton::clicked, this, [this] { bRevertClick(); });

  // Has to come last, because the signals it sets off read the function box and the sliders and
  // write to the rating fields.
  Fill();
}

void TfPlProps::Fill() {
  eName->setText(FromBytes(m_player.m_name));
  eNumber->setText(QString::number(m_player.m_number));
  SetIndex(cbSkin, m_player.m_skin);
  SetIndex(cbHair, m_player.m_hair);
  // This may run RatingChange while the sliders still hold their earlier values; the rating it
  // shows is replaced as the loop below sets them.
  if (!m_referee) SetIndex(cbFunction, m_player.m_function);
  for (int i = 0; i < kAbilityCount; ++i) {
    tbAbilities[i]->setValue(m_player.m_abilities[i]);
    // setValue emits nothing when the value stays; the label is set in any case.
    emit tbAbilities[i]->valueChanged(tbAbilities[i]->value());
  }
  RatingChange();
}

// Starts from a copy of the player, so fields without a control here keep their values. Name,
// number, skin and hair are left to accept, which has to check the texts first.
TPlayer TfPlProps::FromControls() const {
  TPlayer p = m_player;
  if (!m_referee && cbFunction->currentIndex() >= 0) p.m_function = static_cast<std::uint8_t>(cbFunction->currentIndex());
  for (int i = 0; i < kAbilityCount; ++i) p.m_abilities[i] = static_cast<std::uint8_t>(tbAbilities[i]->value());
  return p;
}

void TfPlProps::RatingChange() {
  // The rating is worked out on the copy, so moving a slider does not touch m_player before OK.
  TPlayer p = FromControls();
  eRating->setText(QString::number(p.Rating(m_referee ? kReferee : kReserve)));
  lRatingRole->setText(QString("as %1").arg(m_referee ? "referee" : FunctionName(p.m_function)));
}

void TfPlProps::accept() {
  std::string name;
  // The name is checked before anything is stored, so a refusal leaves the player untouched. An
  // empty field is not an error: the old name stays.
  if (!eName->text().isEmpty() && !ToBytes(this, eName, name)) return;
  TPlayer p = FromControls();
  if (!name.empty()) p.m_name = name;
  bool ok = false;
  // A number that is no integer, or does not fit the byte, leaves the old one.
  int number = eNumber->text().trimmed().toInt(&ok);
  // Without the test of ok, a text such as "abc" would store 0, since toInt returns 0 on failure.
  // " 12 " gives 12, while 300 and -1 keep the old number.
  if (ok && number >= 0 && number <= 255) p.m_number = static_cast<std::uint8_t>(number);
  if (cbSkin->currentIndex() >= 0) p.m_skin = static_cast<std::uint8_t>(cbSkin->currentIndex());
  if (cbHair->currentIndex() >= 0) p.m_hair = static_cast<std::uint8_t>(cbHair->currentIndex());
  // The only write to the caller's player, made in one assignment after the checks.
  m_player = p;
  QDialog::accept();
}

// ---------------------------------------------------------------------------

TfTmProps::TfTmProps(TTeam &team, QWidget *parent) : QDialog(parent, kToolWindow), m_team(team) {
  setWindowTitle("Team Properties");
  setObjectName("TfTmProps");
  auto *layout = new QVBoxLayout(this);

  layout->addWidget(PanelCaption("   General", this));
  auto *general = new QFormLayout;
  eName = new QLineEdit(this);
  eName->setMaxLength(static_cast<int>(kMaxNameLength));
  eId = new QLineEdit(this);
  eId->setMaxLength(static_cast<int>(kMaxIdLength));
  cbFormation = new QComboBox(this);
  // Entries follow the order of kFormations, because accept uses the chosen index to look up the
  // value there.
  for (const auto &f : kFormations) cbFormation->addItem(f.m_text);
  general->addRow("&Name:", eName);
  general->addRow("&Identifier:", eId);
  general->addRow("&Formation:", cbFormation);
  layout->addLayout(general);

  // The index of a colour is the byte stored for a kit part, and kSwatches has to keep the same
  // order.
  static const char *const kColours[] = {"Black", "Red", "Green", "Blue", "Cyan", "Magenta", "Yellow", "White"};
  static const QColor kSwatches[] = {Qt::black, Qt::red, Qt::green, Qt::blue, Qt::cyan, Qt::magenta, Qt::yellow,
                                     Qt::white};
  auto *kits = new QHBoxLayout;
  const char *const kSides[] = {"   Kits At Home", "   Kits Away"};
  const char *const kGroups[] = {"   Field Players", "   Goalkeeper"};
  const char *const kParts[] = {"T-Shirt:", "Shorts:", "Socks:"};
  for (int side = 0; side < 2; ++side) {
    auto *column = new QVBoxLayout;
    column->addWidget(PanelCaption(kSides[side], this));
    for (int group = 0; group < 2; ++group) {
      column->addWidget(PanelCaption(kGroups[group], this));
      auto *form = new QFormLayout;
      for (int part = 0; part < 3; ++part) {
        auto *box = new QComboBox(this);
        for (int c = 0; c < 8; ++c) box->addItem(Swatch(kSwatches[c]), kColours[c]);
        form->addRow(kParts[part], box);
        // Twelve boxes in file order without the unused bytes: the socks of the away field players
        // are (1 * 2 + 0) * 3 + 2 = 8.
        cbKits[(side * 2 + group) * 3 + part] = box;
      }
      column->addLayout(form);
    }
    kits->addLayout(column);
  }
  layout->addLayout(kits);

  auto *buttons = new QHBoxLayout;
  bOk = new QPushButton("&Ok", this);
  bOk->setDefault(true);
  bCancel = new QPushButton("Cancel", this);
  buttons->addStretch();
  buttons->addWidget(bOk);
  buttons->addWidget(bCancel);
  layout->addLayout(buttons);
  connect(bOk, &QPushButton::clicked, this, &TfTmProps::accept);
  connect(bCancel, &QPushButton::clicked, this, &TfTmProps::reject);

  eName->setText(FromBytes(team.m_name));
  eId->setText(FromBytes(team.m_id));
  int formation = cbFormation->findText(QString::fromStdString(FormationText(team)));
  // A formation text that is not in the list falls back to the first entry, which OK then stores.
  cbFormation->setCurrentIndex(formation >= 0 ? formation : 0);
  // Kit group g of the file is four bytes: T-shirt, shorts, socks and an unused 0.
  for (int i = 0; i < 12; ++i) SetIndex(cbKits[i], team.m_kits[(i / 3) * 4 + i % 3]);
}

void TfTmProps::accept() {
  std::string name, id;
  // Both texts are converted before either is stored, so a refused identifier does not leave a new
  // name behind.
  if (!eName->text().isEmpty() && !ToBytes(this, eName, name)) return;
  if (!eId->text().isEmpty() && !ToBytes(this, eId, id)) return;
  if (!name.empty()) m_team.m_name = name;
  if (!id.empty()) m_team.m_id = id;
  // With nothing selected the index is -1, which as a size_t would lie far outside the table; max
  // turns it into the first formation.
  m_team.SetFormationValue(kFormations[static_cast<std::size_t>(std::max(0, cbFormation->currentIndex()))].m_value);
  // Uses the same mapping as the constructor, so bytes 3, 7, 11 and 15 are not written.
  for (int i = 0; i < 12; ++i)
    if (cbKits[i]->currentIndex() >= 0)
      m_team.m_kits[(i / 3) * 4 + i % 3] = static_cast<std::uint8_t>(cbKits[i]->currentIndex());
  QDialog::accept();
}

// ---------------------------------------------------------------------------

TAboutBox::TAboutBox(QWidget *parent) : QDialog(parent, kToolWindow) {
  setWindowTitle("About Team Editor");
  setObjectName("TAboutBox");
  auto *layout = new QVBoxLayout(this);
  auto *top = new QHBoxLayout;
  auto *picture = new QLabel(this);
  picture->setPixmap(editor_icons::AboutPicture());
  top->addWidget(picture);
  auto *texts = new QVBoxLayout;
  auto *title = new QLabel("Team Editor", this);
  QFont f("Verdana", 24, QFont::Bold);
  title->setFont(f);
  texts->addWidget(title);
  texts->addWidget(new QLabel("Version 1.00", this));
  top->addLayout(texts);
  layout->addLayout(top);
  auto *line = new QLabel("Edits the teams and players of the Korvalen team database.", this);
  QFont small = line->font();
  // Scaled from the label's own font, so the line follows the size set on the desktop.
  small.setPointSizeF(small.pointSizeF() * 0.85);
  line->setFont(small);
  line->setAlignment(Qt::AlignCenter);
  layout->addWidget(line);
  auto *ok = new QPushButton("OK", this);
  ok->setDefault(true);
  connect(ok, &QPushButton::clicked, this, &QDialog::accept);
  auto *buttons = new QHBoxLayout;
  // Equal stretches on both sides keep the button in the middle.
  buttons->addStretch();
  buttons->addWidget(ok);
  buttons->addStretch();
  layout->addLayout(buttons);
}
