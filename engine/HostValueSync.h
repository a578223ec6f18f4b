#pragma once

// What JUCE's VST3 client in the bundles tells a plug-in when the host's
// edit controller reads every value from it (cmake/juce-vst3-client.patch).
// A VST3 host calls IEditController::setComponentState after it restores a
// state, and some hosts also after a program change, to bring their view in
// line: the client then reads each parameter, and what it reads is what the
// host holds from then on. Elsewhere the client reads a value only to
// compare it with one it is about to write, which says nothing of what the
// host holds; so the plug-in is told which reads are these.
struct HostValueSync
{
    virtual ~HostValueSync() = default;

    // The edit controller starts (true) or ends (false) reading every value.
    // Both calls come on the host's thread, the reads between them too.
    virtual void hostReadsEveryValue (bool starts) = 0;
};
