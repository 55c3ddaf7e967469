// Proof that processBlock never allocates or frees: every heap call made on
// a thread while its counting flag is set is counted. The counting sits at
// malloc level, so operator new and delete (which call malloc and free) and
// the framework's own malloc-based blocks are all seen. It wraps glibc's
// entry points, so it runs on glibc only; sanitizer builds bring their own
// allocator and skip it too.
#include "AudioChecks.h"
#include "ControlTestSupport.h"

#include <gtest/gtest.h>

#include <atomic>
#include <random>
#include <thread>

#if defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
#define ZEL_SANITIZED_ALLOCATOR 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define ZEL_SANITIZED_ALLOCATOR 1
#endif

using namespace NALU52param;

namespace
{
thread_local bool tCountHeapCalls = false;
std::atomic<long> gHeapCalls{0};

void NoteHeapCall()
{
    if (tCountHeapCalls)
        gHeapCalls.fetch_add(1, std::memory_order_relaxed);
}

// Counts the heap calls of the current thread while it lives.
struct CountingScope
{
    CountingScope() { tCountHeapCalls = true; }
    ~CountingScope() { tCountHeapCalls = false; }
};
} // namespace

#if !defined(ZEL_SANITIZED_ALLOCATOR) && defined(__GLIBC__)
#define ZEL_COUNTED_ALLOCATOR 1
extern "C"
{
    void* __libc_malloc(size_t);
    void* __libc_calloc(size_t, size_t);
    void* __libc_realloc(void*, size_t);
    void __libc_free(void*);

    void* malloc(size_t size)
    {
        NoteHeapCall();
        return __libc_malloc(size);
    }
    void* calloc(size_t count, size_t size)
    {
        NoteHeapCall();
        return __libc_calloc(count, size);
    }
    void* realloc(void* p, size_t size)
    {
        NoteHeapCall();
        return __libc_realloc(p, size);
    }
    void free(void* p)
    {
        if (p != nullptr)
            NoteHeapCall();
        __libc_free(p);
    }
}
#endif

TEST(RealTimeSafety, ProcessBlockNeverTouchesTheHeap)
{
#ifdef ZEL_SANITIZED_ALLOCATOR
    GTEST_SKIP() << "the sanitizer owns the allocator";
#elif !defined(ZEL_COUNTED_ALLOCATOR)
    GTEST_SKIP() << "heap calls are counted by wrapping glibc's __libc_malloc family, which this C library lacks";
#endif
    {
        // The counter sees new and delete, or this test proves nothing.
        const long before = gHeapCalls.load();
        int* volatile probe = new int(1); // volatile: no elision of the pair
        {
            CountingScope counting;
            delete probe;
            probe = new int(2);
        }
        delete probe;
        ASSERT_EQ(gHeapCalls.load() - before, 2);
    }

    // MIDI program changes are on, and the bank's programs move Pre-Delay
    // and Room Size, whose handlers rebuild reverb delay lines.
    TestDataFolder folder;
    folder.Write(Settings::kFileName, R"(<KX7SETTINGS><SETTING ID="glb_rpc" Value="1"/></KX7SETTINGS>)");
    TestBank bank;
    for (int program = 0; program < 8; ++program)
    {
        bank.AddEntry(program, "rev_pd", program * 18);
        bank.AddEntry(program, "rev_sz", 127 - program * 18);
        bank.AddEntry(program, "rot_dr", program * 10);
        bank.AddEntry(program, "glb_byp", program == 3 ? 1 : 0);
    }
    bank.WriteTo(folder);
    // At the working rates and where the host's audio is converted to one
    // (half-band stages, the fractional resampler up and down).
    for (double rate : {44100.0, 96000.0, 384000.0, 32000.0, 22050.0, 64000.0})
    {
        SCOPED_TRACE(rate);
        auto p = folder.MakeProcessor();
        p->prepareToPlay(rate, 512);

        std::atomic<bool> done{false};
        std::atomic<long> heapCalls{0};
        std::atomic<int> badSamples{0};

        std::thread audio([&] {
            std::mt19937 rng(7);
            juce::AudioBuffer<float> buffer(2, 512);
            juce::MidiBuffer midi;
            midi.ensureSize(1024);
            const long before = gHeapCalls.load();
            for (int block = 0; block < 4000; ++block)
            {
                const juce::uint8 events[][3] = {
                    {0xB0, 7, static_cast<juce::uint8>(rng() % 128)},               // Volume
                    {0xB3, 1, static_cast<juce::uint8>(rng() % 128)},               // speed zones
                    {0xB0, 64, static_cast<juce::uint8>(block % 3 == 0 ? 127 : 0)}, // sustain pedal
                    {0xB0, 76, static_cast<juce::uint8>(rng() % 128)},              // Drive
                    {0xB0, 91, static_cast<juce::uint8>(rng() % 128)},              // reverb Level
                    {0xC0, static_cast<juce::uint8>(rng() % 8), 0},                 // program change
                };
                for (const auto& e : events)
                    if (rng() % 3 == 0)
                        midi.addEvent(e, e[0] >= 0xC0 ? 2 : 3, static_cast<int>(rng() % 512));
                AudioChecks::FillInput(buffer, block * 512);
                {
                    CountingScope counting;
                    if (block % 97 == 0)
                        p->processBlockBypassed(buffer, midi); // the host's own bypass
                    else
                        p->processBlock(buffer, midi);
                }
                midi.clear();
                badSamples += AudioChecks::CountBadSamples(buffer);
            }
            heapCalls = gHeapCalls.load() - before;
            done = true;
        });

        // Host automation meanwhile, every parameter including BYPASS,
        // Pre-Delay and Room Size.
        std::mt19937 rng(11);
        while (!done)
        {
            const int i = static_cast<int>(rng() % kNumParams);
            const int max = FxParams[i].maxValue;
            Param(*p, i).setValue(ToNormalisedValue(max, static_cast<int>(rng() % static_cast<unsigned>(max + 1))));
            std::this_thread::yield();
        }
        audio.join();

        EXPECT_EQ(heapCalls.load(), 0);
        EXPECT_EQ(badSamples.load(), 0);
    }
}
