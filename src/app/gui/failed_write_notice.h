#pragma once

#include <QString>

#include "base/write_failures.h"

namespace orvanix {

class MainWindow;

// From now on, the first failed write of the run is shown in a message box of
// this window's services, on the GUI thread and after the handler or worker whose
// write failed has moved on. Once the window is gone it goes to standard error.
void attachFailedWriteNotice(MainWindow& window);

inline const QString kFailedWriteTitle = QStringLiteral("无法保存");

// The box's text: the file, the reason and what it means.
QString failedWriteMessage(const FailedWrite& failure);

}  // namespace orvanix
