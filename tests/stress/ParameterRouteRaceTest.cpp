// The parameter route must end on every parameter's latest value whatever the
// writers' timing. Timing is hard to come by on purpose, so this test makes
// it: a signal freezes a writer wherever it is, and the test keeps the cases
// where the writer stopped inside a push, between taking a cell of the queue
// and writing it. Another writer's stale change then waits behind that cell
// while the owner runs its blocks, as it would behind a preempted host thread.
#include "ParameterRoute.h"

#include <gtest/gtest.h>

#include <pthread.h>

#include <atomic>
#include <csignal>
#include <thread>

namespace
{
std::atomic<bool> frozen{false};
std::atomic<bool> thaw{false};

void FreezeUntilThawed(int)
{
    frozen.store(true);
    while (!thaw.load())
        std::this_thread::yield();
    frozen.store(false);
}

// Parameters as the writers store them and as the DSP last took them.
struct Values
{
    static constexpr int kCount = 4;
    std::atomic<int> latest[kCount] = {};
    int seen[kCount] = {};
    int applied = 0;

    auto Latest()
    {
        return [this](int i) { return latest[i].load(); };
    }

    void Store(ParameterRoute& route, int index, int value)
    {
        latest[index].store(value);
        route.Send(index, value, Latest());
    }

    void Block(ParameterRoute& route)
    {
        route.Deliver(
            kCount,
            [this](int i, int n) {
                seen[i] = n;
                ++applied;
            },
            Latest(), [this](int i) { return seen[i]; });
    }
};

class ScopedFreezeSignal
{
public:
    ScopedFreezeSignal()
    {
        struct sigaction action = {};
        action.sa_handler = FreezeUntilThawed;
        sigemptyset(&action.sa_mask);
        installed = sigaction(SIGUSR1, &action, &previous) == 0;
    }
    ~ScopedFreezeSignal()
    {
        if (installed)
            sigaction(SIGUSR1, &previous, nullptr);
    }
    bool installed = false;

private:
    struct sigaction previous = {};
};
} // namespace

TEST(ParameterRouteRace, AStaleChangeBehindACellBeingWrittenDoesNotOutliveTheWriters)
{
    ScopedFreezeSignal signal;
    ASSERT_TRUE(signal.installed);

    bool caught = false;
    for (int attempt = 0; !caught && attempt < 20000; ++attempt)
    {
        ParameterRoute route;
        Values values;
        std::atomic<bool> stop{false};
        std::thread x([&] { // writer X keeps sending parameter 1
            for (int v = 1; !stop; ++v)
                values.Store(route, 1, v);
        });
        while (values.latest[1].load() == 0) // X is running
            std::this_thread::yield();
        thaw = false;
        pthread_kill(x.native_handle(), SIGUSR1);
        while (!frozen)
            std::this_thread::yield();

        // X is inside a push when nothing sent after it can come out.
        values.Block(route);
        values.Store(route, 2, 1);
        values.applied = 0;
        values.Block(route);
        caught = values.applied == 0;
        if (caught)
        {
            // Writer S stores 10 into parameter 0 and is preempted; writer T
            // stores 20 and sends it; S sends its 10, reads 20 back and asks
            // for a resync. A block runs meanwhile.
            values.latest[0].store(10);
            values.Store(route, 0, 20);
            route.Send(0, 10, values.Latest());
            values.Block(route);
        }
        stop = true;
        thaw = true;
        x.join();

        // The writers are done: after two more blocks the DSP holds every
        // parameter's latest value.
        values.Block(route);
        values.Block(route);
        for (int i = 0; i < Values::kCount; ++i)
            ASSERT_EQ(values.seen[i], values.latest[i].load()) << "parameter " << i << ", attempt " << attempt;
    }
    if (!caught)
        GTEST_SKIP() << "no writer was frozen inside a push";
}
