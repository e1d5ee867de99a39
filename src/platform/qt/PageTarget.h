#pragma once
// Where the pages of one print command go. The printer paints each document
// on the page a target opens and never asks which target it has: the PDF
// file keeps every page of the command in one file, the print queue gathers
// them into one PDF file too and hands it to the print system once, at the
// command's end, as one job. Both paint on a PDF writer, never on a printer
// device: that one asks the print system for its default queue without any
// time limit.
#include <QFile>
#include <QPageLayout>
#include <QString>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "platform/qt/PrintSystem.h"

class QPainter;
class QPdfWriter;

namespace trevona {

// The PDF file's page: the system's paper for its locale (SystemPaper, as
// read at the call), portrait, 1/4 in. all round.
QPageLayout PdfFileLayout();
// A page with at least the PDF file's margin all round: the paper and
// orientation stay, the printable area shrinks.
QPageLayout WithPdfMargin(const QPageLayout& layout);

// The pages of one command as every target makes them.
struct TPageFormat {
  std::string Title;  // the command's, given to the file and the queue
  QPageLayout Layout;
  int Resolution = kPrinterUnitsPerInch;  // dots per inch
};

// What became of a command's pages.
struct TPagesDone {
  std::string Error;                // why they were not all completed
  std::filesystem::path File;       // the PDF file completed
  QString Queue;                    // the queue that took every page
  bool QueueStopped = false;        // it took them, but it is stopped: they wait in it
};

// Runs `work` (a call into the print system that may take its whole time
// limit) and returns once it is done; the printer runs it off the window's
// thread. Empty: run where called.
using TRunOff = std::function<void(const std::function<void()>& work)>;

class IPageTarget {
 public:
  virtual ~IPageTarget() = default;
  // Starts page `number` (from 1 in the command) and answers the painter on
  // it, begun; null when there is no page, with why in `why`.
  virtual QPainter* BeginPage(int number, std::string& why) = 0;
  // Ends the page begun last: empty, else why it was not completed.
  virtual std::string EndPage() = 0;
  // Ends the command. `failed`: a page of it failed, none is to be kept.
  virtual TPagesDone Finish(bool failed) = 0;
  // Ends the command's pages ahead of Finish, and answers what is left to
  // do that asks the print system (the hand-over), for the printer to run
  // off the window's thread before it calls Finish; empty where nothing is
  // left (Finish then does all).
  virtual std::function<void()> Close(bool failed) {
    (void)failed;
    return {};
  }
  // The command's title from now on, for what is not handed over yet.
  virtual void Retitle(const std::string& title) = 0;
};

// Every page of the command in one PDF file, written under a name of its
// own (".part") and given its name when complete, so that a failed print
// leaves nothing behind. The file is named `fileName` where one is given,
// else numbered in `folder` ("Print0001.pdf"), and replaces no file there.
class TPdfFileTarget : public IPageTarget {
 public:
  TPdfFileTarget(TPageFormat format, std::filesystem::path folder, std::filesystem::path fileName);
  ~TPdfFileTarget() override;
  QPainter* BeginPage(int number, std::string& why) override;
  std::string EndPage() override { return {}; }
  TPagesDone Finish(bool failed) override;
  // The file carries the new title once it is complete, whatever its first
  // page was begun under.
  void Retitle(const std::string& title) override { Title_ = title; }

 private:
  std::filesystem::path NextName() const;
  void Drop();

  TPageFormat Format_;
  std::filesystem::path Folder_, FileName_;
  std::filesystem::path Pdf_, Partial_;
  std::unique_ptr<QFile> File_;  // the temporary file the device writes
  std::unique_ptr<QPdfWriter> Device_;
  std::unique_ptr<QPainter> Painter_;
  std::string Title_ = Format_.Title;  // the title the file is to carry at its end
};

// Every page of the command in one PDF file in a temporary folder, handed to
// the queue once, when the command ends well, with the copies and sides
// chosen: the queue prints it as one job, its copies collated. A command
// that failed on the way hands nothing over. The file is removed once the
// queue has it.
class TQueueTarget : public IPageTarget {
 public:
  TQueueTarget(TPageFormat format, IPrintSystem& system, QString printer, TSubmitOptions options,
               TRunOff runOff = {});
  ~TQueueTarget() override;
  QPainter* BeginPage(int number, std::string& why) override;
  std::string EndPage() override { return {}; }
  TPagesDone Finish(bool failed) override;
  std::function<void()> Close(bool failed) override;
  void Retitle(const std::string& title) override { Format_.Title = title; }

 private:
  void HandOver();
  void RemoveSpool();

  TPageFormat Format_;
  IPrintSystem& System_;
  QString Printer_;
  TSubmitOptions Options_;
  TRunOff RunOff_;
  std::filesystem::path Spool_;  // the folder of this command's file
  std::filesystem::path File_;
  std::string Partial_;          // the file as it is written, before its name
  std::string Begun_;            // the title its first page was begun under
  std::unique_ptr<QFile> Out_;
  std::unique_ptr<QPdfWriter> Device_;
  std::unique_ptr<QPainter> Painter_;
  // Where Close left the command: whether it had pages, ended them well,
  // failed; and what the print system answered to the hand-over.
  bool Closed_ = false, Paged_ = false, Ended_ = false, Failed_ = false, Handed_ = false;
  std::string Answer_;
  TQueueState State_;
};

}  // namespace trevona
