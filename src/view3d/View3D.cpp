/*
 * Holds the 3D view's scene, the cabinet handles and view objects built into it, and the flags the
 * window's handlers read and set. The constructor or AttachCabinet binds the animations, dimension
 * objects and pick table to the cabinet handles. TViewRebuildServices turns the cabinet rebuild's
 * callbacks into changes on that view. The explode and drawer commands only set a running flag;
 * the tick functions then step the animation until it reports an end.
 */
#include "view3d/View3D.h"

#include "view3d/MaterialTemplates.h"

namespace trevona {

namespace {
// The error_code overload reports failure through ec instead of throwing, so constructing a view
// never fails here.
std::filesystem::path CurrentFolder() {
  std::error_code ec;  // a current folder that has gone away leaves the path empty
  return std::filesystem::current_path(ec);
}
}  // namespace

TView3D::TView3D(bool withCabinet) : DataFolder(CurrentFolder()) {
  // Without withCabinet, Cab keeps its default handles, and TViewScene::Build aims the cameras at
  // whatever Cab.Cabinet then holds until AttachCabinet retargets them.
  if (withCabinet) Cab = TCabinetScene::Build(Scene.Root());
  View = TViewScene::Build(Scene.Root(), Cab.Cabinet);
  MaterialTemplateCube = View.WhiteModFill;
  if (withCabinet) {
    // Animations, dimension objects and pick table all read Cab's handles, so they are bound only
    // after Cab has been built.
    Animations.Attach(Cab);
    Dims = TDimensionObjects::Resolve(Cab);
    Picks.Resolve(Scene, Cab);
  }
}

TDimensionInputs TView3D::DimensionInputs() const {
  TDimensionInputs in;
  in.Cabinet = Cabinet;
  in.Layout = Model ? &Model->Layout : nullptr;
  in.DimTextHeight = *DimTextHeight;
  // Without a model, the part-dimension arrow offset falls back to 1.5 and the explode offset to
  // 0.
  in.PartDimArrowOffset = Model ? Model->PartDimArrowOffset : 1.5;
  in.ExplodeOffset = Model ? Model->ExplodeOffset : 0;
  in.ShopDrawing = ShopDrawing;
  in.DimsDown = DimsDown;
  in.ExplodeDown = ExplodeDown;
  in.SmallViewVisible = SmallViewVisible;
  in.LengthText = LengthText;
  return in;
}

void TView3D::AttachCabinet(const TCabinetScene& cabinet) {
  // Repeats the constructor's binding for handles built elsewhere and also retargets both cameras,
  // which the constructor aimed at Cab.Cabinet before it was set.
  Cab = cabinet;
  Animations.Attach(Cab);
  Dims = TDimensionObjects::Resolve(Cab);
  Picks.Resolve(Scene, Cab);
  View.CabinetCamera->SetTarget(Cab.Cabinet);
  View.SmallCabCamera->SetTarget(Cab.Cabinet);
}

void TViewRebuildServices::HighlightSelectedSection(int selectedSection) {
  if (View_.Cab.Cabinet) trevona::HighlightSelectedSection(View_, selectedSection);
}

void TViewRebuildServices::CloseDrawers() {
  // Cleared even without a cabinet node, so DrawerTick stops stepping.
  View_.DrawersRunning = false;
  if (!View_.Cab.Cabinet) return;
  TDrawerAnimationView drawers(View_.Cab, View_.DrawerOpenDown, View_.OpenDrawerChecked);
  trevona::CloseDrawers(drawers);
}

void TViewRebuildServices::ReleaseExplode() {
  // A rebuild in mid-explode would otherwise leave the cadencer stepping an
  // offset that starts again from 0 and never meets its end.
  View_.ExplodeRunning = false;
  View_.ExplodeDown = false;
  View_.Animations.RestoreAssembled();
}

void TViewRebuildServices::LayoutPartDimensions(TModelState& state) {
  // Without a cabinet node or record, the base class's default handling runs instead.
  if (!View_.Cab.Cabinet || !View_.Cabinet) {
    IRebuildServices::LayoutPartDimensions(state);
    return;
  }
  TDimensionInputs in = View_.DimensionInputs();
  // The state handed in, not View_.Model, supplies the layout and explode offset, so a rebuild can
  // lay out a state other than the attached model's.
  in.Layout = &state.Layout;
  in.ExplodeOffset = state.ExplodeOffset;
  const TPartDimensionResult r = trevona::LayoutPartDimensions(View_.Cab, in);
  state.PartDimArrowOffset = r.PartDimArrowOffset;
  // The dimensions button is only ever pressed down here, never released.
  if (r.DimsTurnedOn) View_.DimsDown = true;
}

void TViewRebuildServices::LayoutCabinetDimensions() {
  if (!View_.Cab.Cabinet || !View_.Cabinet || !View_.Model) return;
  trevona::LayoutCabinetDimensions(View_.Cab, View_.DimensionInputs());
}

void ExplodeClick(TView3D& view) { view.ExplodeRunning = true; }

bool ExplodeTick(TView3D& view) {
  if (!view.ExplodeRunning || !view.Model || !view.Cabinet) return false;
  // Each step drops the room's copy of the cabinet shape, since the parts have moved.
  view.Model->RoomCopyShape.reset();
  const TCabinetRecord& r = *view.Cabinet;
  // StepExplode reads the Corner45 and ToekickDetached milling options, each on only when its
  // value is exactly 1.
  const bool end = view.Animations.StepExplode(view.Model->ExplodeOffset, view.ExplodeDown, r.Milling[MillingItem::Corner45] == 1,
                                               r.Milling[MillingItem::ToekickDetached] == 1);
  if (end) {
    view.ExplodeRunning = false;
    // At either end of the travel the part dimensions are laid out again for the offset just
    // reached.
    view.RebuildServices.LayoutPartDimensions(*view.Model);
  }
  return true;
}

void DrawerOpenClick(TView3D& view) {
  // Records the button's state at the press for the drawer animation view that CloseDrawers
  // builds.
  view.OpenDrawerChecked = view.DrawerOpenDown;
  view.DrawersRunning = true;
}

bool DrawerTick(TView3D& view) {
  if (!view.DrawersRunning || !view.Cabinet) return false;
  if (view.Model) view.Model->RoomCopyShape.reset();
  // The drawer depth is passed to StepDrawers; once it reports the end, the running flag drops and
  // the next tick returns false.
  if (view.Animations.StepDrawers(view.DrawerOpenDown, view.Cabinet->dims[Dim::DrawerDepth])) view.DrawersRunning = false;
  return true;
}

void TViewRebuildServices::SetMullionLabel(std::string_view text) {
  // An unchanged label sends no notification.
  if (View_.MullionLabel == text) return;
  View_.MullionLabel = std::string(text);
  if (View_.MullionLabelChanged) View_.MullionLabelChanged(View_.MullionLabel);
}

}  // namespace trevona
