#include "library/FileMan.h"

FileMan::FileMan() = default;

FileMan::~FileMan()
{
    deleteAllChildren();
}

juce::File FileMan::ApplicationDataFolder()
{
    const auto redirected = juce::SystemStats::getEnvironmentVariable ("QUOREL_APPDATA_DIR", {});

    if (redirected.isNotEmpty() && juce::File::isAbsolutePath (redirected))
        return juce::File (redirected);

    return juce::File::getSpecialLocation (juce::File::userApplicationDataDirectory);
}

juce::File FileMan::SettingsFolder()
{
    return ApplicationDataFolder().getSiblingFile ("QuorelSettings");
}

juce::File FileMan::SettingsFolderFile (const juce::String& fileName)
{
    return SettingsFolder().getChildFile (fileName);
}

juce::File FileMan::MidiPortsFile()
{
    return SettingsFolderFile ("kkplports.dat");
}

juce::File FileMan::DataFile (bool neo)
{
    return SettingsFolderFile (neo ? "RavuZIDU_Neo_data.dat" : "RavuZIDU_data.dat");
}
