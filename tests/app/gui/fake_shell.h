#pragma once

#include <QStringList>

#include "base/gui/shell_port.h"

namespace orvanix::test {

// Records what the program asks of the desktop; the pointer stays where a test puts it.
class FakeShell : public ShellPort {
public:
    struct Log {
        QStringList opened;
        QStringList clipboard;
        QPoint pointer{200, 150};
        QString saveAs;         // what the file dialog answers; empty: cancelled
        QStringList saveAsked;  // the titles of the file dialogs asked for
    };
    explicit FakeShell(Log& log) : log_(log) {}
    void open(const QString& address) override { log_.opened.append(address); }
    void setClipboardText(const QString& text) override { log_.clipboard.append(text); }
    QPoint pointerPosition() override { return log_.pointer; }
    QString saveFileName(const QString& title, const QString&) override {
        log_.saveAsked.append(title);
        return log_.saveAs;
    }

private:
    Log& log_;
};

}  // namespace orvanix::test
