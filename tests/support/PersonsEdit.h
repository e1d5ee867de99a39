#pragma once
// A test's stand-in for an edit the person makes in the editor (a size typed,
// a mark clicked): the record is written where the editor's own model writes
// it, and the session's commands then meet it as they meet an edit.
#include "cabinet/CabinetSession.h"

namespace trevona::test {

inline TCabinetRecord& PersonsEdit(TCabinetSession& session) { return session.EditorModelRecord(); }

}  // namespace trevona::test
