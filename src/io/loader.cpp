// The loader's thread pool and the groups' hand-over queues.
#include "io/loader.h"

#include "io/ascii_text.h"
#include "platform/memory.h"

#include <condition_variable>
#include <deque>
#include <list>
#include <map>
#include <mutex>
#include <thread>
#include <vector>

namespace io {
namespace detail {
// Held by the LoadGroup and by each of its tasks, so a job may outlive its group. The mutex guards
// `finished`.
struct GroupState {
    CancelToken token;
    std::mutex mutex;
    std::deque<Apply> finished;
};
}  // namespace detail

namespace {
using detail::GroupState;

struct Task {
    std::shared_ptr<GroupState> group;
    std::string host;
    Job job;
};

class Pool {
public:
    Pool() {
        for (int i = 0; i < kLoaderThreads; ++i)
            threads.emplace_back([this] {
                platform::lowerThisThreadPriority();
                work();
            });
    }
    // At exit: every job still running is cancelled, so this never waits on the network.
    ~Pool() {
        {
            std::lock_guard<std::mutex> lock(mutex);
            stopping = true;
            queue.clear();
            // `running` lists a group once per running job, so a token may be cancelled twice,
            // which is harmless.
            for (const auto& group : running) group->token.cancel();
        }
        wake.notify_all();
        for (std::thread& t : threads) t.join();
    }

    void add(Task task) {
        {
            std::lock_guard<std::mutex> lock(mutex);
            queue.push_back(std::move(task));
        }
        wake.notify_one();
    }

private:
    // The first queued task whose host has room; cancelled tasks are dropped on the way.
    bool take(Task& task) {
        for (auto it = queue.begin(); it != queue.end();) {
            if (it->group->token.cancelled()) {
                it = queue.erase(it);
                continue;
            }
            // An empty host has no limit. The zero entry that the lookup may add is raised by
            // work() under the same lock.
            if (it->host.empty() || perHost[it->host] < kLoaderPerHost) {
                task = std::move(*it);
                queue.erase(it);
                return true;
            }
            ++it;
        }
        return false;
    }

    void work() {
        std::unique_lock<std::mutex> lock(mutex);
        for (;;) {
            Task task;
            // The predicate takes the task itself, under the lock, so no two workers get the same
            // one, and a wake-up that finds only held-back tasks goes back to sleep.
            wake.wait(lock, [&] { return stopping || take(task); });
            if (stopping) return;
            if (!task.host.empty()) ++perHost[task.host];
            // A list, because `slot` must stay valid while other workers insert and erase during
            // the job.
            auto slot = running.insert(running.end(), task.group);
            lock.unlock();

            Apply apply;
            try {
                apply = task.job(task.group->token);
            } catch (...) {
                apply = nullptr;  // a job that failed hands back nothing, but still answers
            }
            {
                std::lock_guard<std::mutex> groupLock(task.group->mutex);
                // An empty Apply is queued too, so that poll() can count the job as answered.
                if (!task.group->token.cancelled()) task.group->finished.push_back(std::move(apply));
            }

            lock.lock();
            running.erase(slot);
            // Two jobs on a host count 2, 1, then the entry goes, so finished hosts do not pile up
            // in the map.
            if (!task.host.empty() && --perHost[task.host] == 0) perHost.erase(task.host);
            // A task held back for its host may go now.
            wake.notify_all();
        }
    }

    std::mutex mutex;
    std::condition_variable wake;
    std::deque<Task> queue;
    std::list<std::shared_ptr<GroupState>> running;
    std::map<std::string, int> perHost;
    bool stopping = false;
    std::vector<std::thread> threads;
};

Pool& pool() {
    static Pool instance;
    return instance;
}
}  // namespace

LoadGroup::LoadGroup() : state(std::make_shared<GroupState>()) {}

LoadGroup::~LoadGroup() { state->token.cancel(); }

void LoadGroup::submit(const std::string& address, Job job) {
    ++outstanding;
    pool().add(Task{state, hostOf(address), std::move(job)});
}

int LoadGroup::poll() {
    std::deque<Apply> ready;
    {
        std::lock_guard<std::mutex> lock(state->mutex);
        // Swapped out so that each Apply runs without the lock: workers can go on delivering, and
        // an Apply may itself submit or abandon.
        ready.swap(state->finished);
    }
    int ran = 0;
    // This copy keeps the old state alive, so a new one cannot get its address and pass for it in
    // the comparison below.
    const auto polled = state;
    for (Apply& apply : ready) {
        if (state != polled) break;  // an Apply abandoned the group: the rest is stale
        // Counted before the call: if the Apply abandons the group, the count stays at 0 instead
        // of falling to -1.
        --outstanding;
        ++ran;
        if (apply) apply();
    }
    return ran;
}

// Replaces `state` without a lock, so submit, poll and abandon belong on one thread. A fresh state
// is needed because a token stays cancelled; late results go to the old one, which is no longer
// polled.
void LoadGroup::abandon() {
    state->token.cancel();
    state = std::make_shared<GroupState>();
    outstanding = 0;
}

// The key for the per-host limit. The port stays in it, so two ports of one host count apart:
// after the scheme, "me@Host:81/x" gives "host:81".
std::string hostOf(const std::string& address) {
    std::size_t scheme = address.find("://");
    if (scheme == std::string::npos) return {};
    std::string rest = address.substr(scheme + 3);
    std::size_t end = rest.find_first_of("/?#");
    std::string host = rest.substr(0, end);
    if (std::size_t at = host.rfind('@'); at != std::string::npos) host.erase(0, at + 1);
    return asciiLower(host);
}

}  // namespace io
