#pragma once
// The printer as reports, sheets and labels see it: print jobs holding
// documents, a page size in printer units (600 to the inch), one current
// font, text, stretched pictures, lines and ellipses. The program prints
// through a Qt printer (or a PDF file where no printer is installed); tests
// print into TRecordingPrinter.
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/Image.h"

namespace trevona {

// A font as reports name it: family, size in points, style.
struct TTextFont {
  std::string Name = "Courier New";
  int Size = 10;  // points
  bool Bold = false;
  bool Italic = false;
  bool operator==(const TTextFont&) const = default;
};

struct TPrintRect {
  int Left = 0, Top = 0, Right = 0, Bottom = 0;
  int Width() const { return Right - Left; }
  int Height() const { return Bottom - Top; }
  bool operator==(const TPrintRect&) const = default;
};

// Printer units per inch on every device.
constexpr int kPrinterUnitsPerInch = 600;

class IPrinter {
 public:
  virtual ~IPrinter() = default;
  // One print command, named for the queue ("Cut list - Base30.k3D"): its
  // documents go to the printer chosen when it starts, or into one PDF file
  // where there is none. Starting one forgets the last failure. A command
  // inside another (each cabinet of a job print) belongs to the outer one.
  // Documents printed outside any command are a command each.
  virtual void BeginJob(const std::string& title) { (void)title; }
  virtual void EndJob() {}
  // The open print command is named anew: its queue job, or its PDF file's
  // title, takes `title` (a job print stopped part way says so).
  virtual void Retitle(const std::string& title) { (void)title; }
  // A print command that goes on when where it goes is known: Open begins
  // it and runs `opened` inside it (LastError says whether it failed at its
  // start); Close ends it and runs `done` once its pages are handed over
  // (LastError says whether they were). Here each runs at once; a printer
  // that asks a print system first (TQtPrinter) runs them when its answers
  // come, from whatever event loop runs then, and never waits in one of
  // its own.
  virtual void Open(const std::string& title, std::function<void()> opened) {
    BeginJob(title);
    if (opened) opened();
  }
  virtual void Close(std::function<void()> done) {
    EndJob();
    if (done) done();
  }
  // One whole command: Open, `pages`, Close.
  void Print(const std::string& title, std::function<void()> pages, std::function<void()> done) {
    Open(title, [this, pages = std::move(pages), done = std::move(done)]() mutable {
      if (pages) pages();
      Close(std::move(done));
    });
  }
  // The next print command goes out in one copy on one side of the paper,
  // whatever Print Setup chose for the lists: label sheets are stock of
  // their own, and a copy more or a page on the back of a sheet wastes it.
  virtual void OneCopyOneSidedNext() {}
  // Empty while no print command is open; else why another cannot begin
  // now, in words. A command open across the window's events (a job print
  // from its first cabinet to its last) would take a print begun meanwhile
  // as a part of it: each print command is a job of its own, so a print
  // commanded then is refused.
  virtual std::string Busy() const { return {}; }
  // Whether the open print command's pages go into a file, not to a
  // printer; known once the command has begun.
  virtual bool PrintsToFile() const { return false; }
  // Every page of output lies between BeginDoc and EndDoc; a document may
  // hold one page or several, as its caller decides.
  virtual void BeginDoc() = 0;
  virtual void EndDoc() = 0;
  virtual int PageWidth() const = 0;   // printer units
  virtual int PageHeight() const = 0;  // printer units
  // Sets the font at its own size (a scale of 1).
  virtual void SetFont(const TTextFont& font) = 0;
  // Text drawn from now on is `scale` times the present font's size (0 to
  // 1]: a print whose widest line would run past the page shrinks its
  // font to fit. Kept across the documents of a command until SetFont.
  virtual void SetFontScale(double scale) { (void)scale; }
  // How far `text` reaches in printer units in the present font at its
  // scale; 0 where the printer cannot tell (nothing then is scaled).
  virtual double TextWidth(const std::string& text) const {
    (void)text;
    return 0;
  }
  // Text whose top left corner is at (x, y).
  virtual void TextOut(int x, int y, const std::string& text) = 0;
  virtual void StretchDraw(const TPrintRect& rect, const TImage& picture) = 0;
  virtual void Line(int x1, int y1, int x2, int y2) = 0;
  virtual void Ellipse(const TPrintRect& bounds) = 0;
  // Why the current (or last) print command failed, in words; empty while
  // everything of it was printed or written.
  virtual std::string LastError() const { return {}; }
};

// Shrinks the present font (SetFontScale) just enough that each of `lines`,
// printed from `left`, ends inside the page width; lines that fit already
// leave it at its size. Trailing blanks (a padded last column) are no ink
// and do not count. Answers the scale set.
double FitTextToPage(IPrinter& printer, const std::vector<std::string>& lines, int left);

// A print command for as long as it lives; a null printer is left alone.
class TPrintJob {
 public:
  TPrintJob(IPrinter* printer, const std::string& title) : Printer_(printer) {
    if (Printer_) Printer_->BeginJob(title);
  }
  ~TPrintJob() {
    if (Printer_) Printer_->EndJob();
  }
  // Leaves the print command open: the printer completes it when it goes.
  void Release() { Printer_ = nullptr; }
  TPrintJob(const TPrintJob&) = delete;
  TPrintJob& operator=(const TPrintJob&) = delete;

