#pragma once

// The two timed bank transfers with the instrument, receive and transmit, as
// the main window runs them: start, the transmit's ticks, progress, end and
// cancel. The window owns the progress overlay and the timer; this object
// owns the rules, so that they can be driven and checked without a window.
//
// Commands (the banks panel's MIDI menu): 1000, 1001, 1002 receive programs
// 0-99, 100-199, 200-299, 1003 all 300; 100-103 transmit the same ranges.
//
// A transmit sends each program as the numbered-program dump. It is paced by
// a schedule counted from its start (program n, from 0, is due 10 + 100 n ms
// after it) and by the link: a program leaves when it is due or once the
// previous one has left the output port, whichever is later. Counting from
// the start keeps the transmit to its pace whatever the timer adds: a tick
// that comes late, by a timer's usual overshoot or a stalled message thread,
// delays that program but not the ones after it. Over a 5-pin cable a dump
// needs about 120 ms, longer than the tick, and sending on the tick alone
// would pile dumps up in the output queue, show progress that had not
// happened and leave a cancel with seconds of programs still to go out.

#include <juce_core/juce_core.h>

#include <functional>

class MidiCntrState;

class BankTransfer
{
public:
    // Where progress and the end of a transfer are shown.
    class View
    {
    public:
        virtual ~View() = default;
        // value counts the programs done (0 to the range's size); text names
        // the last one: its number as the lists show it (from 1) and its name.
        virtual void showTransferProgress (int value, const juce::String& text) = 0;
    };

    // The time in milliseconds (the high-resolution counter; a test gives its own).
    using Clock = std::function<double()>;

    explicit BankTransfer (MidiCntrState& state, Clock clock = {});

    static bool isReceive (int command) noexcept { return command >= 1000 && command <= 1003; }
    static bool isTransmit (int command) noexcept { return command >= 100 && command <= 103; }
    // The progress overlay's maximum: 300 for the whole bank, else 100.
    static int sizeOf (int command) noexcept { return command == 1003 || command == 103 ? 300 : 100; }
    static int firstProgramOf (int command) noexcept;

    // Starts a command of the MIDI menu. Returns the milliseconds until the
    // first transmit tick, or -1 for a receive (the engine runs it on the
    // replies) and for a command that is neither.
    int start (int command);

    // One transmit tick (the window's timer calls it after stopping itself):
    // returns the milliseconds until the next tick, -1 when the transmit has
    // ended (or none runs); the window then removes its progress overlay.
    int transmit_PROGRAM (View& view);

    // Ends whatever runs, by cancel, by the end of a receive or by the window
    // closing: every transfer flag cleared, no further program sent. At most
    // the one program already handed to the port still goes out, since a
    // transmit never has more than one in the output queue.
    void finish();

    // The window that runs a transfer closes: the transfer stops with it (its
    // ticks are the window's, and the next window does not resume it), and
    // how far it got is kept in the engine for the next window to say, since
    // the instrument's bank, or the editor's, is then part new and part old.
    // A receive's answer still on its way is refused when it lands, so that
    // the editor's bank holds just what the note says came.
    void stopWithTheWindow();
    // That note, once; empty when the last window stopped nothing.
    juce::String takeStoppedNote();
    // The note for a transfer (a MIDI-menu command) stopped after `done`
    // programs: how many of the range, and which.
    static juce::String stoppedNote (int command, int done);

    bool running() const;
    // Whether the instrument can be reached at all: a transmit with no output
    // open would count programs as sent that never left.
    bool outputOpen() const;
    // Why a command cannot run, in the user's words, or empty when it can:
    // every transfer needs the output open, and a receive needs the input
    // too, or its requests and their answers go nowhere.
    juce::String unreachableBecause (int command) const;
    // A transfer that ran while the instrument's device went from the
    // system's list (a pulled cable) says so as it ends: a send to it goes
    // nowhere and no port tells, so a transmit runs to its end as if all had
    // arrived. Empty while the open ports' devices are there.
    juce::String deviceGoneNote() const;

    // Receive progress (update code 0x44 + n): the overlay's value and text.
    int receiveProgressValue (int program) const;
    juce::String progressText (int program) const;

    // How often a tick looks whether the program in flight has left: often
    // enough that a link slower than the pace loses little after each dump.
    static constexpr int pollMs = 2;
    static constexpr int firstTickMs = 10;
    static constexpr int tickMs = 100;

    // When the program counted n (from 0) is due, in ms after the start.
    static constexpr double dueAfterStartMs (int n) noexcept { return firstTickMs + (double) n * tickMs; }

private:
    void sendProgram (int program);

    MidiCntrState& state;
    Clock clock;
    int inFlight = -1;          // program sent, not yet seen leaving the port
    double startMs = 0.0;       // when the transmit started
};
