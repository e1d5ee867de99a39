#pragma once
// The program's open and save windows: a drive box and a folder-and-file
// list over the list model, the name and type boxes, the tool and place
// buttons. TFileDialogForms shows them for TXiOpenDialog and TXiSaveDialog.
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>

#include "dialogs/FileDialogs.h"
#include "dialogs/qt/ShellList.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;

namespace trevona {

class TXiPanel;

// The owner-drawn folder-and-file list.
class TShellListBox : public QListWidget {
  Q_OBJECT
 public:
  explicit TShellListBox(QWidget* parent = nullptr);

  TShellListModel Model;

  void SetColumns(int columns);
  // Rebuilds the rows from the model.
  void Refresh();
  // What a click on row `row` does (the widget runs it after the click).
  void ClickEntry(int row);
  // Texts of the selected rows in list order.
  std::vector<std::string> SelectedTexts() const;

  // In-place rename of the selected file or the current folder.
  void BeginRename();
  void DropRenameEditor();
  QLineEdit* RenameEditor() const { return RenameEditor_; }

 signals:
  void FileDoubleClicked();
  void ListMouseDown();

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  void FinishRename();

  int Columns_ = 3;
  bool Refreshing_ = false;
  QPointer<QLineEdit> RenameEditor_;
  std::string RenameOld_;
  bool RenameFile_ = false;
};

// The drive box: mounted volumes and the home folder.
class TShellDriveBox : public QComboBox {
  Q_OBJECT
 public:
  explicit TShellDriveBox(QWidget* parent = nullptr);
  void SetDirList(TShellListBox* list) { DirList_ = list; }
  TTextCase TextCase() const { return TextCase_; }
  void SetTextCase(TTextCase textCase);
  void FillDrives();
  // Shows `folder`, the one the list shows, without moving the list: the
  // drive entry when it is the drive's own folder, else an entry naming
  // the folder, below the drive that holds it.
  void SelectDrive(const std::string& folder);
  const std::vector<TDriveEntry>& Drives() const { return Drives_; }
  // Lists the volume of entry `index`.
  void ChooseDrive(int index);

 private:
  TShellListBox* DirList_ = nullptr;
  int FolderRow_ = -1;  // the row naming the listed folder; -1: none
  TTextCase TextCase_ = TTextCase::tcLowerCase;
  std::vector<TDriveEntry> Drives_;
};

// The open form and, with `save` set, the save form.
class TFileForm : public QDialog {
  Q_OBJECT
 public:
  TFileForm(bool save, QWidget* parent = nullptr);

  // Prepares the form for one showing of `dialog`, then runs it modally.
  void Run(const TFileDialog& dialog, TFileDialogExchange& exchange);

  bool IsSave() const { return Save_; }
  TShellListBox* ShellListBox1 = nullptr;
  TShellDriveBox* ShellDriveBox1 = nullptr;
  QComboBox* ComboBox1 = nullptr;  // name box
  QComboBox* ComboBox2 = nullptr;  // type box
  QPushButton* LastFolderVisit = nullptr;
  QPushButton* History = nullptr;
  QPushButton* MakeFolder = nullptr;
  QPushButton* EditButton = nullptr;
  QPushButton* DeleteButton = nullptr;
  QToolButton* ButtonRec = nullptr;
  QToolButton* ButtonDesk = nullptr;
  QToolButton* ButtonDocs = nullptr;
  QToolButton* ButtonNet = nullptr;
  QPushButton* AcceptButton = nullptr;  // OpenButton or SaveButton
  QPushButton* CancelButton = nullptr;  // CancleOpen or CancleSave
  TXiPanel* XiPanel1 = nullptr;

  void AcceptClick();
  void CancelClick();
  void LastFolderVisitClick();
  void PlaceClick(int kind);

  // Folder the list showed when the form last closed through a button.
  static fs::path& LastFolder(bool save);

 protected:
  void reject() override;  // the close box

 private:
  // The least size; a long title widens the form.
  static constexpr int kLeastWidth = 563, kHeight = 363;
  // The controls laid out for a form `width` pixels wide.
  void Arrange(int width);
  void FormShow();
  void ApplyFormColors(const TFileDialog& dialog);
  void SyncFromModel();

  bool Save_;
  TFileDialogExchange* Exchange_ = nullptr;
};

// Shows the program's forms; one form per dialog class, made on first use.
class TFileDialogForms : public IFileDialogPresenter {
 public:
  TFileDialogForms() = default;
  TFileDialogForms(const TFileDialogForms&) = delete;
  TFileDialogForms& operator=(const TFileDialogForms&) = delete;
  // The forms go with the presenter that made them, so none outlives the
  // application it was made in.
  ~TFileDialogForms() override;
  void ShowForm(const TFileDialog& dialog, TFileDialogExchange& exchange) override;
  static TFileForm* Form(bool save);  // the class's form; null before its first showing
 private:
  static QPointer<TFileForm>& FormSlot(bool save);
  std::vector<QPointer<TFileForm>> Made_;
};

}  // namespace trevona
