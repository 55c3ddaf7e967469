#include "ParameterRoute.h"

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
        ASSERT_EQ(c.value, next[c.index]);
        ++next[c.index];
        ++received;
    }
    for (auto& t : writers)
        t.join();
}

// The route hands the DSP what the queue carries, in order; it adds the
// latest values only when the queue could not carry them.
namespace
{
struct RouteProbe
{
    int latest[3] = {0, 0, 0};
    int seen[3] = {0, 0, 0};
    std::vector<ParameterQueue::Change> applied;

    void Deliver(ParameterRoute& route)
    {
        route.Deliver(
            3,
            [this](int i, int n) {
                applied.push_back({i, n});
                seen[i] = n;
            },
            [this](int i) { return latest[i]; }, [this](int i) { return seen[i]; });
    }
    auto Latest()
    {
        return [this](int i) { return latest[i]; };
    }
};

std::vector<std::pair<int, int>> Pairs(const std::vector<ParameterQueue::Change>& changes)
{
    std::vector<std::pair<int, int>> out;
    for (const auto& c : changes)
        out.emplace_back(c.index, c.value);
    return out;
}
} // namespace

TEST(ParameterRoute, EverySentValueArrivesInOrderEvenWhereTheLatestIsTheSame)
{
    // A recall's default and then its value: the lever goes 1 -> 0 -> 1.
    ParameterRoute route;
    RouteProbe probe;
    probe.seen[1] = 1;
    probe.latest[1] = 0;
    route.Send(1, 0, probe.Latest());
    probe.latest[1] = 1;
    route.Send(1, 1, probe.Latest());
    probe.latest[2] = 7;
    route.Send(2, 7, probe.Latest());
    probe.Deliver(route);
    EXPECT_EQ(Pairs(probe.applied), (std::vector<std::pair<int, int>>{{1, 0}, {1, 1}, {2, 7}}));
}

TEST(ParameterRoute, AChangeQueuedBehindANewerValueEndsOnTheNewest)
{
    // Thread A stores 10; thread B stores 20 and queues it; A queues its 10
    // and reads 20 back. The DSP must end on 20, after the queue's order.
    ParameterRoute route;
    RouteProbe probe;
    probe.latest[0] = 20;
    route.Send(0, 20, probe.Latest());
    route.Send(0, 10, probe.Latest());
    probe.Deliver(route);
    EXPECT_EQ(Pairs(probe.applied), (std::vector<std::pair<int, int>>{{0, 20}, {0, 10}, {0, 20}}));

    probe.applied.clear();
    probe.Deliver(route); // the resync was a one-off
    EXPECT_TRUE(probe.applied.empty());
}

TEST(ParameterRoute, AFullQueueEndsOnEveryLatestValue)
{
    ParameterRoute route;
    RouteProbe probe;
    for (int n = 1; n <= static_cast<int>(ParameterQueue::kCapacity) + 3; ++n)
    {
        probe.latest[n % 3] = n;
        route.Send(n % 3, n, probe.Latest());
    }
    probe.Deliver(route);
    EXPECT_EQ(probe.applied.size(), ParameterQueue::kCapacity + 3); // the queue, then the three latest
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(probe.seen[i], probe.latest[i]) << i;
}

TEST(ParameterRoute, ABlockTakesNoMoreThanTheQueueHoldsWhileWritersKeepSending)
{
    // Writers on other cores refill each cell the owner empties. A block that
    // took changes until none were left would last as long as they keep
    // sending; what is left waits for the next block.
    ParameterRoute route;
    RouteProbe probe;
    int sent = 0;
    const auto send = [&] {
        const int i = sent % 3;
        probe.latest[i] = ++sent;
        route.Send(i, sent, probe.Latest());
    };
    for (size_t k = 0; k < ParameterQueue::kCapacity; ++k)
        send();
    size_t applied = 0;
    route.Deliver(
        3,
        [&](int i, int n) {
            probe.seen[i] = n;
            if (++applied < 8 * ParameterQueue::kCapacity)
                send();
        },
        probe.Latest(), [&](int i) { return probe.seen[i]; });
    EXPECT_LE(applied, ParameterQueue::kCapacity + 3);

    for (int block = 0; block < 4; ++block)
        probe.Deliver(route);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(probe.seen[i], probe.latest[i]) << i;
}

TEST(ParameterRoute, TheOwnersOwnChangeOvertakesWhatIsQueuedAndStaysTheLatest)
{
    // Another thread queued 10; the owner then stores 20 and hands it to the
    // DSP at once. The queued 10 is older: the DSP must end on 20.
    ParameterRoute route;
    RouteProbe probe;
    probe.latest[0] = 10;
    route.Send(0, 10, probe.Latest());
    probe.latest[0] = 20;
    probe.seen[0] = 20;
    route.AppliedAtOnce();
    probe.Deliver(route);
    EXPECT_EQ(Pairs(probe.applied), (std::vector<std::pair<int, int>>{{0, 10}, {0, 20}}));

    // With nothing queued, a change of the owner's own asks for nothing.
    probe.applied.clear();
    route.AppliedAtOnce();
    probe.Deliver(route);
    EXPECT_TRUE(probe.applied.empty());
}
