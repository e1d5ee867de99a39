/*
 * Builds a fixed-layout Qt dialog whose widgets mirror a TFractionInput and pass every user action
 * on to it. Load binds the input and a message callback, sizes the window with FittingWidth and
 * Arrange, and then Sync copies the input's toggle state, list and selection into the widgets. The
 * Syncing_ flag keeps those programmatic changes from being reported back to the input as user
 * actions. Action slots go through AfterAction, which resyncs, shows any message and ends the
 * dialog once the input says it is closed. TQtFractionWindow creates one form on first use and
 * reuses it for every modal run.
 */
#include "cabinet/qt/FractionForm.h"

#include <QFontMetrics>
#include <QGuiApplication>
#include <algorithm>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>

#include "dialogs/XiDialog.h"
#include "dialogs/qt/DialogStyle.h"
#include "dialogs/qt/MessageForm.h"

namespace trevona {

// Every widget is parented to the dialog, so Qt deletes them with it; the first Arrange lays them
// out at ClientWidth with an empty heading, before Load sizes the window for a real caption.
TFractionForm::TFractionForm(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("FractionForm"));
  setWindowFlags(Qt::Tool | Qt::WindowStaysOnTopHint);
  setWindowTitle(QStringLiteral("Fraction Helper"));
  setModal(true);
  setFixedSize(ClientWidth, ClientHeight);
  setAttribute(Qt::WA_StyledBackground, true);

  Heading_ = new QLabel(this);
  Heading_->setObjectName(QStringLiteral("Heading"));
  Heading_->setWordWrap(true);
  Heading_->setTextFormat(Qt::PlainText);
  Heading_->setStyleSheet(QStringLiteral("background: transparent;"));
  QFont bold = Heading_->font();
  bold.setBold(true);
  Heading_->setFont(bold);

  Measure_ = new QLabel(QStringLiteral("Inches:"), this);
  Measure_->setObjectName(QStringLiteral("Measure"));
  Measure_->setStyleSheet(QStringLiteral("background: transparent;"));

  Edit1_ = new QLineEdit(this);
  Edit1_->setObjectName(QStringLiteral("Edit1"));
  // The filter lets eventFilter see Up and Down before the line edit handles them.
  Edit1_->installEventFilter(this);

  StyleList_ = new QPushButton(QStringLiteral("1/32"), this);
  StyleList_->setObjectName(QStringLiteral("StyleList"));
  StyleList_->setCheckable(true);
  // Without auto-default the dialog does not make this button its default, so Return in the box
  // reaches Edit1Return instead of pressing a button.
  StyleList_->setAutoDefault(false);
  StyleList_->setToolTip(QStringLiteral("Show the fractions in 1/32 steps."));

  FractionListing_ = new QListWidget(this);
  FractionListing_->setObjectName(QStringLiteral("FractionListing"));
  FractionListing_->setAlternatingRowColors(true);
  FractionListing_->setSelectionMode(QAbstractItemView::SingleSelection);

  FractionAbort_ = new QPushButton(QStringLiteral("No Fraction"), this);
  FractionAbort_->setObjectName(QStringLiteral("FractionAbort"));
  FractionAbort_->setAutoDefault(false);
  FractionAbort_->setToolTip(QStringLiteral("Use the whole number only."));

  Arrange();

  // textEdited fires only for typing, not for setText, so the text placed by Load does not count
  // as an edit.
  connect(Edit1_, &QLineEdit::textEdited, this, &TFractionForm::Edit1Change);
  connect(Edit1_, &QLineEdit::returnPressed, this, &TFractionForm::Edit1Return);
  // A click and an activation (Enter or a double click, depending on the style) both pick the row.
  connect(FractionListing_, &QListWidget::itemClicked, this, &TFractionForm::FractionListingClick);
  connect(FractionListing_, &QListWidget::itemActivated, this, &TFractionForm::FractionListingClick);
  connect(FractionListing_, &QListWidget::itemSelectionChanged, this, &TFractionForm::FractionListingSelectionChange);
  connect(FractionAbort_, &QPushButton::clicked, this, &TFractionForm::FractionAbortClick);
  connect(StyleList_, &QPushButton::clicked, this, &TFractionForm::StyleListClick);
}

