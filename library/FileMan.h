#pragma once

// The library's file class. So far it holds what the engine needs of it: the
// settings folder and the fixed file names in it. Dialogs and file imports
// join it later.

#include <juce_gui_basics/juce_gui_basics.h>

class FileMan : public juce::Component
{
public:
    // An empty file object: no children, no file data, no chosen file. It
    // opens no dialog and touches no file.
    FileMan();
    ~FileMan() override;

    // "kkplports.dat" in the settings folder.
    static juce::File MidiPortsFile();
    // "RavuZIDU_Neo_data.dat" for the DediROVE ZOV, else "RavuZIDU_data.dat".
    static juce::File DataFile (bool neo);

    // The folder "QuorelSettings" beside the user's application-data folder.
    // Nothing creates it explicitly: the first file written in it does.
    static juce::File SettingsFolder();
    static juce::File SettingsFolderFile (const juce::String& fileName);

    // Where the application-data folder is. The environment variable
    // QUOREL_APPDATA_DIR, when set, takes the place of the user's folder, so
    // that tests, and a plug-in loaded by a test host, keep their files in a
    // scratch place.
    static juce::File ApplicationDataFolder();

protected:
    juce::MemoryBlock fileData;
    juce::File chosenFile;
    juce::String title;
    juce::StringArray extensions;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FileMan)
};
