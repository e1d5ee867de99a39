/*
 * The Qt open and save form: a shell list, a drive box, a name box and a type box on a skinned
 * panel, plus a presenter that keeps one form per kind. TShellListBox mirrors a TShellListModel:
 * the model's OnListed rebuilds the rows, and clicks, picks and renames go back to the model.
 * TShellDriveBox lists the mounted drives and the listed folder, and sends a chosen drive to the
 * list's model. TFileForm::Run copies one dialog's settings into the form, lists the exchange's
 * folder and blocks in exec(); the model's OnChange keeps the name and drive boxes in step.
 */
#include "dialogs/qt/FileForms.h"

#include <QApplication>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QTimer>
#include <QToolButton>
#include <algorithm>

#include "dialogs/qt/DialogStyle.h"
#include "skin/qt/XiWidgets.h"

namespace trevona {

namespace {
QString Q(const std::string& s) { return QString::fromStdString(s); }

// Names and folders are the system's bytes; a name that is no UTF-8 text
// shows with stand-in characters, so an item keeps its bytes beside it.
constexpr int kBytesRole = Qt::UserRole + 1;
QByteArray Bytes(const std::string& s) { return QByteArray::fromStdString(s); }

// Files whose Picture is negative get the plain file icon; other files get the link icon.
QIcon EntryIcon(const TShellEntry& entry) {
  QStyle* style = QApplication::style();
  switch (entry.Kind) {
    case TShellEntryKind::PathUp: return style->standardIcon(QStyle::SP_FileDialogToParent);
    case TShellEntryKind::Current: return style->standardIcon(QStyle::SP_DirOpenIcon);
    case TShellEntryKind::Subfolder: return style->standardIcon(QStyle::SP_DirIcon);
    case TShellEntryKind::File: break;
  }
  return style->standardIcon(entry.Picture < 0 ? QStyle::SP_FileIcon : QStyle::SP_FileLinkIcon);
}

// RAM drives borrow the DVD icon; hard disks fall through to the hard-disk icon after the switch.
QIcon DriveIcon(TDrivePicture picture) {
  QStyle* style = QApplication::style();
  switch (picture) {
    case TDrivePicture::FloppyDisk: return style->standardIcon(QStyle::SP_DriveFDIcon);
    case TDrivePicture::NetworkCn: return style->standardIcon(QStyle::SP_DriveNetIcon);
    case TDrivePicture::CdRomDisk: return style->standardIcon(QStyle::SP_DriveCDIcon);
    case TDrivePicture::RamMem: return style->standardIcon(QStyle::SP_DriveDVDIcon);
    case TDrivePicture::HardDisk: break;
  }
  return style->standardIcon(QStyle::SP_DriveHDIcon);
}
}  // namespace

// ================================================================ list

TShellListBox::TShellListBox(QWidget* parent) : QListWidget(parent) {
  setObjectName(QStringLiteral("ShellListBox1"));
  // Top-to-bottom flow with wrapping makes the entries run down in columns and scroll sideways;
  // Adjust lays them out again as the list resizes.
  setFlow(QListView::TopToBottom);
  setWrapping(true);
  setResizeMode(QListView::Adjust);
  setUniformItemSizes(true);
  setIconSize(QSize(16, 16));
  setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  // Every listing by the model rebuilds the rows from its entries.
  Model.OnListed = [this] { Refresh(); };
  // The override cursor is a stack, so each busy-true must be matched by a busy-false, or the wait
  // cursor stays.
  Model.OnBusy = [](bool busy) {
    if (busy)
      QApplication::setOverrideCursor(Qt::WaitCursor);
    else
      QApplication::restoreOverrideCursor();
  };
  // Entering a folder rebuilds the rows, so it runs after the click's own
  // handling has finished with the row that was clicked.
  connect(this, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) {
    // The row number is taken now because Refresh's clear() deletes the item before the deferred
    // call runs.
    const int r = row(item);
    QTimer::singleShot(0, this, [this, r] { ClickEntry(r); });
  });
  // What a multi-select showing picks is named in the name box at once.
  connect(this, &QListWidget::itemSelectionChanged, this, [this] {
    // Refresh's clear() and setCurrentRow emit selection changes; ignoring them keeps a half-built
    // list from overwriting the model's pick.
    if (Refreshing_ || !Model.MultiSelect) return;
    std::vector<int> rows;
    for (const QListWidgetItem* item : selectedItems()) rows.push_back(row(item));
    // selectedItems follows the order of selection, so the rows are sorted into list order before
    // the model sees them.
    std::sort(rows.begin(), rows.end());
    Model.SetPicked(std::move(rows));
  });
  connect(this, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem* item) {
    const int r = row(item);
    // The deferred ClickEntry queued by the click runs first. FileDoubleClicked fires only if the
    // model then holds a file selected at this same row, so double-clicking a folder, which enters
    // it, does not accept.
    QTimer::singleShot(0, this, [this, r] {
      if (Model.FileSelected() && r == Model.SelectedIndex()) emit FileDoubleClicked();
    });
  });
}

