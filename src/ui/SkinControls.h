#pragma once
// The main window's skin: XiGradient1 with its scheme list, the next and
// previous skin buttons on the Setup tab, the designer, what a scheme
// change recolours, and the item pictures of the lists.
#include <QImage>
#include <QObject>
#include <array>
#include <functional>
#include <memory>

namespace trevona {

class IPageHost;
class TGradientForm;
class TXiGradient;
class TXiGroupButton;
struct TSkinColours;

class TSkinControls : public QObject {
 public:
  explicit TSkinControls(IPageHost& host);
  ~TSkinControls() override;

  TXiGradient& XiGradient1() { return *XiGradient1_; }
  TXiGroupButton* DeskUp() const { return DeskUp_; }
  TXiGroupButton* DeskDown() const { return DeskDown_; }
  void DeskUpClick();
  void DeskDownClick();
  void SkinDialogClick();
  // A scheme applied: the views, edits, lists, bars, menus and the message
  // boxes take its colours.
  void Locate();
  // Shows the designer modally; tests put their own steps here.
  std::function<void(TGradientForm&)> ShowSkinDesigner;
  // The item pictures of the lists: images 126, 115, 127, 117, 112, 113,
  // 114 and 116, in that order.
  const QImage& Glyph(int image) const;

 private:
  IPageHost& Host_;
  std::unique_ptr<TXiGradient> XiGradient1_;
  std::unique_ptr<TGradientForm> GradientForm_;
  std::unique_ptr<TSkinColours> DialogSkin_;
  TXiGroupButton* DeskUp_ = nullptr;
  TXiGroupButton* DeskDown_ = nullptr;
  bool DeskUpKeepDown_ = false, DeskDownKeepDown_ = false;
  std::array<QImage, 8> Glyphs_;
};

}  // namespace trevona
