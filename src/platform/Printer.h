#pragma once
// The printer as reports, sheets and labels see it: documents, a page size in
// printer units, one current font, text, stretched pictures, lines and
// ellipses. The program prints through a Qt printer (or PDF files where no
// printer is installed); tests print into TRecordingPrinter.
#include <string>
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

class IPrinter {
 public:
  virtual ~IPrinter() = default;
  // Every page of output lies between BeginDoc and EndDoc; a document may
  // hold one page or several, as its caller decides.
  virtual void BeginDoc() = 0;
  virtual void EndDoc() = 0;
  virtual int PageWidth() const = 0;   // printer units
  virtual int PageHeight() const = 0;  // printer units
  virtual void SetFont(const TTextFont& font) = 0;
  // Text whose top left corner is at (x, y).
  virtual void TextOut(int x, int y, const std::string& text) = 0;
  virtual void StretchDraw(const TPrintRect& rect, const TImage& picture) = 0;
  virtual void Line(int x1, int y1, int x2, int y2) = 0;
  virtual void Ellipse(const TPrintRect& bounds) = 0;
  // Why a document could not be printed or written (the latest such
  // failure); empty when every document so far was completed.
  virtual std::string LastError() const { return {}; }
};

// Keeps everything printed, document by document.
class TRecordingPrinter : public IPrinter {
 public:
  struct TTextItem {
    int X = 0, Y = 0;
    std::string Text;
    TTextFont Font;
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
    bool Ended = false;
  };

  // A letter page at 600 dots per inch.
  explicit TRecordingPrinter(int pageWidth = 5100, int pageHeight = 6600)
      : Width_(pageWidth), Height_(pageHeight) {}

  std::vector<TDocument> Documents;
  TTextFont Font;

  bool Printing() const { return Open_; }
  void BeginDoc() override;
  void EndDoc() override;
  int PageWidth() const override { return Width_; }
  int PageHeight() const override { return Height_; }
  void SetFont(const TTextFont& font) override { Font = font; }
  void TextOut(int x, int y, const std::string& text) override;
  void StretchDraw(const TPrintRect& rect, const TImage& picture) override;
  void Line(int x1, int y1, int x2, int y2) override;
  void Ellipse(const TPrintRect& bounds) override;

 private:
  TDocument& Current();
  int Width_, Height_;
  bool Open_ = false;
};

}  // namespace trevona