void TShellListBox::SetColumns(int columns) {
  // At least one column keeps the division safe, and each cell is at least 40 pixels wide. For
  // example, a 448-pixel viewport with 3 columns gives cells 149 wide and 16 high.
  Columns_ = std::max(1, columns);
  setGridSize(QSize(std::max(40, viewport()->width() / Columns_), 16));
}

// The cell width depends on the viewport width, so the grid is recomputed at each resize.
void TShellListBox::resizeEvent(QResizeEvent* event) {
  QListWidget::resizeEvent(event);
  SetColumns(Columns_);
}

void TShellListBox::Refresh() {
  Refreshing_ = true;
  // The rename editor's row is about to be deleted, so the editor goes first.
  DropRenameEditor();
  clear();
  // The selection mode is set again on each refresh, because the model's MultiSelect can change
  // between showings.
  setSelectionMode(Model.MultiSelect ? QAbstractItemView::ExtendedSelection : QAbstractItemView::SingleSelection);
  for (const TShellEntry& e : Model.Entries()) {
    auto* item = new QListWidgetItem(EntryIcon(e), Q(e.Text));
    item->setData(kBytesRole, Bytes(e.Text));
    addItem(item);
  }
  // In a multi-select showing the current folder is only marked, so that
  // the entries the user picks are the whole selection.
  if (Model.SelectedIndex() >= 0 && Model.SelectedIndex() < count())
    setCurrentRow(Model.SelectedIndex(),
                  Model.MultiSelect ? QItemSelectionModel::NoUpdate : QItemSelectionModel::ClearAndSelect);
  // From here on, selection changes come from the user and reach the model.
  Refreshing_ = false;
}

void TShellListBox::ClickEntry(int r) {
  // The list may have been rebuilt between the click and this deferred call, so a row that no
  // longer exists is ignored.
  if (r < 0 || r >= count()) return;
  Model.ItemClicked(r);
}

// Returns the stored bytes of each picked row in list order, not the displayed text.
std::vector<std::string> TShellListBox::SelectedTexts() const {
  std::vector<int> rows;
  for (const QListWidgetItem* item : selectedItems()) rows.push_back(row(item));
  std::sort(rows.begin(), rows.end());
  std::vector<std::string> texts;
  for (int r : rows) texts.push_back(item(r)->data(kBytesRole).toByteArray().toStdString());
  return texts;
}

// Emitted before the base handling; the form uses it to drop an open rename editor.
void TShellListBox::mousePressEvent(QMouseEvent* event) {
  emit ListMouseDown();
  QListWidget::mousePressEvent(event);
}

