#pragma once

/* The in-process virtual MIDI ports, seen from the product's side.

   A test program or the stand-in host that carries virtual ports exports one
   C function, quorel_virtual_midi_hub, returning this table. The product looks
   the symbol up in the running process when it first needs MIDI: found, it
   uses these ports; not found (a real host), it uses the system's devices.
   Plain C types only, because the product and the program that carries the
   ports may be different modules, each with its own copy of every C++
   library. */

#ifdef __cplusplus
extern "C" {
#endif

#define QUOREL_VIRTUAL_MIDI_SYMBOL "quorel_virtual_midi_hub"
#define QUOREL_VIRTUAL_MIDI_ABI_VERSION 1

/* One packet of raw MIDI bytes, as it came off the wire. Called on the open
   input's own delivery thread, one packet at a time, in arrival order. */
typedef void (*QuorelVmPacketFn) (void* context, const unsigned char* bytes, int size);

typedef struct QuorelVirtualMidiApi
{
    int abiVersion;

    /* The devices present now in one direction (isInput 1: ports the product
       reads from). Writes a name and an identifier for each device, each
       ending in a zero byte, into buffer when capacity allows, and returns
       the number of bytes the whole list needs. */
    int (*listDevices) (int isInput, char* buffer, int capacity);

    /* Opens an input by identifier; null when no such device is present. No
       packet is delivered before startInput. */
    void* (*openInput) (const char* identifier, QuorelVmPacketFn fn, void* context);
    void (*startInput) (void* input);
    /* Returns once no packet is being delivered to the input; packets that
       arrive while stopped are dropped. */
    void (*stopInput) (void* input);
    /* Stops the input and frees it. */
    void (*closeInput) (void* input);

    /* Opens an output by identifier; null when no such device is present. */
    void* (*openOutput) (const char* identifier);
    /* Puts one packet on the wire. Returns 0 when the device has gone (the
       bytes are lost, as on an unplugged cable), 1 otherwise. */
    int (*writeOutput) (void* output, const unsigned char* bytes, int size);
    void (*closeOutput) (void* output);
} QuorelVirtualMidiApi;

typedef const QuorelVirtualMidiApi* (*QuorelVirtualMidiEntry) (void);

#ifdef __cplusplus
}
#endif
