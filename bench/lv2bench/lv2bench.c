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
 * The host offers what JUCE's LV2 plug-ins need: URID map and unmap, options
 * (sample rate, nominal, minimum and maximum block length) and a bounded
 * block length; atom inputs get empty sequences, atom outputs room to write.
 */
#include <lilv/lilv.h>
#include <lv2/atom/atom.h>
#include <lv2/buf-size/buf-size.h>
#include <lv2/options/options.h>
#include <lv2/parameters/parameters.h>
#include <lv2/urid/urid.h>

#include <math.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>

enum { kBlock = 512, kAtomCapacity = 8192, kMaxUris = 512 };

static char* uris[kMaxUris];
static uint32_t numUris;

static LV2_URID Map(LV2_URID_Map_Handle handle, const char* uri)
{
    (void)handle;
    for (uint32_t i = 0; i < numUris; ++i)
        if (strcmp(uris[i], uri) == 0)
            return i + 1;
    if (numUris == kMaxUris)
        return 0;
    uris[numUris] = strdup(uri);
    return ++numUris;
}

static const char* Unmap(LV2_URID_Unmap_Handle handle, LV2_URID urid)
{
    (void)handle;
    return urid >= 1 && urid <= numUris ? uris[urid - 1] : NULL;
}

static double Seconds(clockid_t clock)
{
    struct timespec t;
    clock_gettime(clock, &t);
    return (double)t.tv_sec + 1e-9 * (double)t.tv_nsec;
}

enum PortKind
{
    kOther,
    kAudioIn,
    kAtomOut
};

typedef struct
{
    LV2_Atom_Sequence header;
    uint8_t room[kAtomCapacity];
} AtomBuffer;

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

    LilvWorld* world = lilv_world_new();
    lilv_world_load_all(world);
    LilvNode* uri = lilv_new_uri(world, argv[1]);
    const LilvPlugin* plugin = lilv_plugins_get_by_uri(lilv_world_get_all_plugins(world), uri);
    if (!plugin)
    {
        fprintf(stderr, "plug-in not found: %s\n", argv[1]);
        return 1;
    }

    LV2_URID_Map map = {NULL, Map};
    LV2_URID_Unmap unmap = {NULL, Unmap};
    const float sampleRate = (float)rate;
    const int32_t blockLength = kBlock;
    const int32_t minBlockLength = 1;
    const LV2_URID atomFloat = Map(NULL, LV2_ATOM__Float);
    const LV2_URID atomInt = Map(NULL, LV2_ATOM__Int);
    const LV2_Options_Option options[] = {
        {LV2_OPTIONS_INSTANCE, 0, Map(NULL, LV2_PARAMETERS__sampleRate), sizeof(float), atomFloat, &sampleRate},
        {LV2_OPTIONS_INSTANCE, 0, Map(NULL, LV2_BUF_SIZE__nominalBlockLength), sizeof(int32_t), atomInt, &blockLength},
        {LV2_OPTIONS_INSTANCE, 0, Map(NULL, LV2_BUF_SIZE__minBlockLength), sizeof(int32_t), atomInt, &minBlockLength},
        {LV2_OPTIONS_INSTANCE, 0, Map(NULL, LV2_BUF_SIZE__maxBlockLength), sizeof(int32_t), atomInt, &blockLength},
        {LV2_OPTIONS_INSTANCE, 0, 0, 0, 0, NULL}};
    LV2_Feature mapFeature = {LV2_URID__map, &map};
    LV2_Feature unmapFeature = {LV2_URID__unmap, &unmap};
    LV2_Feature optionsFeature = {LV2_OPTIONS__options, (void*)options};
    LV2_Feature boundedFeature = {LV2_BUF_SIZE__boundedBlockLength, NULL};
    const LV2_Feature* features[] = {&mapFeature, &unmapFeature, &optionsFeature, &boundedFeature, NULL};

    LilvInstance* instance = lilv_plugin_instantiate(plugin, rate, features);
    if (!instance)
    {
        fprintf(stderr, "instantiation failed: %s\n", argv[1]);
        return 1;
    }

    LilvNode* audioClass = lilv_new_uri(world, LV2_CORE__AudioPort);
    LilvNode* controlClass = lilv_new_uri(world, LV2_CORE__ControlPort);
    LilvNode* cvClass = lilv_new_uri(world, LV2_CORE__CVPort);
    LilvNode* atomClass = lilv_new_uri(world, LV2_ATOM__AtomPort);
    LilvNode* inputClass = lilv_new_uri(world, LV2_CORE__InputPort);

    const uint32_t numPorts = lilv_plugin_get_num_ports(plugin);
    float* controls = calloc(numPorts, sizeof(float));
    float* defaults = calloc(numPorts, sizeof(float));
    float** buffers = calloc(numPorts, sizeof(float*));
    AtomBuffer* atoms = calloc(numPorts, sizeof(AtomBuffer));
    enum PortKind* kind = calloc(numPorts, sizeof(enum PortKind));
    lilv_plugin_get_port_ranges_float(plugin, NULL, NULL, defaults);
    const LV2_URID sequenceType = Map(NULL, LV2_ATOM__Sequence);
    const LV2_URID chunkType = Map(NULL, LV2_ATOM__Chunk);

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

    for (uint32_t p = 0; p < numPorts; ++p)
    {
        const LilvPort* port = lilv_plugin_get_port_by_index(plugin, p);
        const int input = lilv_port_is_a(plugin, port, inputClass);
        void* where = NULL;
        if (lilv_port_is_a(plugin, port, controlClass))
        {
            controls[p] = isnan(defaults[p]) ? 0.0f : defaults[p];
            where = &controls[p];
        }
        else if (lilv_port_is_a(plugin, port, audioClass) || lilv_port_is_a(plugin, port, cvClass))
        {
            where = buffers[p] = calloc(kBlock, sizeof(float));
            if (input && lilv_port_is_a(plugin, port, audioClass))
                kind[p] = kAudioIn;
        }
        else if (lilv_port_is_a(plugin, port, atomClass))
        {
            atoms[p].header.atom.type = input ? sequenceType : chunkType;
            atoms[p].header.atom.size = input ? sizeof(LV2_Atom_Sequence_Body) : kAtomCapacity;
            where = &atoms[p];
            if (!input)
                kind[p] = kAtomOut;
        }
        lilv_instance_connect_port(instance, p, where);
    }

    // The copies of the input and the atom headers are timed along with
    // run(): a few hundred bytes per block, the same for every plug-in.
    lilv_instance_activate(instance);
    const double cpu0 = Seconds(CLOCK_THREAD_CPUTIME_ID), wall0 = Seconds(CLOCK_MONOTONIC);
    for (long done = 0; done < frames; done += kBlock)
    {
        for (uint32_t p = 0; p < numPorts; ++p)
            if (kind[p] == kAudioIn)
                memcpy(buffers[p], noise + done, kBlock * sizeof(float));
            else if (kind[p] == kAtomOut)
                atoms[p].header.atom.size = kAtomCapacity; // room to write, handed out again
        lilv_instance_run(instance, kBlock);
    }
    const double cpu = Seconds(CLOCK_THREAD_CPUTIME_ID) - cpu0, wall = Seconds(CLOCK_MONOTONIC) - wall0;
    lilv_instance_deactivate(instance);

    printf("%s ns_per_frame %.2f wall_ns_per_frame %.2f\n", argv[1], 1e9 * cpu / (double)frames,
           1e9 * wall / (double)frames);

    lilv_instance_free(instance);
    return 0;
}