// A second call focuses the editor already open instead of making another.
void TShellListBox::BeginRename() {
  if (RenameEditor_) {
    RenameEditor_->setFocus();
    return;
  }
  const int r = Model.SelectedIndex();
  if (r < 0 || r >= count()) return;
  const TShellEntry& entry = Model.Entries()[r];
  // Only the selected file or the current folder can be renamed.
  if (entry.Kind != TShellEntryKind::File && entry.Kind != TShellEntryKind::Current) return;
  // The old name and whether it was a file are kept now, because the selection can change while
  // the editor is open.
  RenameOld_ = entry.Text;
  RenameFile_ = Model.FileSelected();
  auto* editor = new QLineEdit(viewport());
  editor->setObjectName(QStringLiteral("RenameEditor"));
  editor->setFrame(false);
  editor->setStyleSheet(QStringLiteral("QLineEdit { border: 1px dotted red; }"));
  const QRect rect = visualItemRect(item(r));
  // The editor starts 20 pixels in, past the 16-pixel icon, and is 25 pixels wider than the name.
  editor->setGeometry(rect.left() + 20, rect.top(),
                      fontMetrics().horizontalAdvance(Q(entry.Text)) + 25, rect.height());
  editor->setText(Q(entry.Text));
  // Only Return commits a rename; the form's list-mouse-down handler and Refresh drop the editor
  // without renaming.
  connect(editor, &QLineEdit::returnPressed, this, [this] { FinishRename(); });
  RenameEditor_ = editor;
  editor->show();
  editor->selectAll();
  editor->setFocus();
}

// The pointer is cleared before the editor is hidden, so re-entry finds none. deleteLater lets
// this run from inside the editor's own returnPressed signal.
void TShellListBox::DropRenameEditor() {
  if (!RenameEditor_) return;
  QLineEdit* editor = RenameEditor_;
  RenameEditor_ = nullptr;
  editor->hide();
  editor->deleteLater();
}

void TShellListBox::FinishRename() {
  if (!RenameEditor_) return;
  // A name that is no UTF-8 text shows with stand-in characters: left as it
  // was shown, it is still its own bytes.
  const QString text = RenameEditor_->text();
  const std::string typed = text == Q(RenameOld_) ? RenameOld_ : text.toStdString();
  // The text is read before the editor goes, and the editor is gone before the model renames, so
  // any listing the rename causes finds none open.
  DropRenameEditor();
  Model.RenameSelected(RenameOld_, RenameFile_, typed);
}

// ================================================================ drive box

TShellDriveBox::TShellDriveBox(QWidget* parent) : QComboBox(parent) {
  setObjectName(QStringLiteral("ShellDriveBox1"));
  setIconSize(QSize(16, 16));
  // Rows below an inserted folder row are one past their drive's index, so they are shifted back.
  // With FolderRow_ 3, row 5 chooses drive 4 and row 2 chooses drive 2.
  connect(this, &QComboBox::activated, this, [this](int row) {
    if (row == FolderRow_) return;  // the folder listed already
    ChooseDrive(row > FolderRow_ && FolderRow_ >= 0 ? row - 1 : row);
  });
}

void TShellDriveBox::SetTextCase(TTextCase textCase) {
  // The current path's bytes are kept across the refill, so the same drive or folder is chosen
  // again in the new case.
  const QByteArray current = currentData().toByteArray();
  TextCase_ = textCase;
  FillDrives();
  if (!current.isEmpty()) SelectDrive(current.toStdString());
}

void TShellDriveBox::FillDrives() {
  // Signals stay blocked while the box is rebuilt. The folder row was removed by clear(), so its
  // index is reset.
  QSignalBlocker block(this);
  clear();
  FolderRow_ = -1;
  // Each item carries its drive's path bytes as data, next to the cased text.
  Drives_ = MakeDriveEntries(MountedVolumes(), HomeFolder(), TextCase_);
  for (const TDriveEntry& d : Drives_) addItem(DriveIcon(d.Picture), Q(d.Text), Bytes(d.Path));
}

void TShellDriveBox::SelectDrive(const std::string& folder) {
  QSignalBlocker block(this);
  // The old folder row goes first, so drive rows line up with Drives_ again before the lookup.
  if (FolderRow_ >= 0) removeItem(FolderRow_);
  FolderRow_ = -1;
  const int drive = DriveIndexFor(Drives_, folder);
  // An empty folder, or one that is exactly a drive's path, selects the drive row alone; a drive
  // of -1 leaves no row current.
  if (folder.empty() || (drive >= 0 && Drives_[static_cast<std::size_t>(drive)].Path == folder)) {
    setCurrentIndex(drive);
    return;
  }
  // The folder row sits just below its drive, or at row 0 when no drive matches.
  FolderRow_ = drive + 1;
  // A long path keeps its end, the folder's own name, in sight.
  QStyleOptionComboBox option;
  initStyleOption(&option);
  // Room is the edit field's width less the icon and 8 pixels, with at least 40 pixels given to
  // the text.
  const int room = style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, this).width() -
                   iconSize().width() - 8;
  const QString text = fontMetrics().elidedText(Q(folder), Qt::ElideLeft, std::max(room, 40));
  insertItem(FolderRow_, style()->standardIcon(QStyle::SP_DirOpenIcon), text, Bytes(folder));
  // The full path stays readable in the tooltip however the text was cut.
  setItemData(FolderRow_, Q(folder), Qt::ToolTipRole);
  setCurrentIndex(FolderRow_);
}