 private:
  IPrinter* Printer_;
};

// Keeps everything printed, document by document.
class TRecordingPrinter : public IPrinter {
 public:
  struct TTextItem {
    int X = 0, Y = 0;
    std::string Text;
    TTextFont Font;
    double Scale = 1;  // of Font's size
  };
  struct TPictureItem {
    TPrintRect Rect;
    int PictureWidth = 0, PictureHeight = 0;
  };
  struct TDocument {
    std::vector<TTextItem> Texts;
    std::vector<TPictureItem> Pictures;
    std::vector<TPrintRect> Lines;  // Left/Top: start, Right/Bottom: end
    std::vector<TPrintRect> Ellipses;
    std::string Job;  // the title of the print command it belongs to
    bool Ended = false;
  };

  // A letter page at 600 dots per inch.
  explicit TRecordingPrinter(int pageWidth = 5100, int pageHeight = 6600)
      : Width_(pageWidth), Height_(pageHeight) {}

  std::vector<TDocument> Documents;
  std::vector<std::string> Jobs;  // titles of the print commands, outermost only
  TTextFont Font;

  // Mistakes of the caller found where throwing is no answer: EndJob runs
  // from ~TPrintJob, often while an exception unwinds. Each is kept here and
  // handed to MistakeHandler (the tests make it fail the running test); the
  // printer then goes on as if the job had been ended properly.
  std::vector<std::string> Mistakes;
  using TMistakeHandler = void (*)(const std::string& mistake);
  static inline TMistakeHandler MistakeHandler = nullptr;

  bool ToFile = false;  // what PrintsToFile answers
  bool PrintsToFile() const override { return ToFile; }
  bool Printing() const { return Open_; }
  bool InJob() const { return JobDepth_ > 0; }
  void BeginJob(const std::string& title) override;
  void EndJob() override;
  void BeginDoc() override;
  void EndDoc() override;
  int PageWidth() const override { return Width_; }
  int PageHeight() const override { return Height_; }
  void SetFont(const TTextFont& font) override {
    Font = font;
    FontScale = 1;
  }
  void SetFontScale(double scale) override { FontScale = scale; }
  // As a fixed-pitch font draws it (Courier): each character 0.6 of the
  // font's size wide.
  double TextWidth(const std::string& text) const override;
  double FontScale = 1;
  void TextOut(int x, int y, const std::string& text) override;
  void StretchDraw(const TPrintRect& rect, const TImage& picture) override;
  void Line(int x1, int y1, int x2, int y2) override;
  void Ellipse(const TPrintRect& bounds) override;

 private:
  TDocument& Current();
  void Mistake(const std::string& what);
  int Width_, Height_;
  bool Open_ = false;
  int JobDepth_ = 0;
};

}  // namespace trevona
