#pragma once

#include <QStringList>

#include "base/gui/message_port.h"

namespace orvanix::test {

// Records the message boxes instead of showing them; confirm() answers with `answer`.
class FakeMessages : public MessagePort {
public:
    struct Log {
        QStringList shown;  // "title|text"
        bool answer = true;
    };
    explicit FakeMessages(Log& log) : log_(log) {}
    void inform(const QString& title, const QString& text) override {
        log_.shown.append(title + "|" + text);
    }
    bool confirm(const QString& title, const QString& text) override {
        log_.shown.append(title + "|" + text);
        return log_.answer;
    }

private:
    Log& log_;
};

}  // namespace orvanix::test
