#pragma once

// On Linux JUCE shows a file chooser through zenity or kdialog when one of
// them is on the PATH, and its own dialog window otherwise. The host's
// scripts answer JUCE's own dialog, so the host gives the plug-in a PATH on
// which neither program is found, the same on every machine. Only this
// process's PATH changes; the product keeps asking JUCE for the native
// dialog, as real users get it.

#include <juce_core/juce_core.h>

namespace HostKit
{
class JuceFileDialogsOnly
{
public:
    // Changes PATH for this process: each folder that holds zenity or
    // kdialog is replaced by a scratch copy of it (links) without them.
    JuceFileDialogsOnly();
    // Removes the scratch folders; PATH stays as it is (the plug-in may
    // already have looked).
    ~JuceFileDialogsOnly();

private:
    juce::File scratch;
};
} // namespace HostKit
