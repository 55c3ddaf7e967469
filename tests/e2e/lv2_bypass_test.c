/*
 * BYPASS in an LV2 host: the LV2 build declares no host bypass, so BYPASS
 * (glb_byp) is an ordinary parameter, which a host sets with patch:Set on
 * the atom control input (its own control, automation, a preset); the host's
 * enabled port stays on and must not override it. With BYPASS on the output
 * is the input bit for bit at 44.1 and 48 kHz, from the first block it is on;
 * with BYPASS off the effect is heard. The host's own bypass (enabled off)
 * also gives the input back. The editor's BYPASS, which writes the parameter
 * in the plug-in itself, is tested in jalv by lv2_jalv_editor_test.sh.
 *
 *   lv2_bypass_test <plug-in URI>      (LV2_PATH names the folder of the bundle)
 */
#include "lv2host.h"

#include <math.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

enum
{
    kMaxBlock = 512,
    kBlocks = 96,
    kMaxPhases = 4
};

// One stretch of the run: from block `from` on, BYPASS has `bypass` and the
// enabled port `enabled`; -1 leaves BYPASS as it was (nothing is sent).
typedef struct
{
    int from, bypass, enabled;
} Phase;

typedef struct
{
    const char* name;
    Phase phases[kMaxPhases];
    int numPhases;
} Scenario;

static const Scenario kScenarios[] = {
    {"BYPASS on from the start", {{0, 1, 1}}, 1},
    {"BYPASS switched on and off mid-run", {{0, 0, 1}, {32, 1, 1}, {64, 0, 1}}, 3},
    {"BYPASS sent twice while on", {{0, 0, 1}, {20, 1, 1}, {21, 1, 1}}, 3},
    {"the host's bypass (enabled off)", {{0, -1, 1}, {24, -1, 0}, {48, -1, 1}}, 3},
};

static const double kRates[] = {44100.0, 48000.0};
static const uint32_t kBlockSizes[] = {512, 37};

static int failures;

#define CHECK(condition, ...)                                                                                        \
    do                                                                                                               \
    {                                                                                                                \
        if (!(condition))                                                                                            \
        {                                                                                                            \
            fprintf(stderr, "FAIL: " __VA_ARGS__);                                                                   \
            fputc('\n', stderr);                                                                                     \
            ++failures;                                                                                              \
        }                                                                                                            \
    } while (0)

// Noise at -6 dBFS, a different sequence on each channel so that a swap or a
// mono sum shows.
static float Noise(uint32_t* seed)
{
    *seed = *seed * 1664525u + 1013904223u;
    return 0.5f * ((float)(*seed >> 8) / 8388608.0f - 1.0f);
}

static const Phase* PhaseAt(const Scenario* s, int block)
{
    const Phase* current = &s->phases[0];
    for (int i = 0; i < s->numPhases; ++i)
        if (s->phases[i].from <= block)
            current = &s->phases[i];
    return current;
}

static int Passes(const Scenario* s, int block)
{
    const Phase* p = PhaseAt(s, block);
    if (!p->enabled)
        return 1;
    for (const Phase* q = p; q >= s->phases; --q)
        if (q->bypass >= 0)
            return q->bypass;
    return 0;
}

