#pragma once

// The documented layout of a VST2 bank block ("CcnK"/"FBCh"), which the VST3
// wrapper writes in front of the plug-in's state so that hosts can match it
// with a VST2 build of the same plug-in. Big-endian fields, 4-byte packing.
// Written from the published file-format description; only what the wrapper
// touches is declared.

#include <cstdint>

#pragma pack(push, 4)

struct fxProgram
{
    int32_t chunkMagic; // 'CcnK'
    int32_t byteSize;   // size of this chunk, excluding magic and byteSize
    int32_t fxMagic;    // 'FxCk' (parameters) or 'FPCh' (opaque chunk)
    int32_t version;
    int32_t fxID;
    int32_t fxVersion;
    int32_t numParams;
    char prgName[28];

    union
    {
        float params[1];
        struct
        {
            int32_t size;
            char chunk[1];
        } data;
    } content;
};

struct fxBank
{
    int32_t chunkMagic; // 'CcnK'
    int32_t byteSize;   // size of this chunk, excluding magic and byteSize
    int32_t fxMagic;    // 'FxBk' (programs) or 'FBCh' (opaque chunk)
    int32_t version;
    int32_t fxID;
    int32_t fxVersion;
    int32_t numPrograms;
    int32_t currentProgram;
    char future[124];

    union
    {
        fxProgram programs[1];
        struct
        {
            int32_t size;
            char chunk[1];
        } data;
    } content;
};

#pragma pack(pop)
