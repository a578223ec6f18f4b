// The conversation with the instrument in System Exclusive: requests, the
// receiving dispatcher, program selection and sending, and the bank-receive
// loop. Message layouts live in InstrumentSysex; this file decides what each
// message does to the engine.

#include "engine/MidiCntrState.h"
#include "engine/IniBlockLayout.h"
#include "engine/MIDI_PORTS_Control.h"
#include "model/RecordCodec.h"

namespace
{
// How long the answer to a numbered request is recognised as that answer
// after the request went out. A dump takes about 120 ms on a 5-pin cable;
// this leaves room for a slow instrument without catching a later,
// unrequested dump of the same number.
constexpr juce::uint32 numberedReplyWindowMs = 3000;

ByteArray toByteArray (const InstrumentSysex::Bytes& bytes)
{
    return ByteArray (bytes.data(), static_cast<int> (bytes.size()));
}

// A record of exactly 316 bytes: missing bytes 0, extra bytes dropped.
ByteArray wholeRecord (const ByteArray& record)
{
    ByteArray out;
    out.insertMultiple (0, 0, kProgramRecordSize);
    for (int i = 0; i < juce::jmin (record.size(), kProgramRecordSize); ++i)
        out.set (i, record.getUnchecked (i));
    return out;
}
} // namespace

// ---- Address tables -----------------------------------------------------------------

MidiCntrState::AddressTable MidiCntrState::MakeAddressTable (bool groups)
{
    AddressTable table {};
    for (int p = 0; p < kVoiceParamCount; ++p)
    {
        InstrumentSysex::ParameterAddress a;
        if (InstrumentSysex::addressOfParameter (p, a))
            table[static_cast<size_t> (p)] = static_cast<juce::uint16> (groups ? a.group : a.index);
    }
    return table;
}

std::array<juce::uint16, 1000> MidiCntrState::MakeReverseAddressTable()
{
    std::array<juce::uint16, 1000> table {};
    for (int p = 0; p < kVoiceParamCount; ++p)
    {
        InstrumentSysex::ParameterAddress a;
        if (InstrumentSysex::addressOfParameter (p, a))
            table[static_cast<size_t> (a.group * 64 + a.index)] = static_cast<juce::uint16> (p);
    }
    return table;
}

// ---- Requests -----------------------------------------------------------------------------

void MidiCntrState::getPOLL()
{
    {
        const juce::ScopedLock sl (stateLock);
        answers.polled();
        ExpectAnswer (InstrumentAnswers::Kind::identity);
    }
    QueueGuiUpdate (GuiUpdateCode::instrumentOffline);
    SendSysexToInstrument (InstrumentSysex::identityRequest());
}

void MidiCntrState::Send_REQUEST (int function, int program)
{
    InstrumentSysex::Bytes request;
    {
        const juce::ScopedLock sl (stateLock);
        request = InstrumentSysex::programRequest (midiChannel, function, program);
        if (request.empty())
            return;
        if (function == InstrumentSysex::numberedProgramRequest)
        {
            pendingNumberedRequest = program;
            pendingRequestTime = juce::Time::getMillisecondCounter();
            ExpectAnswer (InstrumentAnswers::Kind::numberedProgram);
        }
        else if (function == InstrumentSysex::currentProgramRequest)
        {
            // The tag goes with this request; the next one is plain unless
            // its command sets one again.
            ExpectAnswer (InstrumentAnswers::Kind::currentProgram, programRequestTag.exchange (0));
        }
    }
    SendSysexToInstrument (request);
}

// ---- Answers awaited ------------------------------------------------------------------------

namespace
{
// How often the watch looks for requests whose time is up.
constexpr int answerWatchTickMs = 250;
} // namespace

void MidiCntrState::ExpectAnswer (InstrumentAnswers::Kind kind, int tag)
{
    // Also without an open output: the request then goes nowhere, and the
    // instrument does not answer it.
    answers.asked ({ kind, juce::Time::getMillisecondCounter(), tag, editMarks });
    answerWatch.start (answerWatchTickMs);
}

