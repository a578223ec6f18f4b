// The port file as any bytes: parsing gives four entries and never fails,
// and names that a port can carry (printable ASCII, empty ones included)
// come back the same after a write and a read.

#include "FuzzSupport.h"
#include "engine/SettingsFiles.h"

namespace
{
bool printable (const juce::String& name)
{
    for (auto c : name)
        if (c < 0x20 || c > 0x7E)
            return false;
    return true;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    FuzzSupport::initialise();

    juce::StringArray names;
    int pieces = 0;
    SettingsFiles::parsePortFile (juce::MemoryBlock (data, size), names, pieces);
    FuzzSupport::require (names.size() == 4, "four entries");

    if (printable (names[0]) && printable (names[1]) && printable (names[2]))
    {
        juce::StringArray readBack;
        int piecesBack = 0;
        const auto written = SettingsFiles::portFileBytes (names);
        SettingsFiles::parsePortFile (written, readBack, piecesBack);
        FuzzSupport::require (readBack == names, "written names read back the same");
    }
    return 0;
}