static void RunScenario(const char* uri, const Scenario* s, double rate, uint32_t block)
{
    Lv2Host* host = Lv2HostOpen(uri, rate, kMaxBlock);
    CHECK(host != NULL, "%s at %.0f Hz: the plug-in does not load", s->name, rate);
    if (!host)
        return;
    float* enabled = Lv2HostControl(host, "enabled");
    const float* latency = Lv2HostControl(host, "latency");
    CHECK(enabled && latency && Lv2HostNumAudioInputs(host) == 2 && Lv2HostNumAudioOutputs(host) == 2,
          "unexpected ports");
    if (!enabled || !latency || Lv2HostNumAudioInputs(host) != 2 || Lv2HostNumAudioOutputs(host) != 2)
    {
        Lv2HostClose(host);
        return;
    }

    uint32_t seeds[2] = {1u, 2u};
    long mismatchedOn = 0, firstMismatch = -1, framesOff = 0, differingOff = 0, notFinite = 0;
    for (int b = 0; b < kBlocks; ++b)
    {
        for (int i = 0; i < s->numPhases; ++i)
            if (s->phases[i].from == b && s->phases[i].bypass >= 0)
                CHECK(Lv2HostSetProperty(host, "glb_byp", (float)s->phases[i].bypass), "patch:Set not queued");
        *enabled = (float)PhaseAt(s, b)->enabled;

        float* in[2] = {Lv2HostAudioInput(host, 0), Lv2HostAudioInput(host, 1)};
        for (uint32_t n = 0; n < block; ++n)
            for (int ch = 0; ch < 2; ++ch)
                in[ch][n] = Noise(&seeds[ch]);
        Lv2HostRun(host, block);

        const int passes = Passes(s, b);
        for (int ch = 0; ch < 2; ++ch)
        {
            const float* out = Lv2HostAudioOutput(host, ch);
            for (uint32_t n = 0; n < block; ++n)
            {
                notFinite += !isfinite(out[n]);
                const int same = memcmp(&out[n], &in[ch][n], sizeof(float)) == 0;
                if (passes && !same)
                {
                    if (mismatchedOn++ == 0)
                        firstMismatch = (long)b * block + n;
                }
                else if (!passes)
                {
                    ++framesOff;
                    differingOff += !same;
                }
            }
        }
    }

    CHECK(*latency == 0.0f, "%s at %.0f Hz: latency %g, expected 0", s->name, rate, *latency);
    CHECK(mismatchedOn == 0, "%s at %.0f Hz, blocks of %u: %ld samples differ from the input while it passes "
          "(first at frame %ld)", s->name, rate, block, mismatchedOn, firstMismatch);
    // The effect is on in the remaining blocks: nearly every sample changes.
    CHECK(differingOff >= framesOff * 9 / 10, "%s at %.0f Hz, blocks of %u: only %ld of %ld samples differ from "
          "the input with BYPASS off", s->name, rate, block, differingOff, framesOff);
    CHECK(notFinite == 0, "%s at %.0f Hz: %ld samples not finite", s->name, rate, notFinite);
    printf("%-36s %5.0f Hz, blocks of %3u: %ld samples differ while passing; %ld of %ld differ with the effect\n",
           s->name, rate, block, mismatchedOn, differingOff, framesOff);
    Lv2HostClose(host);
}

int main(int argc, char** argv)
{
    if (argc != 2)
    {
        fprintf(stderr, "usage: %s <plug-in URI>\n", argv[0]);
        return 2;
    }

    // An empty home: the plug-in reads its user folder from there.
    char home[] = "/tmp/zel-lv2-bypass-XXXXXX";
    if (!mkdtemp(home))
        return 2;
    setenv("HOME", home, 1);
    unsetenv("XDG_CONFIG_HOME");

    for (size_t r = 0; r < sizeof(kRates) / sizeof(kRates[0]); ++r)
        for (size_t k = 0; k < sizeof(kBlockSizes) / sizeof(kBlockSizes[0]); ++k)
            for (size_t s = 0; s < sizeof(kScenarios) / sizeof(kScenarios[0]); ++s)
                RunScenario(argv[1], &kScenarios[s], kRates[r], kBlockSizes[k]);

    char command[64];
    snprintf(command, sizeof(command), "rm -rf %s", home);
    if (system(command) != 0)
        fprintf(stderr, "could not remove %s\n", home);

    if (failures)
    {
        fprintf(stderr, "%d check(s) failed\n", failures);
        return 1;
    }
    printf("BYPASS passes the input bit for bit in the LV2 build\n");
    return 0;
}
