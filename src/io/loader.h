// loader.h: work that must not hold up the window thread (downloads, file
// reads, XML parsing, picture decoding), done on loader threads and handed
// back as a closure that the window thread runs when it polls.
//
// A LoadGroup belongs to one owner on the window thread (a mode, a slide, the
// feed check). Its jobs run on a small fixed pool of threads; each returns an
// Apply, which the owner's poll() runs on its own thread, in the order the
// jobs finished. abandon() (and the destructor) cancels every job of the
// group: a transfer in progress stops at once, a queued job never runs, and
// nothing the group submitted before is ever applied.
//
// Why a pool of blocking workers and not one thread driving libcurl's multi
// interface: a job is a straight sequence (look in the disk cache, ask the
// network, parse or decode, save), and on a worker it is written as one;
// parsing and decoding run beside the transfers instead of stalling them; and
// each transfer still waits on a multi handle of its own, so cancelling wakes
// it at once. Eight workers give at most eight transfers at a time; a job
// waits while four others to the same host run.
#pragma once

#include "io/cancel_token.h"

#include <functional>
#include <memory>
#include <string>

namespace io {

using Apply = std::function<void()>;
using Job = std::function<Apply(const CancelToken&)>;

constexpr int kLoaderThreads = 8;
constexpr int kLoaderPerHost = 4;

namespace detail {
struct GroupState;
}

class LoadGroup {
public:
    LoadGroup();
    ~LoadGroup();
    LoadGroup(const LoadGroup&) = delete;
    LoadGroup& operator=(const LoadGroup&) = delete;

    // Queues `job`; `address` names the host it will talk to (empty: none).
    void submit(const std::string& address, Job job);
    // Runs the Applies of finished jobs on the calling thread; how many ran.
    int poll();
    // Jobs submitted since the last abandon whose Apply has not run yet.
    int pending() const { return outstanding; }
    bool busy() const { return outstanding > 0; }
    // Cancels everything submitted so far; the group can be used again.
    void abandon();

private:
    std::shared_ptr<detail::GroupState> state;
    int outstanding = 0;
};

// The host part of an http(s) address ("example.org:8080"); empty for anything else.
std::string hostOf(const std::string& address);

}  // namespace io
