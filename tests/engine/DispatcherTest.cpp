// The main-thread queue: posts from other threads, and posts made while draining.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "engine/Dispatcher.h"

// Four threads post 100 actions each, and all are joined before the drain, so exactly 400 are
// waiting. The plain int needs no lock because the actions run on the draining thread alone; the
// atomic counter would show any that did not.
TEST(DispatcherTest, RunsPostsFromOtherThreadsOnTheDrainingThread) {
    engine::Dispatcher dispatcher;
    std::atomic<int> ranOnOtherThread{0};
    int ran = 0;
    const auto mainId = std::this_thread::get_id();
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([&] {
            for (int i = 0; i < 100; ++i) {
                dispatcher.Post([&] {
                    ++ran;
                    if (std::this_thread::get_id() != mainId) {
                        ++ranOnOtherThread;
                    }
                });
            }
        });
    }
    for (auto& t : threads) {
        t.join();
    }
    EXPECT_EQ(dispatcher.Drain(), 400u);
    EXPECT_EQ(ran, 400);
    EXPECT_EQ(ranOnOtherThread.load(), 0);
}

// An action may post while it runs, but the new one stays queued, so an action that posts itself
// again cannot keep one Drain going forever.
TEST(DispatcherTest, ActionsPostedWhileDrainingWaitForTheNextDrain) {
    engine::Dispatcher dispatcher;
    std::vector<int> order;
    dispatcher.Post([&] {
        order.push_back(1);
        dispatcher.Post([&] { order.push_back(2); });
    });
    dispatcher.Drain();
    EXPECT_EQ(order, (std::vector<int>{1}));
    dispatcher.Drain();
    EXPECT_EQ(order, (std::vector<int>{1, 2}));
}
