#pragma once
// What the drawing window tests share with the others: the application,
// the data-folder copy and waiting on the event loop for a condition.
#include "support/App.h"
#include "support/DataCopy.h"
#include "support/WaitUntil.h"
