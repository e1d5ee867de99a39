#pragma once
// Short names for the box procedures: the record's switches, the layout's
// carcass offsets and the reads and writes of part objects. The procedures
// compute in double and store every size and position once, in single
// precision; later readers see the stored value.
#include <type_traits>

#include "model/BoxBuilder.h"
#include "model/CabinetScene.h"
#include "model/Corner45Outline.h"
#include "platform/scene/Scene.h"

namespace trevona::box {

// ---- part objects ----------------------------------------------------------
template <class Obj>
inline auto& Ref(Obj& o) {
  if constexpr (std::is_pointer_v<std::remove_reference_t<Obj>>)
    return *o;
  else
    return o;
}

template <class Obj> double Wd(Obj& o) { return Ref(o).CubeWidth; }
template <class Obj> double Ht(Obj& o) { return Ref(o).CubeHeight; }
template <class Obj> double Dp(Obj& o) { return Ref(o).CubeDepth; }
template <class Obj> double PosX(Obj& o) { return Ref(o).Position[0]; }
template <class Obj> double PosY(Obj& o) { return Ref(o).Position[1]; }
template <class Obj> double PosZ(Obj& o) { return Ref(o).Position[2]; }

template <class Obj> void SetW(Obj& o, double v) { Ref(o).CubeWidth = static_cast<float>(v); }
template <class Obj> void SetH(Obj& o, double v) { Ref(o).CubeHeight = static_cast<float>(v); }
template <class Obj> void SetD(Obj& o, double v) { Ref(o).CubeDepth = static_cast<float>(v); }
template <class Obj> void SetX(Obj& o, double v) { Ref(o).SetPosition(0, v); }
template <class Obj> void SetY(Obj& o, double v) { Ref(o).SetPosition(1, v); }
template <class Obj> void SetZ(Obj& o, double v) { Ref(o).SetPosition(2, v); }
template <class Obj> void SetVisible(Obj& o, bool v) { Ref(o).Visible = v; }
template <class Obj> void Show(Obj& o) { Ref(o).Visible = true; }
template <class Obj> void Hide(Obj& o) { Ref(o).Visible = false; }
template <class Obj> void SetTurn(Obj& o, double deg) { Ref(o).SetTurnAngle(deg); }
template <class Obj> void SetPitch(Obj& o, double deg) { Ref(o).SetPitchAngle(deg); }

}  // namespace trevona::box
