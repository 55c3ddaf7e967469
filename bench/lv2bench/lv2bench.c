/*
 * lv2bench: times one LV2 plug-in per run, the same way for every plug-in.
 *
 *   lv2bench URI [seconds] [rate]
 *
 * Every control input sits at its default, every audio input gets the same
 * deterministic noise at -12 dBFS, the plug-in runs in blocks of 512 frames
 * and the thread's CPU time spent in run() is printed per frame:
 *
 *   URI ns_per_frame <cpu ns> wall_ns_per_frame <wall ns>
 *
 * The host itself is tools/lv2host: what JUCE's LV2 plug-ins need, atom
 * inputs with empty sequences, atom outputs with room to write.
 */
#include "lv2host.h"

#include <math.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>

enum
{
    kBlock = 512
};

static double Seconds(clockid_t clock)
{
    struct timespec t;
    clock_gettime(clock, &t);
    return (double)t.tv_sec + 1e-9 * (double)t.tv_nsec;
}

int main(int argc, char** argv)
{
    if (argc < 2)
    {
        fprintf(stderr, "usage: %s URI [seconds] [rate]\n", argv[0]);
        return 2;
    }
    const double seconds = argc > 2 ? atof(argv[2]) : 60.0;
    const double rate = argc > 3 ? atof(argv[3]) : 44100.0;
    const long frames = (long)(seconds * rate) / kBlock * kBlock;

    Lv2Host* host = Lv2HostOpen(argv[1], rate, kBlock);
    if (!host)
        return 1;

    // The same noise on every audio input: uniform, peak at -12 dBFS, from a
    // fixed seed.
    float* noise = malloc((size_t)frames * sizeof(float));
    uint32_t seed = 12345u;
    const float peak = powf(10.0f, -12.0f / 20.0f);
    for (long i = 0; i < frames; ++i)
    {
        seed = seed * 1664525u + 1013904223u;
        noise[i] = peak * ((float)(seed >> 8) / 8388608.0f - 1.0f);
    }

    // The copies of the input and the atom headers are timed along with
    // run(): a few hundred bytes per block, the same for every plug-in.
    const double cpu0 = Seconds(CLOCK_THREAD_CPUTIME_ID), wall0 = Seconds(CLOCK_MONOTONIC);
    for (long done = 0; done < frames; done += kBlock)
    {
        for (uint32_t i = 0; i < Lv2HostNumAudioInputs(host); ++i)
            memcpy(Lv2HostAudioInput(host, i), noise + done, kBlock * sizeof(float));
        Lv2HostRun(host, kBlock);
    }
    const double cpu = Seconds(CLOCK_THREAD_CPUTIME_ID) - cpu0, wall = Seconds(CLOCK_MONOTONIC) - wall0;

    printf("%s ns_per_frame %.2f wall_ns_per_frame %.2f\n", argv[1], 1e9 * cpu / (double)frames,
           1e9 * wall / (double)frames);

    Lv2HostClose(host);
    free(noise);
    return 0;
}
