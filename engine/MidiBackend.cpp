#include "engine/MidiBackend.h"

#if JUCE_LINUX || JUCE_MAC || JUCE_BSD
 #include <dlfcn.h>
#endif

namespace
{
// The virtual ports of the program that loaded us, if it carries them. The
// symbol is searched in the whole process, so a plug-in module finds the
// ports of the test host that loaded it.
const QuorelVirtualMidiApi* findVirtualPorts()
{
   #if JUCE_LINUX || JUCE_MAC || JUCE_BSD
    if (auto* symbol = dlsym (RTLD_DEFAULT, QUOREL_VIRTUAL_MIDI_SYMBOL))
    {
        auto entry = reinterpret_cast<QuorelVirtualMidiEntry> (symbol);

        if (auto* api = entry(); api != nullptr && api->abiVersion == QUOREL_VIRTUAL_MIDI_ABI_VERSION)
            return api;
    }
   #endif

    return nullptr;
}
} // namespace

MidiBackend& MidiBackend::get()
{
    static const std::unique_ptr<MidiBackend> backend = []
    {
        if (auto* api = findVirtualPorts())
            return createVirtualBackend (*api);

        return createSystemBackend();
    }();

    return *backend;
}