InstrumentAnswers::Answer MidiCntrState::HeardAnswer (InstrumentAnswers::Kind kind)
{
    const auto heard = answers.answer (kind, juce::Time::getMillisecondCounter());
    if (heard.backOnline)
        QueueGuiUpdate (GuiUpdateCode::instrumentOnline);
    return heard;
}

void MidiCntrState::GiveUpLateAnswers()
{
    const juce::ScopedLock sl (stateLock);
    if (answers.giveUpLate (juce::Time::getMillisecondCounter()))
        QueueGuiUpdate (GuiUpdateCode::instrumentNotAnswering);
    if (! answers.waiting())
        answerWatch.stop();
}

void MidiCntrState::AnswerWatch::start (int milliseconds)
{
    const juce::ScopedLock sl (lock);
    if (! closed && ! isTimerRunning())
        startTimer (milliseconds);
}

void MidiCntrState::AnswerWatch::stop()
{
    const juce::ScopedLock sl (lock);
    stopTimer();
}

void MidiCntrState::AnswerWatch::close()
{
    {
        const juce::ScopedLock sl (lock);
        closed = true;
        stopTimer();
    }
    // A tick JUCE began on the message thread before the stop ends in a few
    // microseconds (it looks at the requests under stateLock).
    for (;;)
    {
        {
            const juce::ScopedLock sl (lock);
            if (ticking == 0)
                return;
        }
        juce::Thread::yield();
    }
}

void MidiCntrState::AnswerWatch::timerCallback()
{
    {
        const juce::ScopedLock sl (lock);
        if (closed)
            return;
        ++ticking;
    }
    owner.GiveUpLateAnswers();
    const juce::ScopedLock sl (lock);
    --ticking;
}

bool MidiCntrState::AwaitsAnswer() const
{
    const juce::ScopedLock sl (stateLock);
    return answers.waiting();
}

juce::uint32 MidiCntrState::AnswersHeard() const
{
    const juce::ScopedLock sl (stateLock);
    return answers.answersHeard();
}

void MidiCntrState::TakeAnsweredProgram (const ByteArray& record, juce::uint32 editMarkOfRequest)
{
    std::array<int, kVoiceParamCount> edited {};
    std::array<bool, kVoiceParamCount> keep {};
    for (int p = 0; p < kVoiceParamCount; ++p)
    {
        keep[(size_t) p] = lastEditMark[(size_t) p] > editMarkOfRequest;
        edited[(size_t) p] = editBuffer.value[p];
    }

    editBuffer.Patch_Set (record);

    for (int p = 0; p < kVoiceParamCount; ++p)
        if (keep[(size_t) p] && editBuffer.value[p] != edited[(size_t) p])
        {
            editBuffer.value[p] = edited[(size_t) p];
            // An oscillator type sets up its controls as it does when edited.
            if (editBuffer.special[p] == 1)
                editBuffer.handleException (p);
        }
}

// ---- Packing ------------------------------------------------------------------------------

ByteArray MidiCntrState::Pack_Data_Prg (const ByteArray& record) const
{
    return toByteArray (InstrumentSysex::packRecord (record.getRawDataPointer(), static_cast<size_t> (record.size())));
}

ByteArray MidiCntrState::UnPackData_Prg (const ByteArray& message) const
{
    return toByteArray (InstrumentSysex::unpackDump (message.getRawDataPointer(), static_cast<size_t> (message.size())));
}

// ---- Receiving ----------------------------------------------------------------------------

