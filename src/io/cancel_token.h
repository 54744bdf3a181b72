// cancel_token.h: how the window thread tells a loader thread to give up.
//
// A token is shared by every request of one group (a mode's feeds, one
// slide's picture). Cancelling it is immediate for a transfer in progress: the
// HTTP client registers a wake-up while it waits on the network, and cancel()
// calls it, so a blocked wait returns at once instead of at its next timeout.
#pragma once

#include <atomic>
#include <mutex>
#include <vector>

namespace io {

class CancelToken {
public:
    using Wake = void (*)(void*);

    void cancel() {
        cancelled_ = true;
        std::lock_guard<std::mutex> lock(mutex_);
        for (const Waiter& w : waiters_) w.wake(w.handle);
    }
    bool cancelled() const { return cancelled_; }

    // False when the token is already cancelled (the caller then gives up).
    bool attach(Wake wake, void* handle) const {
        std::lock_guard<std::mutex> lock(mutex_);
        if (cancelled_) return false;
        waiters_.push_back({wake, handle});
        return true;
    }
    // After this returns, cancel() never touches `handle` again.
    void detach(void* handle) const {
        std::lock_guard<std::mutex> lock(mutex_);
        std::erase_if(waiters_, [handle](const Waiter& w) { return w.handle == handle; });
    }

private:
    struct Waiter {
        Wake wake;
        void* handle;
    };
    std::atomic<bool> cancelled_{false};
    mutable std::mutex mutex_;
    mutable std::vector<Waiter> waiters_;
};

}  // namespace io
