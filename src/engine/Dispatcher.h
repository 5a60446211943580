// Actions posted from any thread and run on the main thread, once a frame. Actions posted
// while the queue drains wait for the next frame.
#pragma once

#include <functional>
#include <mutex>
#include <vector>

namespace engine {

class Dispatcher {
public:
    using Action = std::function<void()>;

    void Post(Action action);
    // Runs what was queued before the call; returns how many actions ran.
    std::size_t Drain();
    [[nodiscard]] std::size_t Pending() const;

private:
    mutable std::mutex mutex_;
    std::vector<Action> queue_;
    std::vector<Action> running_;
};

}  // namespace engine