void MidiCntrState::MIDIExclRec (const ByteArray& message)
{
    const auto* bytes = message.getRawDataPointer();
    const auto size = static_cast<size_t> (message.size());
    const InstrumentSysex::Incoming in = InstrumentSysex::parse (bytes, size);

    switch (in.kind)
    {
        case InstrumentSysex::Incoming::identityReply:
        {
            const juce::ScopedLock sl (stateLock);
            if (in.channel != midiChannel)
            {
                midiChannel = in.channel;
                IniBlockLayout::writeByte (IniBlock, IniBlockLayout::midiChannel, in.channel);
                Internal_CHANNEL_Change();
            }
            answers.answer (InstrumentAnswers::Kind::identity, juce::Time::getMillisecondCounter());
            QueueGuiUpdate (GuiUpdateCode::instrumentOnline);
            break;
        }

        case InstrumentSysex::Incoming::currentDump:
        {
            const ByteArray record = toByteArray (InstrumentSysex::unpackDump (bytes, size));
            const juce::ScopedLock sl (stateLock);
            const auto heard = HeardAnswer (InstrumentAnswers::Kind::currentProgram);
            // The tag is the command's that asked, and only for the answer to
            // its request: a dump nobody waits for any more (the instrument
            // answering again after a stall, a program the musician sends
            // from its menu) is the instrument's own.
            const int tag = heard.answered ? heard.request.tag : 0;
            // An answer to a request made before the edit buffer was replaced
            // here (a program the host chose, a file, the library) carries
            // the program replaced: the instrument plays the newer one, sent
            // after the request, and the answer changes nothing, as it keeps
            // a knob edited after its request.
            const bool stale = heard.answered && heard.request.editMark < replacedMark;
            // The write dialog stores what the editor shows (a program the
            // host chose from the plug-in bank is not on the instrument at
            // all): the answer to its request never replaces the edit buffer,
            // also when it comes after the dialog closed.
            if (tag != writeDialogRequestTag && ! stale)
            {
                if (heard.answered)
                    TakeAnsweredProgram (record, heard.request.editMark);
                else
                    editBuffer.Patch_Set (record);
                EditBufferReplaced();
            }
            QueueGuiUpdate (GuiUpdateCode::programReplaced + static_cast<juce::uint32> (tag & 0xFFFFFF));
            break;
        }

        case InstrumentSysex::Incoming::parameterChangeKind:
        {
            const int slot = in.group * 64 + in.index;
            if (slot < 0 || slot >= static_cast<int> (sysexParamByAddress.size()))
                break;
            const int p = sysexParamByAddress[static_cast<size_t> (slot)];
            // Address 0/0 is parameter 0; elsewhere 0 means no parameter.
            if (p == 0 && slot != 0)
                break;
            Send_ParamInt (p, in.value);
            break;
        }

        case InstrumentSysex::Incoming::numberedDump:
            HandleNumberedDump (in.program, toByteArray (InstrumentSysex::unpackDump (bytes, size)));
            break;

        case InstrumentSysex::Incoming::ignored:
            break;
    }
}

void MidiCntrState::HandleNumberedDump (int n, const ByteArray& record)
{
    const juce::ScopedLock sl (stateLock);

    // The bank holds exactly 300 records: a number beyond them must not grow it.
    if (! isProgramNumber (n))
        return;

    HeardAnswer (InstrumentAnswers::Kind::numberedProgram);

    const bool askedForLast = n == pendingNumberedRequest;
    const bool answersRequest = askedForLast
                                && juce::Time::getMillisecondCounter() - pendingRequestTime <= numberedReplyWindowMs;
    if (askedForLast)
        pendingNumberedRequest = -1;

    if (n == refusedNumberedAnswer)
    {
        refusedNumberedAnswer = -1;
        if (answersRequest)
            return;
    }

    if (bankReceiveMode)
    {
        const int command = bankReceiveCommand;
        const int last = LastProgramOfReceive (command);
        // A receive of one block touches that block only.
        if (n < FirstProgramOfReceive (command) || n > last)
            return;

        instrumentBank->storeRecord (n, record);

        // Only the dump this receive asked for last moves it on. Anything
        // else (the late answer to a receive cancelled and started again, a
        // dump the instrument sent on its own) just fills its own slot:
        // taking it as progress would start a second request chain.
        if (! bankContinue || ! askedForLast)
            return;

        ++bankReceiveCounter;
        QueueGuiUpdate (GuiUpdateCode::bankReceiveProgress + static_cast<juce::uint32> (n));
        if (n >= last)
        {
            // Ended here as well as by the window, so that a receive finished
            // while no window listens does not hold later dumps in the bank.
            bankContinue = false;
            bankReceiveMode = false;
            QueueGuiUpdate (GuiUpdateCode::instrumentBankChanged);
            QueueGuiUpdate (GuiUpdateCode::bankTransferFinished);
        }
        else
        {
            Send_REQUEST (InstrumentSysex::numberedProgramRequest, n + 1);
        }
        return;
    }

    // A numbered dump outside a receive belongs to its own slot and to no
    // other: a late answer to a cancelled receive, or a program the
    // instrument sent on its own, must never overwrite the current program's
    // slot with a different program.
    instrumentBank->storeRecord (n, record);
    QueueGuiUpdate (GuiUpdateCode::instrumentBankChanged);

    // A program the instrument sent on its own that is the one being edited
    // is shown; the answer to a receive's request only fills the bank.
    if (! answersRequest && n == editBuffer.value[kParamProgram])
    {
        editBuffer.Patch_Set (record);
        EditBufferReplaced();
        QueueGuiUpdate (GuiUpdateCode::programReplaced);
    }
}

