#include "library/FileDialogs.h"

namespace FileDialogs
{
Mode modeFor (int mode)
{
    switch (mode)
    {
        case 1:   return { "Load Single RavuZIDU Program", { "*.kkprg", "*.syx" } };
        case 3:   return { "Load RavuZIDU Program Bank", { "*.kkubn", "*.syx" } };
        case 4:   return { "Load RavuZIDU Program Library", { "*.kklib", "*.kkubn" } };
        case 5:   return { "Load Sequence Templates", { "*.kk_seq" } };
        case 6:   return { "Load RavuZIDU Data", { "*.kkdat" } };
        case 7:   return { "Load Sysex File", { "*.syx" } };
        case 10:  return { "Load FX Preset Bank", { "*.fxb" } };
        case 11:  return { "Load FX Preset", { "*.fxp" } };
        case 101: return { "Save RavuZIDU Program", { "*.kkprg", "*.syx" } };
        case 103: return { "Save RavuZIDU Program Bank", { "*.kkubn", "*.syx" } };
        case 104: return { "Save RavuZIDU Program Library", { "*.kklib" } };
        case 105: return { "Save Sequence Templates", { "*.kk_seq" } };
        case 106: return { "Save RavuZIDU Data", { "*.kkdat" } };
        case 110: return { "Save FX Preset Bank", { "*.fxb" } };
        case 111: return { "Save FX Preset", { "*.fxp" } };
        default:  return {};
    }
}

JuceProvider::JuceProvider() = default;

JuceProvider::~JuceProvider()
{
    // The editor is closing: a question still open goes with it.
    if (question != nullptr)
        question->exitModalState (0);
}

void JuceProvider::chooseFile (const Request& request, std::function<void (juce::File)> done)
{
    using Flags = juce::FileBrowserComponent::FileChooserFlags;
    const int flags = request.save
                          ? (Flags::saveMode | Flags::canSelectFiles)
                          : (Flags::openMode | Flags::canSelectFiles);

    // A dialog asked for from inside the last one's answer must not delete
    // that chooser while it is still calling out: retire it for later.
    if (chooser != nullptr)
    {
        std::shared_ptr<juce::FileChooser> retired (chooser.release());
        juce::MessageManager::callAsync ([retired] {});
    }

    // The dialog takes the keys and leaves them nowhere when it closes: give
    // them back to where they were, so the window's keys keep working.
    juce::Component::SafePointer<juce::Component> hadKeys (juce::Component::getCurrentlyFocusedComponent());
    chooser = std::make_unique<juce::FileChooser> (request.title, request.initialFile, request.filter);
    chooser->launchAsync (flags, [done, hadKeys] (const juce::FileChooser& fc)
    {
        if (hadKeys != nullptr && hadKeys->isShowing())
            hadKeys->grabKeyboardFocus();
        done (fc.getResult());
    });
}

void JuceProvider::confirmReplace (const juce::File& file, std::function<void (bool)> done)
{
    // A question asked from inside the last one's answer must not delete
    // that window while it is still calling out: retire it for later.
    if (question != nullptr)
    {
        std::shared_ptr<juce::AlertWindow> retired (question.release());
        juce::MessageManager::callAsync ([retired] {});
    }

    question = std::make_unique<juce::AlertWindow> ("Replace file?",
                                                     "\"" + file.getFileName() + "\" already exists. Replace it?",
                                                     juce::MessageBoxIconType::WarningIcon);
    question->addButton ("Replace", 1, juce::KeyPress (juce::KeyPress::returnKey));
    question->addButton ("Cancel", 0, juce::KeyPress (juce::KeyPress::escapeKey));

    juce::Component::SafePointer<juce::Component> hadKeys (juce::Component::getCurrentlyFocusedComponent());
    juce::Component::SafePointer<juce::AlertWindow> asked (question.get());
    question->enterModalState (true, juce::ModalCallbackFunction::create ([done, hadKeys, asked] (int result)
    {
        // Answered: out of sight now, deleted with the next question or the provider.
        if (asked != nullptr)
            asked->setVisible (false);
        if (hadKeys != nullptr && hadKeys->isShowing())
            hadKeys->grabKeyboardFocus();
        done (result != 0);
    }), false);
}

juce::String safeFileName (const juce::String& proposed)
{
    juce::String name;
    for (auto c : proposed)
    {
        if (c < 0x20 || c == 0x7F)
            continue;
        name += (c == '/' || c == '\\') ? juce::juce_wchar ('_') : c;
    }

    name = name.trim();
    while (name.startsWithChar ('.') || name.startsWithChar ('~'))
        name = name.substring (1).trimStart();

    return name.isEmpty() ? juce::String ("Untitled") : name;
}

juce::File proposedFileIn (const juce::File& folder, const juce::String& proposed)
{
    const auto file = folder.getChildFile (safeFileName (proposed));
    return file.getParentDirectory() == folder ? file : folder.getChildFile ("Untitled");
}

juce::File savedFileFor (const juce::File& answer, const juce::StringArray& patterns, bool& appended)
{
    appended = false;
    if (answer == juce::File() || patterns.isEmpty())
        return answer;

    for (const auto& pattern : patterns)
        if (answer.hasFileExtension (pattern.fromFirstOccurrenceOf (".", false, false)))
            return answer;

    appended = true;
    return juce::File (answer.getFullPathName() + patterns[0].substring (1));
}
} // namespace FileDialogs
