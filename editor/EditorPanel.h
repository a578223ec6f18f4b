#pragma once

// The scrolling, zoomable area of the main window holding parameter groups
// 1-27 on one strip 4126 unscaled pixels wide. It lays the groups out for
// the scroll position, rescales them for the zoom, keeps zoom and size in
// the settings block, and shows one group magnified (full size, centred over
// translucent shades) when a group asks at a small zoom.
//
// The zoom rules live here: the stored zoom (settings bytes 28-31),
// minEditScale (below it a press asks for the magnified view) and flashMode
// (set while the magnified view is open).

#include <juce_gui_basics/juce_gui_basics.h>

#include "controls/HvsBut.h"
#include "controls/QuorelFonts.h"
#include "editor/EditorRules.h"

class QuorelAudioProcessor;
class GroupClass;
class HorScrollClass;
class CorButton;
class GroupImg;

class EditorPanel : public juce::Component,
                    public juce::ChangeListener,
                    public hvsbutListener,
                    public juce::ChangeBroadcaster
{
public:
    explicit EditorPanel (QuorelAudioProcessor* processor);
    ~EditorPanel() override;

    void Set_Scroll();
    // Lays groups 1-27 out for a horizontal offset in unscaled pixels. The
    // magnified view closes first; while its group still moves the strip
    // stays where it is.
    void SetGroup_Left (int offset);
    // The keys F1 to F4: the scroll bar to that fraction of its range. A
    // strip that fits the panel has nothing to scroll and stays at its start.
    void ScrollToFraction (double fraction);
    // Applies and stores a zoom.
    void ScaleEditor (float zoom);
    void reSize (int width, int height);
    void hideFlash();

    void paint (juce::Graphics& g) override;
    void resized() override;
    void changeListenerCallback (juce::ChangeBroadcaster* sender) override;
    void Action_HvsButton (HvsBut*, int) override {}

    // The zoom the settings block holds (the zoom rule).
    float StoredZoom() const;
    // True while the animator still moves the magnified group.
    bool IsAnimating() const;
    // The offset in unscaled pixels the scroll bar's position stands for.
    int ScrollOffset() const;
    // The offset the groups are laid out for now.
    int LaidOutOffset() const;
    // Whether the strip is wider than the panel at the stored zoom, so that
    // there is anything to scroll (the scroll bar is shown then).
    bool StripOverflows() const;

    QuorelAudioProcessor* processor = nullptr;
    std::unique_ptr<juce::ComponentAnimator> animator;
    GroupClass* groups[EditorRules::groupCount] {};
    HorScrollClass* scrollBar = nullptr;
    CorButton* zoomCorner = nullptr;
    GroupImg* snapshotOverlay = nullptr;
    GroupImg* shades[5] {};

    static constexpr int tileSize = 200;
    static constexpr juce::uint32 shadeColour = 0x77000000;

private:
    // What of the strip lies beyond the panel's width at the stored zoom,
    // in unscaled pixels (9 or less: it fits).
    int StripExtra() const;
    // The bar shows offset as its position, without a message.
    void showOffsetOnBar (int offset);
    void openMagnifiedView (int group);
    void repaintGroups (bool visibleOnly);

    int magnifiedGroup = -1;
    bool laidOut = false;
    ScopedFontMapping fonts;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (EditorPanel)
};
