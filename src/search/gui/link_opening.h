#pragma once

#include <QString>

namespace orvanix {

class ShellPort;

// Hands a link cut from a page to the desktop's open service, but only when it is
// an http or https address; anything else is not opened. Returns whether it was.
bool openCutLink(ShellPort& shell, const QString& link);

}  // namespace orvanix
