// The main-thread action queue.
#include "engine/Dispatcher.h"

#include <exception>

#include "engine/Log.h"

namespace engine {

void Dispatcher::Post(Action action) {
    const std::lock_guard lock(mutex_);
    queue_.push_back(std::move(action));
}

std::size_t Dispatcher::Drain() {
    {
        const std::lock_guard lock(mutex_);
        running_.swap(queue_);
    }
    const std::size_t count = running_.size();
    for (Action& action : running_) {
        // An SDK callback that throws must not take the frame down with it.
        try {
            action();
        } catch (const std::exception& e) {
            Log::Error(std::string("[Exception]") + e.what());
        }
    }
    running_.clear();
    return count;
}

std::size_t Dispatcher::Pending() const {
    const std::lock_guard lock(mutex_);
    return queue_.size();
}

}  // namespace engine