void TShellDriveBox::ChooseDrive(int index) {
  // Indexes outside Drives_, or a box not yet tied to a list, do nothing.
  if (index < 0 || index >= static_cast<int>(Drives_.size()) || !DirList_) return;
  DirList_->Model.ChangeDir(Drives_[index].Path);
}

// ================================================================ form

fs::path& TFileForm::LastFolder(bool save) {
  // One remembered folder per kind, shared by every form and kept for the whole run: index 1 for
  // save, 0 for open.
  static fs::path folders[2];
  return folders[save ? 1 : 0];
}

TFileForm::TFileForm(bool save, QWidget* parent) : QDialog(parent), Save_(save) {
  setObjectName(save ? QStringLiteral("SaveForm") : QStringLiteral("OpenForm"));
  // The window has a title bar, system menu and close box but no minimise or maximise, and stays
  // on top.
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                 Qt::WindowCloseButtonHint | Qt::WindowStaysOnTopHint);
  // Fixed at the least width; Arrange widens it to the title each time the form runs.
  setFixedSize(kLeastWidth, kHeight);
  QFont f(QStringLiteral("MS Sans Serif"));
  f.setPixelSize(11);
  setFont(f);

  XiPanel1 = new TXiPanel(this);
  XiPanel1->setObjectName(QStringLiteral("XiPanel1"));
  XiPanel1->setGeometry(0, 0, kLeastWidth, kHeight);

  // The form's font is not the one its places were measured for: a caption
  // grows to its text, towards the field it names when that leaves room.
  auto label = [&](const char* text, int x, int y, int w, int h, int fieldLeft) {
    auto* l = new QLabel(QString::fromUtf8(text), XiPanel1);
    const int needed = l->fontMetrics().horizontalAdvance(l->text()) + 2;
    if (needed > w) {
      // For example, "Look in:" needing 50 pixels at x 56 would end at 106, past 104 - 4, so it
      // moves to x 50.
      if (x + needed > fieldLeft - 4) x = std::max(0, fieldLeft - 4 - needed);
      w = needed;
    }
    l->setGeometry(x, y, w, h);
    return l;
  };
  auto small = [&](const char* name, int x, const char* hint, QStyle::StandardPixmap icon) {
    auto* b = new TXiButton(XiPanel1);
    b->setObjectName(QString::fromUtf8(name));
    b->setGeometry(x, 8, 22, 22);
    b->setToolTip(QString::fromUtf8(hint));
    b->WriteGlyph(style()->standardIcon(icon).pixmap(16, 16).toImage());
    // Without auto-default, a focused small button does not become the dialog's default and answer
    // Enter.
    b->setAutoDefault(false);
    return b;
  };
  auto place = [&](const char* name, int y, const char* text, QStyle::StandardPixmap icon) {
    auto* b = new TXiGroupButton(XiPanel1);
    b->setObjectName(QString::fromUtf8(name));
    // Wide enough for "My Documents" in the fonts found here; the list
    // starts at 104.
    b->setGeometry(6, y, 94, 65);
    b->setText(QString::fromUtf8(text));
    b->WriteGlyph(style()->standardIcon(icon).pixmap(32, 32).toImage());
    b->SetButtonLayout(TButtonLayout::blGlyphTop);
    // Place buttons show their glyph above the text and light up under the mouse.
    b->SetHotTrack(true);
    return b;
  };

  label("Look in:", 56, 12, 38, 13, 104);
  ShellDriveBox1 = new TShellDriveBox(XiPanel1);
  // As wide as the row allows before the small buttons: a drive's path and
  // kind are read in full.
  ShellDriveBox1->setGeometry(104, 8, 276, 22);
  // The small buttons start 32 pixels apart from x 384; Arrange moves them right as the form
  // widens.
  LastFolderVisit = small("LastFolderVisit", 384, "Go back to last folder visited.", QStyle::SP_ArrowUp);
  History = small("History", 416, "Go back one into history.", QStyle::SP_ArrowBack);
  MakeFolder = small("MakeFolder", 448, "Create a folder.", QStyle::SP_FileDialogNewFolder);
  EditButton = small("EditButton", 480, "Edit the name of a folder or file.", QStyle::SP_FileDialogDetailedView);
  DeleteButton = small("DeleteButton", 512, "Delete a file or folder.", QStyle::SP_TrashIcon);
  // The four places are stacked 65 pixels apart, starting at y 38.
  ButtonRec = place("ButtonRec", 38, "My Recent", QStyle::SP_FileDialogContentsView);
  ButtonDesk = place("ButtonDesk", 103, "Desktop", QStyle::SP_DesktopIcon);
  ButtonDocs = place("ButtonDocs", 168, "My Documents", QStyle::SP_DirHomeIcon);
  ButtonNet = place("ButtonNet", 233, "My Network", QStyle::SP_DriveNetIcon);
  ShellListBox1 = new TShellListBox(XiPanel1);
  ShellListBox1->setGeometry(104, 37, 448, 261);
  label("File name:", 104, 311, 48, 13, 208);
  ComboBox1 = new QComboBox(XiPanel1);
  ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
  ComboBox1->setEditable(true);
  ComboBox1->setInsertPolicy(QComboBox::NoInsert);
  ComboBox1->setGeometry(208, 305, 241, 21);
  label("Files of type:", 104, 335, 59, 13, 208);
  ComboBox2 = new QComboBox(XiPanel1);
  ComboBox2->setObjectName(QStringLiteral("ComboBox2"));
  ComboBox2->setEditable(true);
  ComboBox2->setInsertPolicy(QComboBox::NoInsert);
  ComboBox2->setGeometry(208, 332, 241, 21);
  AcceptButton = new TXiButton(XiPanel1);
  AcceptButton->setText(save ? QStringLiteral("Save") : QStringLiteral("Open"));
  AcceptButton->setObjectName(save ? QStringLiteral("SaveButton") : QStringLiteral("OpenButton"));
  AcceptButton->setToolTip(save ? QStringLiteral("Save this file.") : QStringLiteral("Open the file."));
  AcceptButton->setGeometry(472, 304, 75, 23);
  // The cast holds because the button was created as a TXiButton just above.
  static_cast<TXiButton*>(AcceptButton)->WriteGlyph(style()->standardIcon(QStyle::SP_DialogOkButton).pixmap(16, 16).toImage());
  AcceptButton->setAutoDefault(false);
  CancelButton = new TXiButton(XiPanel1);
  CancelButton->setText(QStringLiteral("Cancel"));
  CancelButton->setObjectName(save ? QStringLiteral("CancleSave") : QStringLiteral("CancleOpen"));
  CancelButton->setToolTip(QStringLiteral("Cancel the operation."));
  CancelButton->setGeometry(472, 331, 75, 23);
  static_cast<TXiButton*>(CancelButton)->WriteGlyph(style()->standardIcon(QStyle::SP_DialogCancelButton).pixmap(16, 16).toImage());
  CancelButton->setAutoDefault(false);

  ShellDriveBox1->SetDirList(ShellListBox1);
  // SetTextCase fills the drive list at once, with drives shown upper case.
  ShellDriveBox1->SetTextCase(TTextCase::tcUpperCase);
  ShellListBox1->Model.SafeFolders = DefaultSafeFolders();
  // Every model change brings the name box and the drive box up to date.
  ShellListBox1->Model.OnChange = [this] { SyncFromModel(); };

  // Tab order: list, name, type, drive, History, LastFolderVisit,
  // MakeFolder, accept, cancel, EditButton, the place buttons, DeleteButton.
  std::vector<QWidget*> order = {ShellListBox1, ComboBox1, ComboBox2, ShellDriveBox1, History, LastFolderVisit,
                                 MakeFolder,    AcceptButton, CancelButton, EditButton};
  // The place buttons come in a different tab order on the save form than on the open form.
  if (save)
    order.insert(order.end(), {ButtonNet, ButtonDocs, ButtonDesk, ButtonRec});
  else
    order.insert(order.end(), {ButtonDesk, ButtonRec, ButtonDocs, ButtonNet});
  order.push_back(DeleteButton);
  // Each widget is chained to the next, from the list through to DeleteButton.
  for (std::size_t i = 1; i < order.size(); ++i) setTabOrder(order[i - 1], order[i]);

  connect(AcceptButton, &QPushButton::clicked, this, [this] { AcceptClick(); });
  connect(CancelButton, &QPushButton::clicked, this, [this] { CancelClick(); });
  connect(History, &QPushButton::clicked, this, [this] { ShellListBox1->Model.GoBack(); });
  connect(LastFolderVisit, &QPushButton::clicked, this, [this] { LastFolderVisitClick(); });
  connect(MakeFolder, &QPushButton::clicked, this, [this] { ShellListBox1->Model.MakeNewFolder(); });
  connect(EditButton, &QPushButton::clicked, this, [this] { ShellListBox1->BeginRename(); });
  connect(DeleteButton, &QPushButton::clicked, this, [this] { ShellListBox1->Model.DeleteSelected(); });
  // Each place passes its own number to GetSpecialFolder.
  connect(ButtonRec, &QToolButton::clicked, this, [this] { PlaceClick(9); });
  connect(ButtonDesk, &QToolButton::clicked, this, [this] { PlaceClick(8); });
  connect(ButtonDocs, &QToolButton::clicked, this, [this] { PlaceClick(4); });
  connect(ButtonNet, &QToolButton::clicked, this, [this] { PlaceClick(10); });
  // Enter in the name box accepts the form just as the accept button does.
  connect(ComboBox1->lineEdit(), &QLineEdit::returnPressed, this, [this] { AcceptClick(); });
  connect(ShellListBox1, &TShellListBox::FileDoubleClicked, this, [this] { AcceptClick(); });
  // A mouse press in the list drops an open rename editor without renaming.
  connect(ShellListBox1, &TShellListBox::ListMouseDown, this, [this] { ShellListBox1->DropRenameEditor(); });
}