// Texts must be set before FittingWidth runs, because it measures the window title and the
// Measure_ label.
void TFractionForm::Load(TFractionInput& input, std::function<void(const std::string&)> showMessage) {
  Input_ = &input;
  ShowMessage_ = std::move(showMessage);
  const TDialogColours& colours = input.Colours();
  setStyleSheet(PanelStyle(QStringLiteral("FractionForm"), colours.Panel) + ButtonStyle(colours.Buttons) +
                ListStyle(colours.Lists) +
                QStringLiteral("QLabel { color: %1; }").arg(ToQColor(colours.Text).name()));
  setWindowTitle(QString::fromStdString(input.Caption()));
  Heading_->setText(QString::fromStdString(input.Caption()));
  Measure_->setText(QString::fromStdString(input.Measure()));
  Width_ = FittingWidth();
  Arrange();
  Edit1_->setToolTip(QString::fromStdString(input.Hint()));
  // A whole number that is too long is told, not cut: the input judges
  // what was typed. Decimals and millimetres keep their length.
  Edit1_->setMaxLength(input.ListVisible() ? 32767 : input.MaxLength());
  FractionListing_->setVisible(input.ListVisible());
  StyleList_->setEnabled(input.StyleListEnabled());
  FractionAbort_->setEnabled(input.AbortEnabled());
  // Sync runs before the text is placed; Syncing_ is raised around setText so no handler takes the
  // loaded text for typing.
  Sync();
  Syncing_ = true;
  Edit1_->setText(QString::fromStdString(input.EditText()));
  Syncing_ = false;

  // The dialog is centred on its own screen, or on the primary one; with no screen at all it stays
  // where it is.
  QScreen* screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
  if (screen) move(screen->availableGeometry().center() - QPoint(width() / 2, height() / 2));
}

// Example: a prompt measuring 200 px gives 216, which is above ClientWidth 142; on a screen 180 px
// wide it is clamped to 180, but never below 142.
int TFractionForm::FittingWidth() const {
  int width = std::max(ClientWidth, TitleBarWidth(windowTitle()));
  width = std::max(width, Measure_->fontMetrics().horizontalAdvance(Measure_->text()) + 16);
  // Never wider than the screen: there the title bar may cut the caption,
  // and the heading above the box still shows it whole.
  if (const QScreen* screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen())
    width = std::min(width, std::max(ClientWidth, screen->availableGeometry().width()));
  return width;
}

void TFractionForm::Arrange() {
  // The heading takes the lines its text needs at the window's width.
  const int width = Width_ - 16;
  int headingHeight = 0;
  if (!Heading_->text().isEmpty()) {
    // The 65536-pixel height limit means the wrapped text is never cut short; 2 px are added as
    // margin.
    headingHeight = Heading_->fontMetrics()
                        .boundingRect(QRect(0, 0, width, 1 << 16), Qt::TextWordWrap, Heading_->text())
                        .height() +
                    2;
  }
  Heading_->setVisible(headingHeight > 0);
  Heading_->setGeometry(8, 6, width, headingHeight);
  // Every control below the heading moves down by top. Example: a 30 px heading gives top 34 and a
  // window 287 + 34 = 321 px high.
  const int top = headingHeight > 0 ? headingHeight + 4 : 0;
  Measure_->setGeometry(8, top + 6, width, 16);
  // The box takes the room the 1/32 button leaves at the right.
  Edit1_->setGeometry(8, top + 24, width - 64, 22);
  StyleList_->setGeometry(Width_ - 66, top + 24, 58, 22);
  FractionListing_->setGeometry(8, top + 52, width, 196);
  FractionAbort_->setGeometry(8, top + 254, width, 26);
  setFixedSize(Width_, ClientHeight + top);
}

void TFractionForm::Sync() {
  if (!Input_) return;
  Syncing_ = true;
  StyleList_->setChecked(Input_->StyleListDown());
  const auto& listing = Input_->Listing();
  // The list is rebuilt only when its count or any row text differs, so an unchanged list keeps
  // its scroll position.
  bool reload = FractionListing_->count() != static_cast<int>(listing.size());
  for (int i = 0; !reload && i < FractionListing_->count(); ++i)
    reload = FractionListing_->item(i)->text().toStdString() != listing[static_cast<std::size_t>(i)];
  if (reload) {
    FractionListing_->clear();
    for (const auto& text : listing) FractionListing_->addItem(QString::fromStdString(text));
    // A list loaded anew opens at its top: the scroll of the longer list it
    // replaced would hide its first rows.
    FractionListing_->scrollToTop();
  }
  // A row of -1 leaves no current row; the selection signals raised here are ignored because
  // Syncing_ is set.
  FractionListing_->setCurrentRow(Input_->Selected());
  if (Input_->Selected() < 0) FractionListing_->clearSelection();
  if (Input_->Selected() >= 0) FractionListing_->scrollToItem(FractionListing_->item(Input_->Selected()));
  Syncing_ = false;
}

