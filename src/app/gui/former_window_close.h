#pragma once

class QWidget;

namespace orvanix {

// Keeps a close that the window manager sends to a native window the top-level
// `window` no longer has: adding a web view replaces the window's native handle,
// and a close box click that reaches the former handle would otherwise be
// dropped, leaving the process running. Such a close closes `window`. Only
// under X11; elsewhere it does nothing. GUI thread only.
void closeOnFormerWindowClose(QWidget& window);

}  // namespace orvanix