// ---- Bank receive -----------------------------------------------------------------------------

int MidiCntrState::FirstProgramOfReceive (int command)
{
    return command >= 1000 && command <= 1002 ? 100 * (command - 1000) : 0;
}

int MidiCntrState::LastProgramOfReceive (int command)
{
    return command >= 1000 && command <= 1002 ? 100 * (command - 1000) + 99 : kBankProgramCount - 1;
}

void MidiCntrState::Start_BANK_RECEIVE (int command)
{
    const juce::ScopedLock sl (stateLock);
    bankReceiveCommand = command;
    bankReceiveCounter = 0;
    refusedNumberedAnswer = -1;
    bankContinue = true;
    bankReceiveMode = true;
    Send_REQUEST (InstrumentSysex::numberedProgramRequest, FirstProgramOfReceive (command));
}

void MidiCntrState::Stop_BANK_RECEIVE()
{
    const juce::ScopedLock sl (stateLock);
    bankContinue = false;
    bankReceiveMode = false;
    bankReceiveCommand = -1;
}

void MidiCntrState::Stop_BANK_RECEIVE_RefusingTheAnswerOut()
{
    const juce::ScopedLock sl (stateLock);
    if (bankReceiveMode && isProgramNumber (pendingNumberedRequest))
        refusedNumberedAnswer = pendingNumberedRequest;
    Stop_BANK_RECEIVE();
}

// ---- Programs -------------------------------------------------------------------------------

void MidiCntrState::TakeBankProgram (int n)
{
    editBuffer.value[kParamProgram] = n;
    editBuffer.Patch_Set (instrumentBank->GetDataM (n));
    EditBufferReplaced();
    QueueGuiUpdate (GuiUpdateCode::programReplaced);
}

void MidiCntrState::CHANGE_PROGRAM (int n)
{
    if (! isProgramNumber (n))
        return;

    ProgramSend send;
    {
        const juce::ScopedLock sl (stateLock);
        TakeBankProgram (n);
        replacedMark = ++editMarks;

        // Bank select (controller 0, then 32 with the hundreds) and the
        // program change, the data byte counting from 1, in the order of the
        // edit buffer's replacements: two threads choosing programs leave
        // the instrument on the one the edit buffer holds.
        send.order = ++programOrder;
        if (portManager != nullptr && portManager->outOpen)
        {
            const int nibble = juce::jlimit (1, 16, midiChannel) - 1;
            const auto control = (juce::uint8) (0xB0 | nibble);
            send.messages = { { control, 0, 0 },
                              { control, 32, (juce::uint8) (n / 100) },
                              { (juce::uint8) (0xC0 | nibble), (juce::uint8) (n % 100 + 1) } };
        }
    }
    SendProgramToInstrument (send);
}

void MidiCntrState::ProgramChangedOnInstrument (int n)
{
    if (! isProgramNumber (n))
        return;

    // What the instrument chose is not sent back to it: one with its MIDI
    // thru on would send it again, for ever.
    const juce::ScopedLock sl (stateLock);
    TakeBankProgram (n);
}

