#pragma once

// The list of the plug-in bank on the PRESET BANK page: 300 rows, one per
// host program, each with its number, name and category; its own scroll bar
// with a draggable thumb and a repeating track; wheel scrolling; a selection
// reported to its listeners. Message thread only.
//
// Names and categories are read from the plug-in bank under the controller
// state's lock: a host may restore its state on another thread while the
// list paints.

#include <juce_gui_basics/juce_gui_basics.h>

#include "controls/KitListeners.h"
#include "library/ProgramListView.h"

class QuorelAudioProcessor;
class Bank_Program;

class PlugFileListener
{
public:
    virtual ~PlugFileListener() = default;
    // 65 a row was selected; 88 / 90 after a secondary press right / left
    // of x 180.
    virtual void Action_PlugClick (int code, int value) = 0;
    // A double click anywhere on the list; (0, 0).
    virtual void Action_PlugDblClick (int code, int value) = 0;
};

class Plugin_File : public ProgramListView
{
public:
    static constexpr int selectionCode = 65;
    static constexpr int secondaryRightCode = 88;
    static constexpr int secondaryLeftCode = 90;

    explicit Plugin_File (QuorelAudioProcessor* processor);
    ~Plugin_File() override;

    void addListener (PlugFileListener* listener);

    // Selects a row (0..rowCount-1; anything else does nothing), keeps it
    // visible one row at a time and reports 65.
    void Value_Changed (int row, bool = false);
    // The 300 records of a bank (zero-filled past its bytes) replace the
    // plug-in bank's, under the controller state's lock. Nothing repaints.
    void Add_From_Program_Bank (const Bank_Program* bank);
    // Selects the row of the host's current program without telling anyone
    // (a negative current program becomes 0 first).
    void ShowCurrentProgram();
    juce::Image ROW_box (int row, bool selected) override;

    void paint (juce::Graphics& g) override;
    void mouseDown (const juce::MouseEvent& e) override;

    // Mouse work by position, for the framework's events and for tests
    // (release and wheel as for every program list).
    void pressAt (int x, int y, bool secondary = false);
    void dragTo (int x, int y) override;
    void doubleClick() override;

    QuorelAudioProcessor* processor;
    int columnCount = 2;
    int columnWidths[4] { 50, 180, 0, 0 };
    juce::Array<int> rowMap;
    int firstRow = 0;
    int contentWidth = 242;
    int scrollPosition = 0, previousScroll = 0;
    int pressX = 0, pressY = 0;
    float trackRatio = 0.0f;
    int thumbY = 0;
    bool listDrag = false, thumbDrag = false;

private:
    void scrollStep (int step) override { scrollBy (step); }
    void scrollBy (int step);
    void setFirstRow (int row);
    int recordOfRow (int row) const noexcept { return row >= 0 && row < rowMap.size() ? rowMap[row] : 0; }
    void announce (int code);

    KitListenerList<PlugFileListener> listeners;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Plugin_File)
};
