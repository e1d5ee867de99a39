#pragma once
// Cabinet-record, cut-list, report, project and preset routines. A plain
// class: it groups routines and is never shown.
namespace trevona {
class TRoutineForm {
 public:
  TRoutineForm() = default;
};
}  // namespace trevona
