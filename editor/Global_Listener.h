#pragma once

// Told by the global settings panel: code 2222 when its close box is pressed.
class Global_Listener
{
public:
    virtual ~Global_Listener() = default;
    virtual void Config_Glb (int code, int value) = 0;
};