void TFileForm::SyncFromModel() {
  const TShellListModel& m = ShellListBox1->Model;
  // The text is replaced only when it differs, then selected whole, so the next key types over it.
  if (ComboBox1->currentText().toStdString() != m.NameText()) ComboBox1->setEditText(Q(m.NameText()));
  ComboBox1->lineEdit()->selectAll();
  ShellDriveBox1->SelectDrive(m.Directory());
  ComboBox1->setFocus();
}

void TFileForm::ApplyFormColors(const TFileDialog& dialog) {
  // Without a skin, the colours come from the set kept for the dialog's kind.
  const TFileDialogColourSet& set = TFileDialog::ClassColours(dialog.Kind);
  const TPanelColours& panel = dialog.Gradient ? dialog.Gradient->Panel : set.Panel;
  const TButtonColours& buttons = dialog.Gradient ? dialog.Gradient->Buttons : set.Buttons;
  for (TXiPanel* p : findChildren<TXiPanel*>()) {
    p->SetIndexedColor(0, panel.Face);
    p->SetIndexedColor(1, panel.Gradient);
    p->SetIndexedColor(2, panel.Light);
    p->SetIndexedColor(3, panel.Dark);
  }
  // With a skin the buttons keep their own gradient switch.
  TButtonColours from = buttons;
  for (TXiButton* b : findChildren<TXiButton*>()) {
    // TXiButtons take all 25 colours, focus included; group buttons below take only the 24 state
    // colours.
    for (int i = 0; i <= 24; ++i) b->SetIndexedColor(i, ButtonColourAt(from, i));
    if (!dialog.Gradient) b->WriteGradient(buttons.GradientFace);
  }
  for (TXiGroupButton* b : findChildren<TXiGroupButton*>()) {
    for (int i = 0; i < 24; ++i) b->SetIndexedColor(i, ButtonColourAt(from, i));
    if (!dialog.Gradient) b->WriteGradient(buttons.GradientFace);
  }
  // The list uses the skin's rows, or rows derived from the panel actually applied.
  ShellListBox1->setStyleSheet(
      ListStyle(dialog.Gradient ? dialog.Gradient->Lists : ListColoursForPanel(panel)));
}

