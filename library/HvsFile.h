#pragma once

// The library list of the library page: one row per library program (or per
// program of one category) with its position, name and category, a selected
// row, a scroll bar with a draggable thumb and repeat zones, wheel scrolling
// and stepping by the arrow keys (through Value_Changed). It owns the library
// store (LIB and the staging block m_Lib) and tells its listeners when the
// selection or the counts change and when a row is double-clicked.
// Message thread only.

#include <juce_gui_basics/juce_gui_basics.h>

#include "controls/KitListeners.h"
#include "library/FileMan.h"
#include "library/LibraryStore.h"
#include "library/ProgramListView.h"

class QuorelAudioProcessor;
class Bank_Program;

class HvsFileListener
{
public:
    virtual ~HvsFileListener() = default;
    // 201: the selection changed, value = the selected record (index in
    // LIB). 202: rows and counts were rebuilt, value = 100.
    virtual void Action_LibClick (int code, int value) = 0;
    // The list was double-clicked; (0, 0).
    virtual void Action_LibDblClick (int code, int value) = 0;
};

class HvsFile : public ProgramListView
{
public:
    static constexpr int selectionCode = 201;
    static constexpr int rebuiltCode = 202;

    explicit HvsFile (QuorelAudioProcessor* processor);
    ~HvsFile() override;

    void addListener (HvsFileListener* listener);

    // ---- The store --------------------------------------------------------------
    LibraryStore store;
    Lib_Prog_Obj& LIB = store.LIB;
    Lib_Prog_Obj& m_Lib = store.m_Lib;

    void m_DistributeData (const juce::MemoryBlock& data, int offset) { store.m_DistributeData (data, offset); }
    // Holds the controller state's lock while it reads the bank.
    void Add_From_File_Bank (Bank_Program* bank, int first, int count);
    // Commits the staging block; rebuilds all categories when LIB changed.
    // The store's refusedAtLimit says what did not fit.
    void from_m_Lib_to_LIB (bool append);
    // Names and adds a record; when it was new and the view shows it, it is
    // selected, scrolled into view and announced (201).
    void addItem (const juce::String& name, const juce::MemoryBlock& record);
    void removeRecord (int index);
    void renameRecord (int index, const juce::String& name, int category);
    void clearLibrary();
    juce::Result Save_Library_File (const juce::File& file) const { return store.Save_Library_File (file); }
    // The save dialog of mode 104 offering "Untitled", then the library
    // written there (through `runWrite` when given, see FileMan). `done`
    // learns whether the file was written, and why not.
    void Save_As_Library_File (FileMan::SaveCallback done, FileMan::Runner runWrite = {});
    // The default library's bytes become LIB; rows rebuilt for all
    // categories when it held programs.
    void loadDefaultLibrary (const juce::MemoryBlock& fileBytes, DefaultLibrary::Stamp readFrom = {});

    // ---- The view -----------------------------------------------------------------
    // Mode 1: the view category only; anything else: all records. Clears the
    // selection and scroll, recounts and announces 202.
    void Populate_Lib (int mode);
    // After the rows were rebuilt: the row showing `record` is selected
    // again, without announcing it (the program is not applied anew), and
    // the list starts at `firstRow` again as far as the row stays in view.
    // A record the view no longer shows stays unselected.
    void keepSelected (int record, int firstRow);
    // Selects a view position from the keyboard; out of range does nothing.
    void Value_Changed (int row, bool = false);
    juce::Image ROW_box (int row, bool selected) override;
    // What the list says in place of rows when it has none: that the library
    // (or the category shown) is empty, and how programs get in.
    juce::String emptyText() const;

    void paint (juce::Graphics& g) override;
    void mouseDown (const juce::MouseEvent& e) override;

    // Mouse work by position, for the framework's events and for tests
    // (release and wheel as for every program list).
    void pressAt (int x, int y);
    void dragTo (int x, int y) override;
    void doubleClick() override;

    QuorelAudioProcessor* processor;
    int viewMode = 0;
    int viewCategory = 0;
    int scrollValue = 0;
    juce::Array<int> rows;      // record index in LIB of each view position
    int topRow = 0;
    int rowWidth = 302;
    float rowsPerPixel = 0.0f;
    int lastAppliedScroll = 0;
    int thumbTop = 0;
    bool rowPress = false, thumbPress = false;

    // Largest scroll value: rows that do not fit.
    int scrollRange() const noexcept { return rowCount - visibleRows(); }
    // True when the selected record is a valid index of LIB and the view has rows.
    bool hasValidSelection() const noexcept;

private:
    void scrollStep (int step) override { requestScroll (scrollValue + step); }
    void requestScroll (int value);
    void setTopRow (int row);
    void announce (int code, int value);

    KitListenerList<HvsFileListener> listeners;
    FileMan fileDialogs;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (HvsFile)
};
