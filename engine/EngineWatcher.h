#pragma once

// What the processor hears of the engine, from whichever thread changed it
// (the MIDI input thread, the audio thread, the message thread or a host's),
// always with the controller state's stateLock held: the edit buffer reads
// as it now is, and nothing here may wait.
struct EngineWatcher
{
    virtual ~EngineWatcher() = default;
    // Values from the instrument (or the keyboard panel) wait in
    // paramChangeQueue for the host.
    virtual void paramChangesQueued() = 0;
    // The edit buffer was replaced as a whole: a program chosen, a program
    // or bank from the instrument, a file or a library program loaded.
    virtual void editBufferReplaced() = 0;
};
