#include "window/BankTransfer.h"

#include "engine/InstrumentSysex.h"
#include "engine/MIDI_PORTS_Control.h"
#include "engine/MidiCntrState.h"

#include <cmath>
#include <utility>

BankTransfer::BankTransfer (MidiCntrState& s, Clock c)
    : state (s), clock (c ? std::move (c) : Clock ([] { return juce::Time::getMillisecondCounterHiRes(); }))
{
}

int BankTransfer::firstProgramOf (int command) noexcept
{
    if (command >= 1000 && command <= 1002)
        return 100 * (command - 1000);
    if (command >= 100 && command <= 102)
        return 100 * (command - 100);
    return 0;
}

bool BankTransfer::running() const
{
    return state.dumpContinue.load() || state.bankTransmitRunning.load();
}

bool BankTransfer::outputOpen() const
{
    return state.portManager != nullptr && state.portManager->outOpen.load();
}

juce::String BankTransfer::unreachableBecause (int command) const
{
    const bool receive = isReceive (command);
    if (! outputOpen())
        return receive ? "No MIDI output open: nothing was received" : "No MIDI output open: nothing was transmitted";
    if (receive && (state.portManager == nullptr || ! state.portManager->inOpen))
        return "No MIDI input open: nothing was received";
    return {};
}

juce::String BankTransfer::deviceGoneNote() const
{
    if (state.portManager == nullptr)
        return {};
    const auto& ports = *state.portManager;
    if (ports.openDeviceGone (false) || ports.openDeviceGone (true))
        return "MIDI device gone during the transfer: part of it may be missing";
    return {};
}

int BankTransfer::start (int command)
{
    if (isReceive (command))
    {
        // Flags first, under stateLock, then the request: the reply may come
        // back before this returns.
        state.Start_BANK_RECEIVE (command);
        return -1;
    }

    if (! isTransmit (command))
        return -1;

    {
        const juce::ScopedLock sl (state.stateLock);
        state.dumpContinue = true;
        state.bankReceiveCommand = command;
        state.bankTransmitCommand = command;
        state.bankTransmitCounter = 0;
        state.bankTransmitRunning = true;
    }
    inFlight = -1;
    startMs = clock();
    return firstTickMs;
}

int BankTransfer::transmit_PROGRAM (View& view)
{
    if (! state.bankTransmitRunning)
        return -1;

    const int command = state.bankTransmitCommand;
    const int size = sizeOf (command);

    if (inFlight >= 0)
    {
        // The link sets the pace: while the last program is still in the
        // port, nothing more is sent and nothing more is counted.
        if (state.portManager != nullptr && state.portManager->pendingOutput() > 0)
            return pollMs;

        const int done = inFlight;
        inFlight = -1;
        const int counter = ++state.bankTransmitCounter;
        view.showTransferProgress (counter, progressText (done));

        if (counter >= size)
        {
            finish();
            return -1;
        }
    }

    const double wait = startMs + dueAfterStartMs (state.bankTransmitCounter) - clock();
    if (wait > 0.0)
        return juce::jmax (1, (int) std::ceil (wait));

    sendProgram (firstProgramOf (command) + state.bankTransmitCounter);
    return pollMs;
}

void BankTransfer::sendProgram (int program)
{
    InstrumentSysex::Bytes dump;
    {
        const juce::ScopedLock sl (state.stateLock);
        const juce::MemoryBlock record = state.instrumentBank->GetDataM (program);
        dump = state.ProgramDumpForInstrument (program, static_cast<const juce::uint8*> (record.getData()),
                                               record.getSize());
    }

    inFlight = program;

    if (state.portManager != nullptr && ! dump.empty())
        state.portManager->Send_SYSEX (juce::MemoryBlock (dump.data(), dump.size()));
}

void BankTransfer::finish()
{
    state.Stop_BANK_RECEIVE();   // dumpContinue, bankReceiveMode, bankReceiveCommand
    const juce::ScopedLock sl (state.stateLock);
    state.bankTransmitRunning = false;
    inFlight = -1;
}

void BankTransfer::stopWithTheWindow()
{
    // Counted and stopped under the lock the receive stores under, so that
    // no program slips in between.
    const juce::ScopedLock sl (state.stateLock);
    if (! running())
        return;

    const bool transmitting = state.bankTransmitRunning.load();
    const int command = transmitting ? state.bankTransmitCommand : state.bankReceiveCommand.load();
    // A program handed to the port goes out all the same. The answer to a
    // receive's request still out is refused rather than counted: it may
    // never come (a stalled instrument is a reason to close the window), or
    // come after the next window has said how many came.
    const int done = transmitting ? state.bankTransmitCounter + (inFlight >= 0 ? 1 : 0) : state.bankReceiveCounter.load();
    if (! transmitting)
        state.Stop_BANK_RECEIVE_RefusingTheAnswerOut();
    finish();

    if (isReceive (command) || isTransmit (command))
        state.bankTransferNote = stoppedNote (command, juce::jlimit (0, sizeOf (command), done));
}

juce::String BankTransfer::takeStoppedNote()
{
    const juce::ScopedLock sl (state.stateLock);
    return std::exchange (state.bankTransferNote, {});
}

juce::String BankTransfer::stoppedNote (int command, int done)
{
    juce::String text ("Window closed during the transfer: ");
    text << done << " of " << sizeOf (command) << (isReceive (command) ? " received" : " sent");
    if (done > 0)
    {
        // The numbers every list shows, counted from 1.
        const int first = firstProgramOf (command) + 1;
        text << " (" << MidiCntrState::FormatProg (first) << "-" << MidiCntrState::FormatProg (first + done - 1) << ")";
    }
    return text;
}

int BankTransfer::receiveProgressValue (int program) const
{
    // Programs done so far: the range's first program counts as one, so the
    // bar is full when the last one has come in.
    const int command = state.bankReceiveCommand;
    return program - (command >= 1000 && command <= 1002 ? firstProgramOf (command) : 0) + 1;
}

juce::String BankTransfer::progressText (int program) const
{
    // The number every list shows for that program, counted from 1.
    const juce::ScopedLock sl (state.stateLock);
    return MidiCntrState::FormatProg (program + 1) + " " + state.instrumentBank->get_ProgramName (program);
}
