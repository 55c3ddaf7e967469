/*
 * A minimal LV2 host on lilv, shared by the benchmark host and the LV2 tests.
 *
 * It offers what JUCE's LV2 plug-ins need: URID map and unmap, options
 * (sample rate, nominal, minimum and maximum block length) and a bounded
 * block length. Control inputs start at their defaults; the atom input
 * carries the patch:Set messages queued since the last run, as a host sends
 * a parameter change (from its own controls or from the plug-in's UI).
 */
#ifndef ZEL_LV2HOST_H
#define ZEL_LV2HOST_H

#include <stdint.h>

typedef struct Lv2Host Lv2Host;

/* Finds the plug-in on LV2_PATH and instantiates and activates it; NULL,
   with the reason on stderr, on failure. */
Lv2Host* Lv2HostOpen(const char* uri, double rate, uint32_t maxBlock);
void Lv2HostClose(Lv2Host* host);

/* Audio ports in index order; each buffer holds maxBlock frames. */
uint32_t Lv2HostNumAudioInputs(const Lv2Host* host);
uint32_t Lv2HostNumAudioOutputs(const Lv2Host* host);
float* Lv2HostAudioInput(Lv2Host* host, uint32_t n);
const float* Lv2HostAudioOutput(const Lv2Host* host, uint32_t n);

/* The value of the control port with this symbol, for reading or writing;
   NULL if there is none. */
float* Lv2HostControl(Lv2Host* host, const char* symbol);

/* Queues a patch:Set of the plug-in's property <plug-in URI>:<name> to a
   float value for the next run; 0 if the atom input is full. */
int Lv2HostSetProperty(Lv2Host* host, const char* name, float value);

void Lv2HostRun(Lv2Host* host, uint32_t frames);

#endif
