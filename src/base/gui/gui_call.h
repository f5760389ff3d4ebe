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

// The posted call travels through Qt's event queue, whose lock thread checkers do
// not see. So the worker holds this lock while it makes and posts the call, and
// the GUI thread takes it before it touches the call (to run it, or to drop it
// unrun): the order between the two is then one that a checker sees too.
inline std::recursive_mutex& postingLock() {
    static std::recursive_mutex lock;
    return lock;
}
inline void waitForPosting() {
    const std::lock_guard lock(postingLock());
}

// Taken first when the call is destroyed (members go in reverse order).
struct PostingBarrier {
    PostingBarrier() = default;
    PostingBarrier(const PostingBarrier&) = default;
    PostingBarrier& operator=(const PostingBarrier&) = default;
    ~PostingBarrier() { waitForPosting(); }
};

// What is posted to the GUI thread: runs `work` there and hands its result over.
template <typename Value, typename Work>
struct PostedCall {
    std::shared_ptr<Sender<Value>> sender;
    Work* work;
    PostingBarrier barrier;  // declared last: destroyed first

    void operator()() const {
        waitForPosting();
        if constexpr (std::is_same_v<Value, bool>) {
            (*work)();
            sender->handover->fulfil(true);
        } else {
            sender->handover->fulfil(Value((*work)()));
        }
    }
};

// What postToGui posts: `work`, run once on the GUI thread.
template <typename Work>
struct PostedWork {
    Work work;
    PostingBarrier barrier;  // declared last: destroyed first

    void operator()() {
        waitForPosting();
        work();
    }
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
    {
        const std::lock_guard posting(postingLock());
        QMetaObject::invokeMethod(context,
                                  PostedCall<Value, std::remove_reference_t<Work>>{
                                      std::make_shared<Sender<Value>>(handover), &work, {}},
                                  Qt::QueuedConnection);
    }
    if constexpr (std::is_void_v<Result>) {
        handover->wait();
    } else {
        Value result = handover->wait();
        return result ? std::move(*result) : Result{};
    }
}

// Runs `work` (which it keeps) on the thread that owns `context` later, without
// waiting: for changes whose outcome the caller does not need. The calls one
// thread posts run in the order it posted them, and before any callOnGui it
// makes after them. Dropped unrun when `context` goes first.
template <typename Work>
void postToGui(QObject* context, Work work) {
    using namespace gui_call_detail;
    const std::lock_guard posting(postingLock());
    QMetaObject::invokeMethod(context, PostedWork<Work>{std::move(work), {}}, Qt::QueuedConnection);
}

}  // namespace orvanix
