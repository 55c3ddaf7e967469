/*
 * Checks a bounded queue of index and value changes, first on one thread, where it fills up,
 * refuses more and drains in order, then with three threads pushing while the test thread pops.
 */
#include "ParameterQueue.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

TEST(ParameterQueue, KeepsOrderAndRefusesWhenFull)
{
    ParameterQueue q;
    for (int i = 0; i < static_cast<int>(ParameterQueue::kCapacity); ++i)
        ASSERT_TRUE(q.Push({i % 37, i}));
    EXPECT_FALSE(q.Push({1, 1}));
    EXPECT_FALSE(q.Push({2, 2}));
    ParameterQueue::Change c{};
    for (int i = 0; i < static_cast<int>(ParameterQueue::kCapacity); ++i)
    {
        ASSERT_TRUE(q.Pop(c));
        EXPECT_EQ(c.value, i);
    }
    EXPECT_FALSE(q.Pop(c));
    EXPECT_TRUE(q.Push({3, 3})); // room again once drained
}

TEST(ParameterQueue, EachWriterIsSeenInItsOwnOrder)
{
    ParameterQueue q;
    constexpr int kPerWriter = 3000;
    std::vector<std::thread> writers;
    for (int w = 0; w < 3; ++w)
        writers.emplace_back([&q, w] {
            for (int i = 0; i < kPerWriter; ++i)
                while (!q.Push({w, i}))
                    std::this_thread::yield();
        });
    int next[3] = {0, 0, 0};
    int received = 0;
    ParameterQueue::Change c{};
    while (received < 3 * kPerWriter)
    {
        if (!q.Pop(c))
            continue;
        // The index carries the writer's number, so next[w] is the value due from writer w.
        // Writers may interleave freely, but a lost, repeated or swapped change breaks the match.
        ASSERT_EQ(c.value, next[c.index]);
        ++next[c.index];
        ++received;
    }
    for (auto& t : writers)
        t.join();
}
