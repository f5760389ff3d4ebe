#pragma once

#include <QMetaObject>
#include <QObject>
#include <QThread>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <optional>
#include <type_traits>
#include <utility>

namespace orvanix {

namespace gui_call_detail {

// The value a GUI-thread call hands back to the waiting worker. The hand-over is a
// mutex and a condition variable, so that thread checkers see the order between
// what the GUI thread did and what the worker reads afterwards.
template <typename Value>
class Handover {
public:
    // The first value given wins; later ones are ignored.
    void fulfil(Value value) {
        {
            std::lock_guard lock(mutex_);
            if (done_) return;
            value_ = std::move(value);
            done_ = true;
        }
        ready_.notify_one();
    }
    Value wait() {
        std::unique_lock lock(mutex_);
        ready_.wait(lock, [this] { return done_; });
        return std::move(value_);
    }

private:
    std::mutex mutex_;
    std::condition_variable ready_;
    bool done_ = false;
    Value value_{};
};

// Owned by the posted call alone: when the call is dropped without running (its
// receiver is gone as the program ends), the worker is still released, with an
// empty value.
template <typename Value>
struct Sender {
    explicit Sender(std::shared_ptr<Handover<Value>> to) : handover(std::move(to)) {}
    Sender(const Sender&) = delete;
    Sender& operator=(const Sender&) = delete;
    ~Sender() { handover->fulfil(Value{}); }

    std::shared_ptr<Handover<Value>> handover;
};

}  // namespace gui_call_detail

// Runs `work` on the thread that owns `context` (the GUI thread for widgets) and
// waits until it is done, returning its result (a value-initialised one when the
// call could not run). Called on that thread itself it simply runs `work`. Workers
// use it for every read or change of a control.
template <typename Work>
auto callOnGui(QObject* context, Work&& work) -> std::invoke_result_t<Work> {
    using Result = std::invoke_result_t<Work>;
    if (QThread::currentThread() == context->thread()) return work();
    using Value = std::conditional_t<std::is_void_v<Result>, bool, std::optional<Result>>;
    using namespace gui_call_detail;
    auto handover = std::make_shared<Handover<Value>>();
    auto sender = std::make_shared<Sender<Value>>(handover);
    QMetaObject::invokeMethod(
        context,
        [sender = std::move(sender), &work] {
            if constexpr (std::is_void_v<Result>) {
                work();
                sender->handover->fulfil(true);
            } else {
                sender->handover->fulfil(Value(work()));
            }
        },
        Qt::QueuedConnection);
    if constexpr (std::is_void_v<Result>) {
        handover->wait();
    } else {
        Value result = handover->wait();
        return result ? std::move(*result) : Result{};
    }
}

}  // namespace orvanix
