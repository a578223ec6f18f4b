/*
 * Rewrites PATH so that a folder holding a native chooser is replaced by a folder of links to its
 * other contents. The constructor builds these under one scratch folder named after the process id
 * and puts each at the index of the folder it replaces, which keeps the search order. The
 * destructor deletes the scratch folder.
 */
#include "JuceFileDialogs.h"

#include <cstdlib>
#include <unistd.h>

namespace HostKit
{
namespace
{
const juce::StringArray nativeChoosers { "zenity", "kdialog" };

bool holdsNativeChooser (const juce::File& folder)
{
    for (const auto& name : nativeChoosers)
        if (folder.getChildFile (name).exists())
            return true;
    return false;
}

// A folder of links to everything in `folder` except the native choosers.
bool mirrorWithoutChoosers (const juce::File& folder, const juce::File& mirror)
{
    if (! mirror.createDirectory())
        return false;
    // Not recursive: a subfolder gets a single link, which still reaches its contents.
    for (const auto& entry : juce::RangedDirectoryIterator (folder, false, "*", juce::File::findFilesAndDirectories))
    {
        const auto name = entry.getFile().getFileName();
        if (! nativeChoosers.contains (name))
            entry.getFile().createSymbolicLink (mirror.getChildFile (name), false);
    }
    return true;
}
} // namespace

JuceFileDialogsOnly::JuceFileDialogsOnly()
{
    const auto path = juce::SystemStats::getEnvironmentVariable ("PATH", {});
    auto folders = juce::StringArray::fromTokens (path, ":", {});
    bool changed = false;
    for (int i = 0; i < folders.size(); ++i)
    {
        // A relative entry becomes an empty File and is passed over below, so it stays in PATH as
        // written.
        const juce::File folder (juce::File::isAbsolutePath (folders[i]) ? folders[i] : juce::String());
        if (folder == juce::File() || ! holdsNativeChooser (folder))
            continue;
        // Set at the first replacement only; an empty scratch tells the destructor there is
        // nothing to delete.
        if (scratch == juce::File())
            scratch = juce::File::getSpecialLocation (juce::File::tempDirectory)
                          .getChildFile ("quorel-host-path-" + juce::String ((int) ::getpid()));
        const auto mirror = scratch.getChildFile (juce::String (i));
        // If the mirror folder can't be created, the entry is blanked and its other programs drop
        // out of PATH too.
        folders.set (i, mirrorWithoutChoosers (folder, mirror) ? mirror.getFullPathName() : juce::String());
        changed = true;
    }
    if (changed)
    {
        // Done after the loop so the indices stay aligned; an empty PATH entry would mean the
        // current folder.
        folders.removeEmptyStrings();
        ::setenv ("PATH", folders.joinIntoString (":").toRawUTF8(), 1);
    }
}

JuceFileDialogsOnly::~JuceFileDialogsOnly()
{
    if (scratch != juce::File())
        scratch.deleteRecursively();
}
} // namespace HostKit
