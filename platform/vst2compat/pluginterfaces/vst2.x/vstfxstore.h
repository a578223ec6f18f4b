// Quorel's own declaration of the FX store chunk layout that JUCE's VST3 wrapper
// uses to read and write VST2-compatible state ("CcnK" / "FBCh" chunks).
// Debian's JUCE package leaves the original header out; this one carries just
// the fields the wrapper touches.
//
// JUCE includes this file inside `namespace Vst2 { ... }`, so it must not
// include anything itself.
//
// All integer fields are stored big-endian in the chunk; the wrapper swaps them.

#pragma once

typedef int VstInt32;

// An FX program chunk: one program's opaque data, 60-byte header.
struct fxProgram
{
    VstInt32 chunkMagic;    // 'CcnK'
    VstInt32 byteSize;      // size of the chunk after these two fields
    VstInt32 fxMagic;       // 'FPCh' for opaque data
    VstInt32 version;
    VstInt32 fxID;          // the plug-in code
    VstInt32 fxVersion;
    VstInt32 numParams;
    char prgName[28];

    union
    {
        struct { VstInt32 size; char chunk[1]; } data;
    } content;
};

// An FX bank chunk: the whole plug-in state as opaque data, 160-byte header.
struct fxBank
{
    VstInt32 chunkMagic;    // 'CcnK'
    VstInt32 byteSize;      // size of the chunk after these two fields
    VstInt32 fxMagic;       // 'FBCh' for opaque data
    VstInt32 version;
    VstInt32 fxID;          // the plug-in code
    VstInt32 fxVersion;
    VstInt32 numPrograms;
    char future[128];

    union
    {
        struct { VstInt32 size; char chunk[1]; } data;
    } content;
};

static_assert (__builtin_offsetof (fxProgram, content) == 56, "an FX program header is 60 bytes");
static_assert (__builtin_offsetof (fxBank, content) == 156, "an FX bank header is 160 bytes");