void TFractionForm::AfterAction(const std::string& message) {
  // Sync runs first so the widgets show the input's new state while a modal message is open.
  Sync();
  if (!message.empty() && ShowMessage_) ShowMessage_(message);
  if (Input_ && Input_->Closed()) {
    done(QDialog::Accepted);
  } else if (!message.empty()) {
    Edit1_->setFocus();
    Edit1_->selectAll();
  }
}

void TFractionForm::Edit1Change(const QString& text) {
  if (!Input_ || Syncing_) return;
  // Typing only reports the change and shows a message; it neither resyncs the widgets nor closes
  // the dialog.
  std::string message = Input_->EditChanged(text.toStdString());
  if (!message.empty() && ShowMessage_) ShowMessage_(message);
}

void TFractionForm::Edit1Return() {
  if (!Input_) return;
  AfterAction(Input_->PressEnter());
}

void TFractionForm::FractionListingClick(QListWidgetItem* item) {
  // If a click and an activation both arrive for one pick, the second is dropped once the first
  // has closed the input.
  if (!Input_ || !item || Input_->Closed()) return;
  AfterAction(Input_->ClickItem(FractionListing_->row(item)));
}

// Only a selected row counts: the list makes its first row current, without
// selecting it, when it takes the focus.
void TFractionForm::FractionListingSelectionChange() {
  if (!Input_ || Syncing_) return;
  const auto selected = FractionListing_->selectedItems();
  Input_->SelectItem(selected.isEmpty() ? -1 : FractionListing_->row(selected.front()));
}

void TFractionForm::FractionAbortClick() {
  if (!Input_) return;
  AfterAction(Input_->AbortClick());
}

void TFractionForm::StyleListClick() {
  if (!Input_) return;
  // The button's checked state is not trusted: Sync resets it from the input's StyleListDown.
  Input_->StyleListClick();
  Sync();
}

void TFractionForm::reject() {
  // The input is told first, so it records closing through Escape or the title-bar close box
  // before the dialog ends.
  if (Input_) Input_->CloseWindow();
  done(QDialog::Rejected);
}

void TFractionForm::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // The form is reused across runs, so each showing puts the focus back in the box with its text
  // selected.
  Edit1_->setFocus();
  Edit1_->selectAll();
}

bool TFractionForm::eventFilter(QObject* watched, QEvent* event) {
  if (watched == Edit1_ && event->type() == QEvent::KeyPress && Input_ && Input_->ListVisible()) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (key == Qt::Key_Down || key == Qt::Key_Up) {
      const int count = static_cast<int>(Input_->Listing().size());
      int row = Input_->Selected();
      // Example with 5 rows: from no selection, Down gives 0 and Up gives 4; Down at row 4 and Up
      // at row 0 stay where they are.
      if (key == Qt::Key_Down) row = row < 0 ? 0 : std::min(row + 1, count - 1);
      else row = row < 0 ? count - 1 : std::max(row - 1, 0);
      Input_->SelectItem(row);
      Sync();
      // Returning true consumes the key, so the line edit does not also move its cursor.
      return true;
    }
  }
  return QDialog::eventFilter(watched, event);
}

TQtFractionWindow::TQtFractionWindow(IMessagePresenter* messages) : Messages_(messages) {}
TQtFractionWindow::~TQtFractionWindow() = default;

TFractionForm* TQtFractionWindow::Form() {
  // The form is created without a parent and is owned by Form_ for the window's lifetime.
  if (!Form_) Form_ = std::make_unique<TFractionForm>();
  return Form_.get();
}

void TQtFractionWindow::RunModal(TFractionInput& input) {
  TFractionForm* form = Form();
  form->Load(input, [this](const std::string& text) { ShowMessage(text); });
  form->exec();
  // If exec returned without the input closing, CloseWindow is called so the caller always gets a
  // closed input.
  if (!input.Closed()) input.CloseWindow();
}

void TQtFractionWindow::ShowMessage(const std::string& text) {
  // Presenter order: the one given to the constructor, then the default presenter, then a
  // temporary Qt message box.
  IMessagePresenter* presenter = Messages_ ? Messages_ : DefaultMessagePresenter();
  if (presenter) {
    presenter->ShowStandardMessage(text);
  } else {
    TQtMessagePresenter().ShowStandardMessage(text);
  }
}

}  // namespace trevona
