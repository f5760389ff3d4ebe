/*
 * Builds the window's services from the desktop message boxes, the real process control and the
 * endpoint table's maker host.
 */
#include "app/gui/app_services.h"

#include "app/gui/desktop_process.h"
#include "app/gui/main_window.h"
#include "web/endpoints.h"

namespace orvanix {

AppServices::AppServices(QObject* parent)
    : QObject(parent),
      messages_(std::make_unique<MessageBoxes>()),
      process_(std::make_unique<DesktopProcess>()),
      makerHost_(endpointHost(Endpoint::maker)) {
    setObjectName(QStringLiteral("appServices"));
}

// The first call makes the services, through the window.
AppServices& appServices(MainWindow& window) {
    return window.services();
}

}  // namespace orvanix
