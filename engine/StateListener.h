#pragma once

// What the engine wakes after it queues an update code for a window. Called
// on whichever thread queued the code, under the controller state's lock: an
// implementation only triggers its own asynchronous update and returns.
class stateListener
{
public:
    virtual ~stateListener() = default;
    virtual void Update_GUI_asyn() = 0;
};
