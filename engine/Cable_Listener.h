#pragma once

// How edits reach the host: the parameter controls report a change of an
// internal parameter, and the controller state's change message brings the
// instrument's changes the same way. The processor is the one implementation.
class Cable_Listener
{
public:
    virtual ~Cable_Listener() = default;

    // A control changed internal parameter `index` to `value`; the caller has
    // not stored it: the host road stores it and sends it on.
    virtual void ParValueChanged (int index, int value) = 0;

    // Reports the instrument's queued parameter changes to the host.
    virtual void moonChangedMessage() = 0;
};