void TFileForm::Run(const TFileDialog& dialog, TFileDialogExchange& exchange) {
  // Exchange_ is set only while the form runs, so a click that arrives afterwards finds it null
  // and does nothing.
  Exchange_ = &exchange;
  ShellListBox1->SetColumns(exchange.Columns);
  ApplyFormColors(dialog);
  ShellListBox1->Model.ClearHistory();
  ComboBox1->clear();
  ComboBox1->setEditText(QString());
  EditButton->setEnabled(dialog.EditOption);
  MakeFolder->setEnabled(dialog.CreateFolderOption);
  setWindowTitle(Q(dialog.Title));
  // A title that holds an instruction is read whole in the title bar: the
  // form widens to it, up to the screen's width, and the list and the name
  // boxes take the room.
  int width = std::max(kLeastWidth, TitleBarWidth(windowTitle()));
  // The form fits its title up to the available screen width, but never goes below kLeastWidth,
  // even on a narrower screen.
  if (const QScreen* screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen())
    width = std::min(width, std::max(kLeastWidth, screen->availableGeometry().width()));
  // The form is arranged at its width before FormShow lists the folder.
  Arrange(width);
  FormShow();
  // exec() blocks until accept, done or reject ends the form.
  exec();
  ShellListBox1->DropRenameEditor();
  Exchange_ = nullptr;
}

