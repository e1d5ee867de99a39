#include "dialogs/qt/MessageForm.h"

#include <QApplication>
#include <QEventLoop>
#include <QList>
#include <QGuiApplication>
#include <QIcon>
#include <QLabel>
#include <QMessageBox>
#include <QPixmap>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QScrollArea>
#include <QFrame>
#include <QStyle>
#include <algorithm>

#include "dialogs/qt/DialogStyle.h"
#include "dialogs/qt/FreshWindowRule.h"
#include "platform/Files.h"
#include "platform/qt/FileBytes.h"

namespace trevona {

QString MessageText(const std::string& text) {
  QString s = QString::fromStdString(PrintableText(text));
  s.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  s.replace(QLatin1Char('\r'), QLatin1Char('\n'));
  // A length in fractions is one word: "-1 1/8" never breaks between its
  // whole inches and its fraction at the end of a line.
  static const QRegularExpression fraction(QStringLiteral("(\\d) (\\d+/\\d)"));
  s.replace(fraction, QStringLiteral("\\1") + QChar(QChar::Nbsp) + QStringLiteral("\\2"));
  return s;
}

namespace {

// What the window manager adds above and below the client area, at most.
constexpr int kFrameHeight = 48;
// The message's part of a box cut to the screen: a few lines at least.
constexpr int kLeastTextHeight = 60;

const char* ButtonName(TBoxButton which) {
  switch (which) {
    case TBoxButton::Ok: return "OkButton";
    case TBoxButton::Yes: return "YesButton";
    case TBoxButton::No: return "NoButton";
    case TBoxButton::None: return "";
  }
  return "";
}

QPixmap IconFor(const TMessageBoxLayout& box, QStyle* style) {
  if (!box.IconFile.empty()) {
    const QPixmap file = PixmapOfFile(box.IconFile);
    if (!file.isNull()) return file;
  }
  QStyle::StandardPixmap standard = QStyle::SP_MessageBoxInformation;
  switch (box.IconKind) {
    case TBoxKind::Information: standard = QStyle::SP_MessageBoxInformation; break;
    case TBoxKind::Question:
    case TBoxKind::ThreeWay: standard = QStyle::SP_MessageBoxQuestion; break;
    case TBoxKind::Error: standard = QStyle::SP_MessageBoxCritical; break;
    case TBoxKind::Warning: standard = QStyle::SP_MessageBoxWarning; break;
  }
  return style->standardIcon(standard).pixmap(box.Icon.Width, box.Icon.Height);
}

void CentreOnScreen(QWidget* window) {
  QScreen* screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
  if (!screen) return;
  QRect area = screen->availableGeometry();
  window->move(area.center() - QPoint(window->width() / 2, window->height() / 2));
}

// The frame's top-left at `at`, moved in as far as needed for the whole box
// to stay on the screen that holds `at`.
void PlaceOnScreen(QWidget* window, QPoint at) {
  QScreen* screen = QGuiApplication::screenAt(at);
  if (!screen) screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
  if (screen) {
    const QRect area = screen->availableGeometry();
    const QSize frame = window->frameGeometry().size().expandedTo(window->size());
    at.setX(std::max(area.left(), std::min(at.x(), area.right() + 1 - frame.width())));
    at.setY(std::max(area.top(), std::min(at.y(), area.bottom() + 1 - frame.height())));
  }
  window->move(at);
}

}  // namespace

TMessageForm::TMessageForm(const TMessageBoxLayout& box, QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("MessageForm"));
  // A box opens where the last one stood, under the hand that answered it:
  // it takes only what is given to it.
  TFreshWindowRule::Install();
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowStaysOnTopHint);
  setWindowTitle(QString::fromStdString(box.Caption));
  setModal(true);
  setFixedSize(box.ClientWidth, box.ClientHeight);

  ThePanel_ = new QWidget(this);
  ThePanel_->setObjectName(QStringLiteral("ThePanel"));
  ThePanel_->setAttribute(Qt::WA_StyledBackground, true);
  ThePanel_->setGeometry(0, 0, box.ClientWidth, box.ClientHeight);
  ThePanel_->setStyleSheet(PanelStyle(QStringLiteral("ThePanel"), box.Panel) + ButtonStyle(box.ButtonColours));

  Icon_ = new QLabel(ThePanel_);
  Icon_->setObjectName(QStringLiteral("Icon"));
  QPixmap icon = IconFor(box, style());
  Icon_->setPixmap(icon);
  Icon_->setAlignment(Qt::AlignCenter);
  Icon_->setGeometry(box.Icon.Left, box.Icon.Top, icon.isNull() ? box.Icon.Width : icon.width(),
                     icon.isNull() ? box.Icon.Height : icon.height());
  Icon_->setAttribute(Qt::WA_TranslucentBackground, true);

  Mess_ = new QLabel(ThePanel_);
  Mess_->setObjectName(QStringLiteral("Mess"));
  Mess_->setText(MessageText(box.Message));
  Mess_->setTextFormat(Qt::PlainText);
  Mess_->setWordWrap(true);
  Mess_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  Mess_->setGeometry(box.Text.Left, box.Text.Top, box.Text.Width, box.Text.Height);
  QFont font(QString::fromStdString(box.Font.Name));
  font.setPointSize(box.Font.PointSize > 0 ? box.Font.PointSize : 8);
  Mess_->setFont(font);
  Mess_->setStyleSheet(QStringLiteral("background: transparent; color: %1;").arg(ToQColor(box.TextColour).name()));

  // The layout's size is the least the box takes: a longer message, or a
  // path no line can break, makes it grow until every word is read.
  int wider = 0, taller = 0;
  {
    const QFontMetrics metrics(font);
    const QString text = Mess_->text();
    int width = box.Text.Width;
    QRect needed = metrics.boundingRect(QRect(0, 0, width, 1 << 20), Qt::TextWordWrap, text);
    if (needed.width() > width) {
      int most = 1000;
      if (QScreen* s = QGuiApplication::primaryScreen()) most = s->availableGeometry().width() - box.ClientWidth + box.Text.Width - 40;
      width = std::max(box.Text.Width, std::min(needed.width() + 2, most));
      needed = metrics.boundingRect(QRect(0, 0, width, 1 << 20), Qt::TextWordWrap, text);
    }
    wider = width - box.Text.Width;
    taller = std::max(0, needed.height() + 2 - box.Text.Height);
  }
  // A box never grows past the screen: its buttons stay where they can be
  // pressed, and a message too long for it scrolls in its place.
  int cut = 0;
  if (QScreen* s = QGuiApplication::primaryScreen()) {
    const int most = s->availableGeometry().height() - kFrameHeight;
    cut = std::clamp(box.ClientHeight + taller - most, 0, std::max(0, box.Text.Height + taller - kLeastTextHeight));
  }
  setFixedSize(box.ClientWidth + wider, box.ClientHeight + taller - cut);
  ThePanel_->setGeometry(0, 0, box.ClientWidth + wider, box.ClientHeight + taller - cut);
  if (cut > 0) {
    auto* scroll = new QScrollArea(ThePanel_);
    scroll->setObjectName(QStringLiteral("MessScroll"));
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    scroll->setWidgetResizable(true);
    scroll->setStyleSheet(QStringLiteral("QScrollArea { background: transparent; }"));
    scroll->viewport()->setAutoFillBackground(false);
    scroll->setWidget(Mess_);
    scroll->setGeometry(box.Text.Left, box.Text.Top, box.Text.Width + wider, box.Text.Height + taller - cut);
    taller -= cut;
  } else {
    Mess_->setGeometry(box.Text.Left, box.Text.Top, box.Text.Width + wider, box.Text.Height + taller);
  }

  for (const auto& b : box.Buttons) {
    auto* button = new QPushButton(QString::fromStdString(b.Caption), ThePanel_);
    button->setObjectName(QString::fromLatin1(ButtonName(b.Button)));
    // The row of buttons stays centred below the message.
    const int captionWidth = button->fontMetrics().horizontalAdvance(button->text()) + 12;
    const int width = std::max(b.Bounds.Width, captionWidth);
    button->setGeometry(b.Bounds.Left + wider / 2 - (width - b.Bounds.Width) / 2, b.Bounds.Top + taller, width,
                        b.Bounds.Height);
    // Enter answers the button that has the focus, and only that one: a
    // box never takes a Yes from a key aimed at another button.
    button->setAutoDefault(true);
    const TBoxButton which = b.Button;
    connect(button, &QPushButton::clicked, this, [this, which] { ButtonClicked(which); });
    Buttons_[which] = button;
  }
  if (!box.Buttons.empty()) {
    const auto focused = Buttons_.find(box.Focused);
    (focused != Buttons_.end() ? focused->second : Buttons_[box.Buttons.front().Button])->setFocus();
  }
  Centred_ = box.Centred;
  PlaceAt_ = QPoint(box.Left, box.Top);
  if (Centred_) CentreOnScreen(this);
  else PlaceOnScreen(this, PlaceAt_);
}

