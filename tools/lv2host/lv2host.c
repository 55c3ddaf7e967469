/*
 * Runs a single LV2 plug-in inside the calling process. Opening finds it through lilv,
 * instantiates it with the host's features, gives every port its memory and activates it. The
 * caller then fills the audio inputs, sets controls or queues property messages, runs a block and
 * reads the outputs, all through buffers that stay in place until the host is closed. Each run
 * ends by opening a fresh message sequence, so whatever is queued between two runs reaches the
 * next one. Host, forge and plug-in share one URI table.
 */
#include "lv2host.h"

#include <lilv/lilv.h>
#include <lv2/atom/atom.h>
#include <lv2/atom/forge.h>
#include <lv2/buf-size/buf-size.h>
#include <lv2/options/options.h>
#include <lv2/parameters/parameters.h>
#include <lv2/patch/patch.h>
#include <lv2/urid/urid.h>

#include <math.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

enum
{
    kAtomCapacity = 8192,
    kMaxUris = 512,
    // Limits the lists of audio inputs, audio outputs and atom outputs alike.
    kMaxAudio = 8
};

// The room must directly follow the header, because the events of a sequence lie in memory right
// behind it.
typedef struct
{
    LV2_Atom_Sequence header;
    uint8_t room[kAtomCapacity];
} AtomBuffer;

struct Lv2Host
{
    // Owned copies; the URID of uris[i] is i + 1.
    char* uris[kMaxUris];
    uint32_t numUris;
    LV2_URID_Map map;
    LV2_URID_Unmap unmap;

    LilvWorld* world;
    const LilvPlugin* plugin;
    LilvInstance* instance;
    char* pluginUri;

    uint32_t numPorts;
    // The three arrays below are indexed by port number, with one entry per port whatever its
    // class. An entry in buffers stays NULL unless the port is audio or CV.
    float* controls;
    float** buffers;
    AtomBuffer* atoms;
    uint32_t audioIn[kMaxAudio], audioOut[kMaxAudio], atomOut[kMaxAudio];
    uint32_t numAudioIn, numAudioOut, numAtomOut;
    int32_t atomIn; // -1: the plug-in takes no messages

    LV2_Atom_Forge forge;
    LV2_Atom_Forge_Frame sequence;
    LV2_URID patchSet, patchProperty, patchValue;

    float sampleRate;
    int32_t maxBlock, minBlock;
    // Four options and the zeroed entry that ends the list. They hold pointers to sampleRate,
    // maxBlock and minBlock above, so all of these live in the host.
    LV2_Options_Option options[5];
};

// Searches before adding, so the same URI always gets the same number: the first one stored is 1,
// the next 2.
static LV2_URID Map(LV2_URID_Map_Handle handle, const char* uri)
{
    Lv2Host* host = handle;
    for (uint32_t i = 0; i < host->numUris; ++i)
        if (strcmp(host->uris[i], uri) == 0)
            return i + 1;
    // LV2 reserves 0 for "no URID", which is why numbering starts at 1 and a full table answers 0.
    if (host->numUris == kMaxUris)
        return 0;
    // Copied because the caller's text may be short-lived, like the property buffer in
    // Lv2HostSetProperty.
    host->uris[host->numUris] = strdup(uri);
    return ++host->numUris;
}

static const char* Unmap(LV2_URID_Unmap_Handle handle, LV2_URID urid)
{
    Lv2Host* host = handle;
    return urid >= 1 && urid <= host->numUris ? host->uris[urid - 1] : NULL;
}

// An empty sequence on the atom input, open for the next run's messages.
static void StartMessages(Lv2Host* host)
{
    if (host->atomIn < 0)
        return;
    // Setting the buffer also resets the forge, dropping the old sequence frame. The new frame is
    // left open on purpose: each later write then adds its size to the sequence header, so the
    // header is up to date without a closing pop.
    lv2_atom_forge_set_buffer(&host->forge, (uint8_t*)&host->atoms[host->atomIn], sizeof(AtomBuffer));
    lv2_atom_forge_sequence_head(&host->forge, &host->sequence, 0);
}