void TFileForm::Arrange(int width) {
  // Widths left of the buttons grow by the extra width and the right-hand buttons shift by it.
  // With 100 extra pixels, the drive box is 376 wide, the small buttons start at 484 and the list
  // is 548 wide.
  const int more = width - kLeastWidth;
  setFixedSize(width, kHeight);
  XiPanel1->setGeometry(0, 0, width, kHeight);
  ShellDriveBox1->setGeometry(104, 8, 276 + more, 22);
  int x = 384 + more;
  for (QPushButton* b : {LastFolderVisit, History, MakeFolder, EditButton, DeleteButton}) {
    b->move(x, 8);
    x += 32;
  }
  ShellListBox1->setGeometry(104, 37, 448 + more, 261);
  ComboBox1->setGeometry(208, 305, 241 + more, 21);
  ComboBox2->setGeometry(208, 332, 241 + more, 21);
  AcceptButton->move(472 + more, 304);
  CancelButton->move(472 + more, 331);
}

void TFileForm::FormShow() {
  TFileDialogExchange& ex = *Exchange_;
  DeleteButton->setEnabled(!ex.MultiSelect);
  // Cancelled starts true, so any way out that does not change it reports a cancel.
  ex.Cancelled = true;
  // A static field, so boxes raised by any list model take this exchange's skin.
  TShellListModel::MessageGradient = ex.Gradient;
  TShellListModel& m = ShellListBox1->Model;
  m.MultiSelect = ex.MultiSelect;
  m.InitialFile = ex.FileName;
  m.HistoryPrompt = ex.HistoryPrompt;
  m.LastFolderPrompt = ex.LastFolderPrompt;
  m.CreateFolderPrompt = ex.CreateFolderPrompt;
  // The mask is set before the folder is read, so the fresh listing below
  // is the only one.
  if (m.Mask() != ex.Mask) {
    // OnListed is put back unchanged afterwards. A new mask also clears the folder history.
    auto listed = m.OnListed;
    m.OnListed = nullptr;
    m.SetMask(ex.Mask);
    m.OnListed = listed;
    m.ClearHistory();
  }
  ComboBox2->setEditText(Q(ex.Mask));
  // The drive list is refilled before the folder is entered, so the drive box can find the
  // folder's drive.
  ShellDriveBox1->FillDrives();
  m.ChangeDir(ex.Directory.string());
  ComboBox1->setFocus();
}

