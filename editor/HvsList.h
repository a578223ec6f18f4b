#pragma once

// A scrolling, numbered list of texts ("000 OFF", "001 Saw", ...) with a
// thumb strip at its right edge. A press on a row picks it at once and tells
// the listeners; the wheel and the thumb scroll by whole rows.

#include <juce_gui_basics/juce_gui_basics.h>

#include "controls/KitListeners.h"
#include "editor/List_Listener.h"

class HvsList : public juce::Component,
                public juce::ChangeListener
{
public:
    HvsList();
    ~HvsList() override;

    void addListener (List_Listener* listener);
    void removeListener (List_Listener* listener);

    void mouseDown (const juce::MouseEvent& e) override;
    void mouseDrag (const juce::MouseEvent& e) override;
    void mouseWheelMove (const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel) override;
    void paint (juce::Graphics& g) override;
    void resized() override;
    void changeListenerCallback (juce::ChangeBroadcaster*) override {}

    // The texts; the row count follows them.
    void setItems (const juce::StringArray& texts);
    // Rows that fit the list's height.
    int visibleRows() const;
    // The top row for a wanted one: never past the last page, never below 0.
    int limitTop (int wanted) const;

    // "007": at least three digits.
    static juce::String FormatNum (int n);

    KitListenerList<List_Listener> listeners;
    int width = 0, height = 0;
    int selectedRow = -1;
    int rowCount = 0;
    int pickedRow = 0;
    juce::StringArray items;
    int thumbHeight = 31;
    int scrollWidth = 32;
    juce::Colour rowColour { 0xFF000000 }, selectedRowColour { 0xFF038FBE };
    juce::Colour numberColour { 0xFFD6D6D6 }, textColour { 0xFFD6D6D6 };
    juce::Colour selectedNumberColour { 0xFFFFFFFF }, selectedTextColour { 0xFFFFFFFF };
    juce::Image rowImage;
    juce::Image thumbImage;
    int topRow = 0;
    int rowHeight = 26;
    float rowsPerPixel = 0.0f;
    int lastScrollPosition = 0;
    int scrollPosition = 0;
    int fontSize = 14;
    int columnWidths[4] { 50, 140, 100, 0 };
    bool rowPress = false, thumbPress = false;

private:
    // Sets the top row from the scroll position (thumb and wheel).
    void applyScrollPosition();
    void tellListeners();

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (HvsList)
};