// Sorts the ports by class and connects each one; a port of no known class is connected to NULL.
// Needs the instance and the three per-port arrays.
static void ConnectPorts(Lv2Host* host)
{
    LilvWorld* world = host->world;
    LilvNode* audioClass = lilv_new_uri(world, LV2_CORE__AudioPort);
    LilvNode* controlClass = lilv_new_uri(world, LV2_CORE__ControlPort);
    LilvNode* cvClass = lilv_new_uri(world, LV2_CORE__CVPort);
    LilvNode* atomClass = lilv_new_uri(world, LV2_ATOM__AtomPort);
    LilvNode* inputClass = lilv_new_uri(world, LV2_CORE__InputPort);

    float* defaults = calloc(host->numPorts, sizeof(float));
    lilv_plugin_get_port_ranges_float(host->plugin, NULL, NULL, defaults);
    const LV2_URID chunkType = Map(host, LV2_ATOM__Chunk);

    for (uint32_t p = 0; p < host->numPorts; ++p)
    {
        const LilvPort* port = lilv_plugin_get_port_by_index(host->plugin, p);
        const int input = lilv_port_is_a(host->plugin, port, inputClass);
        void* where = NULL;
        if (lilv_port_is_a(host->plugin, port, controlClass))
        {
            // lilv reports NaN for a port without a default; such a control starts at 0.
            host->controls[p] = isnan(defaults[p]) ? 0.0f : defaults[p];
            where = &host->controls[p];
        }
        else if (lilv_port_is_a(host->plugin, port, audioClass) || lilv_port_is_a(host->plugin, port, cvClass))
        {
            where = host->buffers[p] = calloc((size_t)host->maxBlock, sizeof(float));
            // CV ports get a buffer but are not listed, so the audio accessors neither count nor
            // return them. Audio ports beyond the eighth in a direction are likewise connected but
            // not listed.
            if (lilv_port_is_a(host->plugin, port, audioClass))
            {
                if (input && host->numAudioIn < kMaxAudio)
                    host->audioIn[host->numAudioIn++] = p;
                else if (!input && host->numAudioOut < kMaxAudio)
                    host->audioOut[host->numAudioOut++] = p;
            }
        }
        else if (lilv_port_is_a(host->plugin, port, atomClass))
        {
            where = &host->atoms[p];
            // The first atom input takes the messages. Any further one holds an empty sequence,
            // whose size is that of the sequence body alone.
            if (input && host->atomIn < 0)
                host->atomIn = (int32_t)p;
            else if (input)
                host->atoms[p].header.atom = (LV2_Atom){sizeof(LV2_Atom_Sequence_Body), Map(host, LV2_ATOM__Sequence)};
            else if (host->numAtomOut < kMaxAudio)
                host->atomOut[host->numAtomOut++] = p;
            if (!input)
                host->atoms[p].header.atom.type = chunkType;
        }
        lilv_instance_connect_port(host->instance, p, where);
    }
    // Has to follow the loop, which is where atomIn is chosen.
    StartMessages(host);

    free(defaults);
    lilv_node_free(audioClass);
    lilv_node_free(controlClass);
    lilv_node_free(cvClass);
    lilv_node_free(atomClass);
    lilv_node_free(inputClass);
}

Lv2Host* Lv2HostOpen(const char* uri, double rate, uint32_t maxBlock)
{
    // Zeroed memory is what lets Lv2HostClose clean up a host that was only partly opened.
    Lv2Host* host = calloc(1, sizeof(Lv2Host));
    host->map = (LV2_URID_Map){host, Map};
    host->unmap = (LV2_URID_Unmap){host, Unmap};
    // 0 is a valid port number, so "none" needs a negative value.
    host->atomIn = -1;
    host->pluginUri = strdup(uri);
    lv2_atom_forge_init(&host->forge, &host->map);
    host->patchSet = Map(host, LV2_PATCH__Set);
    host->patchProperty = Map(host, LV2_PATCH__property);
    host->patchValue = Map(host, LV2_PATCH__value);

    host->world = lilv_world_new();
    lilv_world_load_all(host->world);
    LilvNode* uriNode = lilv_new_uri(host->world, uri);
    host->plugin = lilv_plugins_get_by_uri(lilv_world_get_all_plugins(host->world), uriNode);
    lilv_node_free(uriNode);
    if (!host->plugin)
    {
        fprintf(stderr, "plug-in not found: %s\n", uri);
        Lv2HostClose(host);
        return NULL;
    }

    // These must hold their values before instantiation, when the plug-in reads them through the
    // options.
    host->sampleRate = (float)rate;
    host->maxBlock = (int32_t)maxBlock;
    host->minBlock = 1;
    const LV2_URID atomFloat = Map(host, LV2_ATOM__Float);
    const LV2_URID atomInt = Map(host, LV2_ATOM__Int);
    const LV2_Options_Option options[] = {
        {LV2_OPTIONS_INSTANCE, 0, Map(host, LV2_PARAMETERS__sampleRate), sizeof(float), atomFloat, &host->sampleRate},
        {LV2_OPTIONS_INSTANCE, 0, Map(host, LV2_BUF_SIZE__nominalBlockLength), sizeof(int32_t), atomInt,
         &host->maxBlock},
        {LV2_OPTIONS_INSTANCE, 0, Map(host, LV2_BUF_SIZE__minBlockLength), sizeof(int32_t), atomInt, &host->minBlock},
        {LV2_OPTIONS_INSTANCE, 0, Map(host, LV2_BUF_SIZE__maxBlockLength), sizeof(int32_t), atomInt, &host->maxBlock},
        {LV2_OPTIONS_INSTANCE, 0, 0, 0, 0, NULL}};
    // The local array ends with this function, while the copy lasts as long as the host.
    memcpy(host->options, options, sizeof(options));
    LV2_Feature mapFeature = {LV2_URID__map, &host->map};
    LV2_Feature unmapFeature = {LV2_URID__unmap, &host->unmap};
    LV2_Feature optionsFeature = {LV2_OPTIONS__options, host->options};
    LV2_Feature boundedFeature = {LV2_BUF_SIZE__boundedBlockLength, NULL};
    const LV2_Feature* features[] = {&mapFeature, &unmapFeature, &optionsFeature, &boundedFeature, NULL};

    host->instance = lilv_plugin_instantiate(host->plugin, rate, features);
    if (!host->instance)
    {
        fprintf(stderr, "instantiation failed: %s\n", uri);
        Lv2HostClose(host);
        return NULL;
    }

    host->numPorts = lilv_plugin_get_num_ports(host->plugin);
    host->controls = calloc(host->numPorts, sizeof(float));
    host->buffers = calloc(host->numPorts, sizeof(float*));
    host->atoms = calloc(host->numPorts, sizeof(AtomBuffer));
    ConnectPorts(host);
    // Activated only once every port has been connected.
    lilv_instance_activate(host->instance);
    return host;
}