void TMessageForm::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  if (!Centred_) PlaceOnScreen(this, PlaceAt_);
}

QPushButton* TMessageForm::Button(TBoxButton which) const {
  auto it = Buttons_.find(which);
  return it == Buttons_.end() ? nullptr : it->second;
}

void TMessageForm::ButtonClicked(TBoxButton which) {
  Pressed_ = which;
  done(QDialog::Accepted);
}

void TMessageForm::reject() {
  // Escape and the close box answer a notice with its one button. A
  // question has no button for them: a yes/no question's No may be the
  // answer that drops work, and each button of the three-way box does
  // something (the room's pick box moves, measures or deletes), so the box
  // closes with no answer and the command that asked goes no further.
  if (Buttons_.size() == 1) return ButtonClicked(Buttons_.begin()->first);
  Pressed_ = TBoxButton::None;
  done(QDialog::Rejected);
}

namespace {
// A box answered hands the keys back to the window it stood over. The box
// had the keyboard while it stood; without a window manager to hand them
// back (or with one that does not), the window would stay without them,
// and the next keys a person types would go nowhere.
void GiveBackTheKeys(const QPointer<QWidget>& over) {
  if (!over || !over->isVisible() || over->isActiveWindow()) return;
  // Not past a modal window that stands now (a form the box was not over).
  const QWidget* modal = QApplication::activeModalWidget();
  if (!modal || modal == over->window()) over->activateWindow();
}

// The boxes of the program standing on the screen.
QList<QDialog*> StandingBoxes() {
  QList<QDialog*> boxes;
  for (QWidget* top : QApplication::topLevelWidgets())
    if ((qobject_cast<TMessageForm*>(top) || qobject_cast<QMessageBox*>(top)) && top->isVisible())
      boxes.append(static_cast<QDialog*>(top));
  return boxes;
}

// Only one box stands at a time. A box asked for while another stands comes
// from what went on meanwhile (a print system's answer, a clock): it waits
// until the person has answered the one standing, so that the click or key
// meant for that one answers it and nothing else.
void WaitForTheStandingBox() {
  for (QList<QDialog*> standing = StandingBoxes(); !standing.isEmpty(); standing = StandingBoxes()) {
    QEventLoop wait;
    bool answered = false;
    for (QDialog* box : standing) {
      QObject::connect(box, &QDialog::finished, &wait, [&] {
        answered = true;
        wait.quit();
      });
      QObject::connect(box, &QObject::destroyed, &wait, [&] {
        answered = true;
        wait.quit();
      });
    }
    wait.exec();
    // The program is on its way out: every event loop ends at once.
    if (!answered) return;
  }
}
}  // namespace

TBoxButton TQtMessagePresenter::ShowBox(const TMessageBoxLayout& box) {
  WaitForTheStandingBox();
  const QPointer<QWidget> over = QApplication::activeWindow();
  TBoxButton pressed;
  {
    TMessageForm form(box, over);
    form.exec();
    pressed = form.Pressed();
  }
  GiveBackTheKeys(over);
  return pressed;
}

void TQtMessagePresenter::ShowStandardMessage(const std::string& text) {
  QString title = QGuiApplication::applicationDisplayName();
  if (title.isEmpty()) title = QStringLiteral("Trevona 3D");
  WaitForTheStandingBox();
  const QPointer<QWidget> over = QApplication::activeWindow();
  {
    QMessageBox box(QMessageBox::Information, title, MessageText(text), QMessageBox::Ok, over);
    // Above the windows that stay on top, as the program's own boxes are.
    box.setWindowFlag(Qt::WindowStaysOnTopHint, true);
    box.setTextFormat(Qt::PlainText);
    box.exec();
  }
  GiveBackTheKeys(over);
}

}  // namespace trevona