void TFileForm::AcceptClick() {
  if (!Exchange_) return;
  ShellListBox1->DropRenameEditor();
  TFormAcceptState state;
  // The name the list put there keeps its bytes; a typed one is the user's text.
  const std::string& listed = ShellListBox1->Model.NameText();
  // If the name box still shows the model's name exactly, the stored bytes are used instead of the
  // displayed text.
  state.NameTyped = ComboBox1->currentText() != Q(listed);
  state.NameText = state.NameTyped ? ComboBox1->currentText().toStdString() : listed;
  state.TypeText = ComboBox2->currentText().toStdString();
  state.ListDirectory = ShellListBox1->Model.Directory();
  state.Selected = ShellListBox1->SelectedTexts();
  if (Save_) {
    if (!AcceptSave(*Exchange_, state, nullptr)) {
      // A refused name is no finished save: the form stays, the name
      // selected, so the next keys type its correction.
      ComboBox1->setFocus(Qt::OtherFocusReason);
      ComboBox1->lineEdit()->selectAll();
      return;
    }
  } else if (!AcceptOpen(*Exchange_, state)) {
    return;
  }
  // For a multi-select, the name box is refilled with the chosen files.
  if (Exchange_->MultiSelect) {
    ComboBox1->clear();
    for (const std::string& s : Exchange_->Files) ComboBox1->addItem(Q(s));
  }
  // The folder listed last is remembered for this kind of form, for the LastFolderVisit button.
  LastFolder(Save_) = TShellListModel::LastListedFolder;
  accept();
}

void TFileForm::CancelClick() {
  ShellListBox1->DropRenameEditor();
  // The cancel button remembers the last folder just as accepting does.
  LastFolder(Save_) = TShellListModel::LastListedFolder;
  if (Exchange_) Exchange_->Cancelled = true;
  done(QDialog::Rejected);
}

void TFileForm::reject() {
  // The close box: nothing chosen, and the last folder stays as it was.
  ShellListBox1->DropRenameEditor();
  if (Exchange_) Exchange_->Cancelled = true;
  QDialog::reject();
}

void TFileForm::LastFolderVisitClick() {
  const std::string listed = TShellListModel::LastListedFolder;
  // GoToLastFolder reads the static LastListedFolder, so the remembered folder is put there first.
  TShellListModel::LastListedFolder = LastFolder(Save_).string();
  ShellListBox1->Model.GoToLastFolder();
  // With no last folder yet the list stays, and so does what it listed.
  if (TShellListModel::LastListedFolder.empty()) TShellListModel::LastListedFolder = listed;
}

void TFileForm::PlaceClick(int kind) {
  ShellListBox1->DropRenameEditor();
  std::string path;
  // Each place number gives a path through GetSpecialFolder, or an empty one.
  GetSpecialFolder(kind, path);
  // A place this machine does not have leaves the list where it is.
  if (path.empty()) return;
  ShellListBox1->Model.ChangeDir(path);
}

// ================================================================ presenter

QPointer<TFileForm>& TFileDialogForms::FormSlot(bool save) {
  // One slot per kind, shared by every presenter; the QPointer turns null once its form is
  // deleted.
  static QPointer<TFileForm> forms[2];
  return forms[save ? 1 : 0];
}

TFileForm* TFileDialogForms::Form(bool save) { return FormSlot(save); }

TFileDialogForms::~TFileDialogForms() {
  // Only forms this presenter made are deleted; a form already gone leaves a null pointer, and
  // deleting null does nothing.
  for (QPointer<TFileForm>& form : Made_) delete form.data();
}

void TFileDialogForms::ShowForm(const TFileDialog& dialog, TFileDialogExchange& exchange) {
  const bool save = dialog.Kind == TFileDialog::TKind::Save;
  QPointer<TFileForm>& form = FormSlot(save);
  // The form is made on first use, or again after its maker deleted it, and is reused otherwise.
  // Run blocks until the form closes.
  if (!form) {
    form = new TFileForm(save);
    Made_.push_back(form);
  }
  form->Run(dialog, exchange);
}

}  // namespace trevona
