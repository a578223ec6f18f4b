/*
 * Adds the script commands that play the two parties around the plug-in: a person at the simulated
 * instrument and the host. A handler checks its words first, then acts on the rig, transport,
 * parameter lane, audio or plug-in held by the session. Many then pump for a short while, so that
 * the effect can travel before the next script line runs. Bad words or a missing instrument end as
 * StepResult::error with a reason in message. Some actions that leave no MIDI trace of their own
 * are also written to the traffic log as events.
 */
#include "ScriptActions.h"

namespace HostKit
{
namespace
{
// Has to be the first test in a handler's condition: the || chain stops here when no instrument is
// attached, and the code after it uses s.rig without looking again.
bool needRig (HostSession& s, juce::String& message)
{
    if (s.rig == nullptr)
        message = "no simulated instrument is attached (--instrument none or --system-midi)";
    return s.rig != nullptr;
}

// Reads decimal or, after 0x, hexadecimal: "31" and "0x1F" both give 31. Both limits are allowed
// values. When a word is refused as no number, value keeps what it had; when it is out of range,
// value has already been overwritten.
bool readInt (const juce::String& word, int low, int high, int& value, juce::String& message)
{
    const auto text = word.trim();
    // The empty test is needed because containsOnly is true for an empty string, which would
    // otherwise be read as 0.
    if (text.isEmpty() || ! (text.containsOnly ("-0123456789") || text.startsWithIgnoreCase ("0x")))
    {
        message = "'" + word + "' is not a number";
        return false;
    }
    value = text.startsWithIgnoreCase ("0x") ? text.substring (2).getHexValue32() : text.getIntValue();
    if (value < low || value > high)
    {
        message = "'" + word + "' is outside " + juce::String (low) + ".." + juce::String (high);
        return false;
    }
    return true;
}
} // namespace

void addInstrumentAndHostActions (ScriptRunner& runner, HostSession& s)
{
    runner.add ("instrument turn", "GROUP:INDEX VALUE  (a knob on the instrument: parameter change out)", 2,
                [&s] (const ScriptLine& line, juce::String& message)
    {
        int group = 0, index = 0, value = 0;
        const auto address = line.args[0];
        // For "3:17" the part before the colon gives group 3 and the part after it index 17. The
        // colon is tested before either half is read.
        if (! needRig (s, message) || ! address.contains (":")
            || ! readInt (address.upToFirstOccurrenceOf (":", false, false), 0, 16383, group, message)
            || ! readInt (address.fromFirstOccurrenceOf (":", false, false), 0, 16383, index, message)
            || ! readInt (line.args[1], -1048576, 1048575, value, message))
        {
            // needRig and readInt leave their own reason, so an empty message here means that the
            // colon was missing.
            if (message.isEmpty())
                message = "the parameter is GROUP:INDEX, as the instrument addresses it";
            return StepResult::error;
        }
        s.rig->instrument().turnKnob (group, index, value);
        pumpFor (50);
        return StepResult::ok;
    });

    runner.add ("instrument program", "N  (1-300, selected on the instrument)", 1,
                [&s] (const ScriptLine& line, juce::String& message)
    {
        int n = 0;
        if (! needRig (s, message) || ! readInt (line.args[0], 1, 300, n, message))
            return StepResult::error;
        // Scripts count programs from 1 as the user does, the simulator from 0: program 300 is
        // index 299.
        s.rig->instrument().selectProgram (n - 1);
        pumpFor (50);
        return StepResult::ok;
    });

    runner.add ("instrument play", "NOTE [VELOCITY] [MS]  (a key held MS ms, 200 by default)", 1,
                [&s] (const ScriptLine& line, juce::String& message)
    {
        // These defaults stay in force when the optional words are left out, because readInt is
        // then not called for them.
        int note = 0, velocity = 100, ms = 200;
        // Velocity starts at 1, since in MIDI a note-on with velocity 0 means a release.
        if (! needRig (s, message) || ! readInt (line.args[0], 0, 127, note, message)
            || (line.args.size() > 1 && ! readInt (line.args[1], 1, 127, velocity, message))
            || (line.args.size() > 2 && ! readInt (line.args[2], 0, 60000, ms, message)))
            return StepResult::error;
        s.rig->instrument().playNote (note, velocity);
        // The script stands still while the key is held, but the session goes on running, so the
        // plug-in sees the press and the release MS ms apart.
        pumpFor (ms);
        s.rig->instrument().releaseNote (note);
        pumpFor (20);
        return StepResult::ok;
    });

    runner.add ("instrument cc", "CONTROLLER VALUE  (a wheel or pedal on the instrument)", 2,
                [&s] (const ScriptLine& line, juce::String& message)
    {
        int controller = 0, value = 0;
        if (! needRig (s, message) || ! readInt (line.args[0], 0, 127, controller, message)
            || ! readInt (line.args[1], 0, 127, value, message))
            return StepResult::error;
        s.rig->instrument().moveController (controller, value);
        pumpFor (50);
        return StepResult::ok;
    });

    runner.add ("instrument dump", "(the instrument sends its current program, as from its own menu)", 0,
                [&s] (const ScriptLine&, juce::String& message)
    {
        if (! needRig (s, message))
            return StepResult::error;
        auto& sim = s.rig->instrument();
        // Sent without a request from the plug-in. It is built from the edit buffer, so changes
        // not yet stored in a program slot are part of it.
        sim.sendRaw (instrument_sim::currentProgramDump (sim.channel(), sim.editBuffer()));
        pumpFor (100);
        return StepResult::ok;
    });

    // The person at the instrument edits a program there and stores it under
    // a new name: the instrument's memory then differs from the editor's
    // copy of it until the next receive. Nothing is sent.
    runner.add ("instrument store", "SLOT \"NAME\" [CATEGORY]  (program SLOT, 1-300, renamed on the instrument)", 2,
                [&s] (const ScriptLine& line, juce::String& message)
    {
        // A category of -1 means none was given, and the record then keeps its own.
        int slot = 0, category = -1;
        if (! needRig (s, message) || ! readInt (line.args[0], 1, instrument_sim::kPrograms, slot, message)
            || (line.args.size() > 2 && ! readInt (line.args[2], 0, 7, category, message)))
            return StepResult::error;
        auto& sim = s.rig->instrument();
        // This is a copy; the edits below reach the instrument's memory only through setProgram.
        auto record = sim.program (slot - 1);
        // Cut and padded to exactly 12 characters, so "Pad" is followed by nine blanks and nothing
        // of a longer old name is left behind it.
        const auto name = line.args[1].substring (0, 12).paddedRight (' ', 12);
        // Characters from 0x80 up become "?", since the name holds one byte for each character.
        for (int i = 0; i < 12; ++i)
            record[(size_t) i] = (uint8_t) (name[i] < 0x80 ? name[i] : '?');
        // Byte 12 follows the name and is where "expect instrument-program" reads the category.
        if (category >= 0)
            record[12] = (uint8_t) category;
        sim.setProgram (slot - 1, record);
        return StepResult::ok;
    });

    // A silent or slow instrument: a stalled exchange the user must be able
    // to cancel, or a long one slow enough to act on half-way.
    runner.add ("instrument replies", "on|off  (off: requests go unanswered, as from a busy or stalled instrument)", 1,
                [&s] (const ScriptLine& line, juce::String& message)
    {
        if (! needRig (s, message))
            return StepResult::error;
        // Refused before anything is changed, so a mistyped word leaves the instrument answering
        // as it did.
        if (line.args[0] != "on" && line.args[0] != "off")
        {
            message = "instrument replies takes on or off";
            return StepResult::error;
        }
        s.rig->instrument().setAnswering (line.args[0] == "on");
        s.log.event (Route::instrumentToPlugin, ("replies " + line.args[0]).toStdString());
        return StepResult::ok;
    });

    runner.add ("instrument unplug", "(the cable pulled: the instrument's ports go from the system's list)", 0,
                [&s] (const ScriptLine&, juce::String& message)
    {
        if (! needRig (s, message))
            return StepResult::error;
        // The handler leaves s.rig in place, so the instrument's memory can still be looked at
        // after the cable is pulled.
        s.rig->unplug();
        s.log.event (Route::instrumentToPlugin, "unplugged");
        return StepResult::ok;
    });

    runner.add ("instrument reply-delay", "MS  (each answer leaves MS ms after its request, 0 by default)", 1,
                [&s] (const ScriptLine& line, juce::String& message)
    {
        int ms = 0;
        if (! needRig (s, message) || ! readInt (line.args[0], 0, 60000, ms, message))
            return StepResult::error;
        // A delay longer than the expectation timeout makes a check on the answer fail: with 6000
        // ms here and the default wait of 5000, the script needs a larger "timeout" first.
        s.rig->instrument().setReplyDelayMs (ms);
        s.log.event (Route::instrumentToPlugin, ("reply delay " + std::to_string (ms) + " ms"));
        return StepResult::ok;
    });

    runner.add ("host param", "INDEX VALUE  (normalised 0..1, one gesture, as automation plays it)", 2,
                [&s] (const ScriptLine& line, juce::String& message)
    {
        int index = 0;
        // The upper limit is only a wide bound on the number; whether the parameter exists is
        // decided by set below, which returns false if it does not.
        if (! readInt (line.args[0], 0, 1 << 20, index, message))
            return StepResult::error;
        if (! s.lane->set (index, line.args[1].getFloatValue()))
        {
            message = "the plug-in has no host parameter " + line.args[0];
            return StepResult::error;
        }
        pumpFor (50);
        return StepResult::ok;
    });

    runner.add ("host transport", "play|stop|tempo BPM|locate QUARTERS|loop FROM TO|signature N D", 1,
                [&s] (const ScriptLine& line, juce::String& message)
    {
        auto& t = *s.transport;
        const auto what = line.args[0];
        const auto number = [&] (int i) { return line.args[i].getDoubleValue(); };
        // The word count is part of each test that needs numbers, so "tempo" with no BPM falls
        // through to the last branch and gets the usage text.
        if (what == "play") t.play();
        else if (what == "stop") t.stop();
        else if (what == "tempo" && line.args.size() > 1) t.setTempo (number (1));
        else if (what == "locate" && line.args.size() > 1) t.locate (number (1));
        else if (what == "loop" && line.args.size() > 2) t.setLoop (number (1), number (2));
        else if (what == "signature" && line.args.size() > 2) t.setTimeSignature ((int) number (1), (int) number (2));
        else
        {
            message = "host transport play|stop|tempo BPM|locate QUARTERS|loop FROM TO|signature N D";
            return StepResult::error;
        }
        // Reached only for a command that was carried out, so refused words leave no event in the
        // log.
        s.log.event (Route::hostToPlugin, ("transport " + line.rest).toStdString());
        pumpFor (20);
        return StepResult::ok;
    });

    runner.add ("host program", "N  (the host selects program N, 0-299, as from its program list)", 1,
                [&s] (const ScriptLine& line, juce::String& message)
    {
        int n = 0;
        // Counts from 0, unlike "instrument program", and the limit comes from the plug-in: with
        // 300 programs the last valid N is 299.
        if (! readInt (line.args[0], 0, s.plugin.instance->getNumPrograms() - 1, n, message))
            return StepResult::error;
        // Logged before the call, so traffic the program change sets off stands after its cause in
        // the log.
        s.log.event (Route::hostToPlugin, "program " + std::to_string (n));
        s.plugin.instance->setCurrentProgram (n);
        pumpFor (50);
        return StepResult::ok;
    });

    runner.add ("host state", "save|load NAME  (the plug-in's state, as a host keeps it in its project)", 2,
                [&s] (const ScriptLine& line, juce::String& message)
    {
        auto& plugin = *s.plugin.instance;
        const auto& name = line.args[1];
        if (line.args[0] == "save")
        {
            juce::MemoryBlock state;
            plugin.getStateInformation (state);
            // Kept in the session under its name; saving again under the same name replaces the
            // earlier state.
            s.savedStates[name] = state;
            // Filled in although the step succeeds: here message carries the size of the state and
            // not an error.
            message = "state " + name + ": " + juce::String ((int) state.getSize()) + " bytes";
        }
        else if (line.args[0] == "load")
        {
            // Uses find because operator[] would create an empty state under a mistyped name. The
            // stored state stays after loading, so a script can load it again.
            const auto found = s.savedStates.find (name);
            if (found == s.savedStates.end())
            {
                message = "no state was saved as " + name;
                return StepResult::error;
            }
            plugin.setStateInformation (found->second.getData(), (int) found->second.getSize());
        }
        else
        {
            message = "host state takes save or load";
            return StepResult::error;
        }
        s.log.event (Route::hostToPlugin, ("state " + line.args[0] + " " + name).toStdString());
        pumpFor (50);
        return StepResult::ok;
    });

    runner.add ("host midi", "HEX...  (host MIDI into the plug-in's next block)", 1,
                [&s] (const ScriptLine& line, juce::String& message)
    {
        // Collects the whole line before sending, so one bad word means that nothing is sent.
        juce::MemoryBlock bytes;
        for (const auto& word : line.args)
        {
            int b = 0;
            // The words are plain hex without a prefix, so 0x is put in front to make readInt take
            // them that way: "10" is 16, not ten. "100" is 256 and is refused.
            if (! readInt ("0x" + word, 0, 255, b, message))
                return StepResult::error;
            const auto byte = (juce::uint8) b;
            bytes.append (&byte, 1);
        }
        // The whole line becomes one message: 90 3C 64 is a single three-byte note-on. Two
        // messages need two script lines.
        s.audio->sendMidi (juce::MidiMessage (bytes.getData(), (int) bytes.getSize()));
        pumpFor (50);
        return StepResult::ok;
    });
}
} // namespace HostKit