InstrumentSysex::Bytes MidiCntrState::ProgramDumpForInstrument (int program, const juce::uint8* record,
                                                                size_t size) const
{
    // The instrument never gets an oscillator type its model lacks, from
    // whatever road the record came (the host, the panel, a file, a bank).
    std::array<juce::uint8, kProgramRecordSize> whole {};
    if (record != nullptr)
        std::copy (record, record + juce::jmin (size, whole.size()), whole.begin());
    limitRecordToModel (whole.data(), (int) whole.size(), neoModel);
    return program < 0 ? InstrumentSysex::currentProgramDumpMessage (midiChannel, whole.data(), whole.size())
                       : InstrumentSysex::numberedProgramDumpMessage (midiChannel, program, whole.data(), whole.size());
}

void MidiCntrState::SEND_PROGRAM (bool toBank, int n, const ByteArray& record)
{
    if (! toBank)
    {
        SEND_HOST_DISPLAY (record);
        return;
    }

    ByteArray whole = wholeRecord (record);
    // What the bank keeps is what the instrument gets.
    limitRecordToModel (whole.getRawDataPointer(), whole.size(), neoModel);
    InstrumentSysex::Bytes dump;
    {
        const juce::ScopedLock sl (stateLock);
        // A slot outside the 300 programs is neither stored nor sent.
        if (! instrumentBank->storeRecord (n, whole))
            return;
        QueueGuiUpdate (GuiUpdateCode::instrumentBankChanged);
        dump = ProgramDumpForInstrument (n, whole.getRawDataPointer(), kProgramRecordSize);
        QueueGuiUpdate (GuiUpdateCode::programReplaced);
    }
    SendSysexToInstrument (dump);
}

void MidiCntrState::SEND_HOST_DISPLAY (const ByteArray& record)
{
    ProgramSend send;
    {
        const juce::ScopedLock sl (stateLock);
        send = ReplaceEditBuffer (record);
    }
    SendProgramToInstrument (send);
}

MidiCntrState::ProgramSend MidiCntrState::ReplaceEditBuffer (const ByteArray& record)
{
    const juce::ScopedLock sl (stateLock);
    editBuffer.Patch_Set (record);
    EditBufferReplaced();
    QueueGuiUpdate (GuiUpdateCode::programReplaced);
    replacedMark = ++editMarks;

    // Its place in the order taken here, under the lock: two threads
    // replacing the edit buffer leave the instrument on the program the
    // edit buffer holds, whichever sends first.
    ProgramSend send;
    send.order = ++programOrder;
    if (portManager != nullptr && portManager->outOpen)
        send.messages = { ProgramDumpForInstrument (-1, record.getRawDataPointer(), (size_t) record.size()) };
    return send;
}

void MidiCntrState::SendProgramToInstrument (const ProgramSend& program)
{
    if (! program.messages.empty() && portManager != nullptr)
        portManager->Send_PROGRAM (program.messages, program.order);
}

juce::String MidiCntrState::FormatProg (int n)
{
    return n < 0 ? juce::String (n) : juce::String (n).paddedLeft ('0', 3);
}

// ---- Parameter changes to the instrument -------------------------------------------------------

ByteArray MidiCntrState::ParamChangeMessage (int parameter, int value) const
{
    if (parameter < 0 || parameter >= kVoiceParamCount)
        return {};
    const auto p = static_cast<size_t> (parameter);
    return toByteArray (InstrumentSysex::parameterChangeMessage (ChannelNow(), sysexGroup[p], sysexIndex[p], value));
}

void MidiCntrState::Send_PARAM_SYSEX (int parameter, int value, int delayMs, double rate)
{
    if (parameter >= 0 && parameter < kVoiceParamCount)
    {
        // Newer than any program the instrument makes before it hears this.
        const juce::ScopedLock sl (stateLock);
        lastEditMark[(size_t) parameter] = ++editMarks;
    }

    const ByteArray message = ParamChangeMessage (parameter, value);
    if (message.isEmpty() || portManager == nullptr || ! portManager->outOpen)
        return;

    juce::MidiBuffer buffer;
    buffer.addEvent (juce::MidiMessage (message.getRawDataPointer(), message.size()), 0);
    if (delayMs > 0)
        portManager->Send_BUFFER_AFTER (buffer, delayMs, rate);
    else
        portManager->SEND_MIDI (buffer);
}