// Also accepts NULL and a partly opened host. The instance goes first, since it is connected to
// the buffers and was given the URI table; the world and the URIs follow.
void Lv2HostClose(Lv2Host* host)
{
    if (!host)
        return;
    if (host->instance)
    {
        lilv_instance_deactivate(host->instance);
        lilv_instance_free(host->instance);
    }
    // buffers is still NULL when opening failed before the arrays were allocated.
    for (uint32_t p = 0; host->buffers && p < host->numPorts; ++p)
        free(host->buffers[p]);
    free(host->buffers);
    free(host->controls);
    free(host->atoms);
    lilv_world_free(host->world);
    for (uint32_t i = 0; i < host->numUris; ++i)
        free(host->uris[i]);
    free(host->pluginUri);
    free(host);
}

uint32_t Lv2HostNumAudioInputs(const Lv2Host* host)
{
    return host->numAudioIn;
}

uint32_t Lv2HostNumAudioOutputs(const Lv2Host* host)
{
    return host->numAudioOut;
}

// n counts audio inputs, not ports, and must be below Lv2HostNumAudioInputs.
float* Lv2HostAudioInput(Lv2Host* host, uint32_t n)
{
    return host->buffers[host->audioIn[n]];
}

const float* Lv2HostAudioOutput(const Lv2Host* host, uint32_t n)
{
    return host->buffers[host->audioOut[n]];
}

// The pointer stays valid until the host is closed, so it can be looked up once and used for every
// run.
float* Lv2HostControl(Lv2Host* host, const char* symbol)
{
    LilvNode* node = lilv_new_string(host->world, symbol);
    const LilvPort* port = lilv_plugin_get_port_by_symbol(host->plugin, node);
    lilv_node_free(node);
    return port ? &host->controls[lilv_port_get_index(host->plugin, port)] : NULL;
}

// Appends one event at frame 0, the start of the next block. Also returns 0 when the plug-in has
// no atom input.
int Lv2HostSetProperty(Lv2Host* host, const char* name, float value)
{
    if (host->atomIn < 0)
        return 0;
    char property[1024];
    snprintf(property, sizeof(property), "%s:%s", host->pluginUri, name);
    // Each new name takes a place in the URI table for the host's lifetime; a repeated name reuses
    // its number.
    const LV2_URID key = Map(host, property);

    LV2_Atom_Forge* forge = &host->forge;
    LV2_Atom_Forge_Frame object;
    // The forge returns 0 when the buffer has no room, and the chain then skips the remaining
    // writes.
    int written = lv2_atom_forge_frame_time(forge, 0) != 0;
    written = written && lv2_atom_forge_object(forge, &object, 0, host->patchSet) != 0;
    written = written && lv2_atom_forge_key(forge, host->patchProperty) != 0;
    written = written && lv2_atom_forge_urid(forge, key) != 0;
    written = written && lv2_atom_forge_key(forge, host->patchValue) != 0;
    written = written && lv2_atom_forge_float(forge, value) != 0;
    // Closes the object only; the sequence stays open for further messages.
    if (written)
        lv2_atom_forge_pop(forge, &object);
    return written;
}

// frames must not exceed the maxBlock given on opening, which is the length of the buffers.
void Lv2HostRun(Lv2Host* host, uint32_t frames)
{
    // The plug-in replaces this size with that of what it wrote, so it is set again before each
    // run.
    for (uint32_t i = 0; i < host->numAtomOut; ++i)
        host->atoms[host->atomOut[i]].header.atom.size = kAtomCapacity; // room to write, handed out again
    lilv_instance_run(host->instance, frames);
    // Empties the input, so that messages already delivered are not sent twice.
    StartMessages(host);
}
