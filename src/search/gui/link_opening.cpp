/*
 * Opens a link cut from a page only when isWebLink accepts its UTF-8 bytes.
 */
#include "search/gui/link_opening.h"

#include "base/gui/shell_port.h"
#include "search/link_guard.h"

namespace orvanix {

bool openCutLink(ShellPort& shell, const QString& link) {
    const QByteArray utf8 = link.toUtf8();
    if (!isWebLink(std::string_view(utf8.constData(), static_cast<std::size_t>(utf8.size())))) {
        return false;
    }
    shell.open(link);
    return true;
}

}  // namespace orvanix
