// quorel-host: a small stand-in for a plug-in host application.
//
//   quorel-host [BUNDLE.vst3] [--screenshot FILE] [--wait-ms N]
//
// Loads the bundle (the instrument edition by default) through its VST3
// entry points, prints what a host learns about it and opens its editor in a
// window. With --screenshot it photographs the window into a PNG and exits.

#include "HostKit.h"

#include <iostream>

namespace
{
void describe (const HostKit::LoadedPlugin& plugin)
{
    const auto& d = plugin.description;
    auto& p = *plugin.instance;
    std::cout << "plug-in:     " << d.name << " (" << d.manufacturerName << ", version " << d.version << ")\n"
              << "category:    " << d.category << (d.isInstrument ? ", instrument" : "") << "\n"
              << "buses:       " << p.getBusCount (true) << " in, " << p.getBusCount (false) << " out\n"
              << "MIDI:        " << (p.acceptsMidi() ? "in " : "") << (p.producesMidi() ? "out" : "") << "\n"
              << "parameters:  " << p.getParameters().size() << "\n"
              << "programs:    " << p.getNumPrograms() << std::endl;
}

int run (const juce::StringArray& args)
{
    juce::File bundle (QUOREL_INSTRUMENT_BUNDLE);
    juce::File screenshot;
    int waitMs = 1500;

    for (int i = 0; i < args.size(); ++i)
    {
        if (args[i] == "--screenshot" && i + 1 < args.size())
            screenshot = juce::File::getCurrentWorkingDirectory().getChildFile (args[++i]);
        else if (args[i] == "--wait-ms" && i + 1 < args.size())
            waitMs = args[++i].getIntValue();
        else if (! args[i].startsWith ("--"))
            bundle = juce::File::getCurrentWorkingDirectory().getChildFile (args[i]);
        else
        {
            std::cerr << "usage: quorel-host [BUNDLE.vst3] [--screenshot FILE] [--wait-ms N]" << std::endl;
            return 2;
        }
    }

    auto plugin = HostKit::loadBundle (bundle);
    if (! plugin)
    {
        std::cerr << "cannot load " << bundle.getFullPathName() << ": " << plugin.error << std::endl;
        return 1;
    }
    describe (plugin);

    if (juce::SystemStats::getEnvironmentVariable ("DISPLAY", {}).isEmpty())
    {
        std::cerr << "no display: run under xvfb-run to open the editor" << std::endl;
        return screenshot == juce::File() ? 0 : 1;
    }

    int result = 0;
    {
        HostKit::EditorWindow window (*plugin.instance, plugin.description.name);

        if (screenshot != juce::File())
        {
            HostKit::pumpMessages (waitMs);
            auto image = HostKit::grabWindow (window);
            screenshot.deleteFile();
            juce::FileOutputStream out (screenshot);
            juce::PNGImageFormat png;
            if (image.isValid() && out.openedOk() && png.writeImageToStream (image, out))
                std::cout << "screenshot:  " << screenshot.getFullPathName() << std::endl;
            else
            {
                std::cerr << "could not write " << screenshot.getFullPathName() << std::endl;
                result = 1;
            }
        }
        else
        {
            while (! window.wasCloseRequested())
                juce::MessageManager::getInstance()->runDispatchLoopUntil (50);
        }
    }

    plugin.instance->releaseResources();
    plugin.instance.reset();
    return result;
}
} // namespace

int main (int argc, char* argv[])
{
    HostKit::prepareX11();
    juce::ScopedJuceInitialiser_GUI juce;

    juce::StringArray args;
    for (int i = 1; i < argc; ++i)
        args.add (juce::String::fromUTF8 (argv[i]));

    return run (args);
}
