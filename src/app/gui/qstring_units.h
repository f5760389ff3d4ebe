#pragma once

// The row model and view still include the helper from here; it lives in
// base/gui beside the other helpers that several GUI folders share.
#include "base/gui/qstring_units.h"
