#pragma once

#include "base/process_state.h"

namespace orvanix {

// An address that one thread sets and workers read at each page: the goods
// search's address, written by the window's start steps and header clicks while
// a worker that runs already reads the new value for its next page.
using SharedAddress = GuardedText;

}  // namespace orvanix
