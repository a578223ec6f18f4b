#include "editor/EditorPanel.h"

#include "controls/CorButton.h"
#include "controls/GroupImg.h"
#include "controls/HorScrollClass.h"
#include "editor/GroupClass.h"
#include "editor/HvsCont.h"
#include "engine/IniBlockLayout.h"
#include "engine/PluginProcessor.h"

#include <cmath>

namespace
{
constexpr int firstGroup = 1, lastGroup = 27;
constexpr int cornerWidth = 50, barHeight = 14;
constexpr int animationMs = 200;
} // namespace

EditorPanel::EditorPanel (QuorelAudioProcessor* p) : processor (p)
{
    scrollBar = new HorScrollClass();
    scrollBar->setTooltip ("Use keys F1, F2, F3 and F4 to shift to the left");
    addChildComponent (scrollBar);
    scrollBar->addChangeListener (this);

    zoomCorner = new CorButton();
    addAndMakeVisible (zoomCorner);
    zoomCorner->setMouseCursor (juce::MouseCursor::UpDownResizeCursor);

    setBufferedToImage (true);
    setOpaque (true);

    for (int i = 0; i < EditorRules::groupCount; ++i)
    {
        auto* group = new GroupClass (processor, i, this);
        groups[i] = group;
        addChildComponent (group);
        const auto& geometry = EditorRules::groupGeometry (i);
        group->baseX = geometry.x;
        group->baseY = geometry.y;
        group->baseWidth = geometry.width;
        group->baseHeight = geometry.height;
        group->setBounds (geometry.x, geometry.y, geometry.width, geometry.height);
        group->addChangeListener (this);
    }
    // The common group the user sees belongs to the application bar.
    groups[0]->setVisible (false);
    groups[0]->setTopLeftPosition (-20000, groups[0]->getY());

    snapshotOverlay = new GroupImg (0);
    addChildComponent (snapshotOverlay);
    for (int k = 0; k < 5; ++k)
    {
        shades[k] = new GroupImg (shadeColour);
        addChildComponent (shades[k]);
        if (k < 4)
            shades[k]->addChangeListener (this);
    }

    animator = std::make_unique<juce::ComponentAnimator>();
}

EditorPanel::~EditorPanel()
{
    animator->cancelAllAnimations (false);
    for (int i = EditorRules::groupCount; --i >= 0;)
    {
        groups[i]->removeChangeListener (this);
        delete groups[i];
        groups[i] = nullptr;
    }
    for (int k = 5; --k >= 0;)
        delete shades[k];
    delete snapshotOverlay;
    delete zoomCorner;
    delete scrollBar;
}

// ---- Zoom and scrolling --------------------------------------------------------------

float EditorPanel::StoredZoom() const
{
    auto& state = processor->midiState;
    const juce::ScopedLock sl (state.stateLock);
    return EditorRules::zoomFromStored (IniBlockLayout::readInt32 (state.IniBlock, IniBlockLayout::editorZoom),
                                        state.maxEditScale);
}

int EditorPanel::ScrollOffset() const
{
    // The position counts unscaled pixels of the strip, so the same range
    // reaches its right end at every zoom.
    return scrollBar->position;
}

int EditorPanel::LaidOutOffset() const
{
    return EditorRules::groupGeometry (1).x - groups[1]->baseX;
}

int EditorPanel::StripExtra() const
{
    const float zoom = StoredZoom();
    return (int) std::ceil ((double) EditorRules::contentWidth - (double) getWidth() / zoom);
}

bool EditorPanel::StripOverflows() const
{
    return StripExtra() > 9;
}

void EditorPanel::Set_Scroll()
{
    const int extra = StripExtra();
    scrollBar->setBounds (0, getHeight() - barHeight, getWidth() - cornerWidth - 2, barHeight);
    if (extra <= 9)
    {
        scrollBar->setVisible (false);
        return;
    }
    scrollBar->maximum = extra + 60;
    if (scrollBar->position > scrollBar->maximum)
        scrollBar->position = scrollBar->maximum;
    scrollBar->repaint();
    scrollBar->setAlwaysOnTop (true);
    scrollBar->toFront (false);
    scrollBar->setVisible (true);
}

void EditorPanel::ScrollToFraction (double fraction)
{
    // The bar's range is only kept up to date while it is shown: a strip
    // that fits would otherwise be pushed out of the panel by a stale one.
    scrollBar->position = StripOverflows() ? (int) (scrollBar->maximum * fraction) : 0;
    scrollBar->Changed();
}

void EditorPanel::showOffsetOnBar (int offset)
{
    const int position = juce::jlimit (0, juce::jmax (0, scrollBar->maximum), offset);
    if (scrollBar->position != position)
    {
        scrollBar->position = position;
        scrollBar->repaint();
    }
}

void EditorPanel::SetGroup_Left (int offset)
{
    // The strip moves only once the magnified view is closed: laid out under
    // it, the group shown magnified goes back among the others while the
    // view's texture and state stay behind. While that group still moves
    // the view cannot close, and the strip stays where it is.
    hideFlash();
    if (processor->midiState.flashMode)
    {
        showOffsetOnBar (LaidOutOffset());
        return;
    }

    for (int i = firstGroup; i <= lastGroup; ++i)
    {
        auto* group = groups[i];
        const auto& geometry = EditorRules::groupGeometry (i);
        const float s = group->scale;
        group->baseX = geometry.x - offset;
        group->baseY = geometry.y;
        group->baseWidth = geometry.width;
        group->baseHeight = geometry.height;

        if (-EditorRules::scaled (group->baseX, s) > EditorRules::scaled (geometry.width, s))
        {
            // Wholly left of the panel: not drawn at all.
            group->setVisible (false);
            group->drawn = false;
        }
        else
        {
            group->ScaleGroup (s);
            group->setVisible (true);
            group->drawn = true;
        }
        group->setBounds (EditorRules::scaled (group->baseX, s), EditorRules::scaled (geometry.y, s),
                          EditorRules::scaled (geometry.width, s), EditorRules::scaled (geometry.height, s));
    }
    laidOut = true;

    // The scroll bar shows where the view is, also when a group button moved
    // it: otherwise the bar stays where it was and its next step throws the
    // view back there. Set quietly, as the view is already laid out.
    showOffsetOnBar (offset);

    repaintGroups (true);
    repaint();
}

void EditorPanel::ScaleEditor (float zoom)
{
    hideFlash();
    {
        auto& state = processor->midiState;
        const juce::ScopedLock sl (state.stateLock);
        IniBlockLayout::writeInt32 (state.IniBlock, IniBlockLayout::editorZoom, (int) (zoom * 1000.0f));
    }
    for (int i = firstGroup; i <= lastGroup; ++i)
        groups[i]->ScaleGroup (zoom);
    Set_Scroll();
    zoomCorner->setAlwaysOnTop (true);
    zoomCorner->toFront (false);
}

void EditorPanel::reSize (int width, int height)
{
    repaintGroups (false);
    setBounds (getX(), getY(), width, height);
}

void EditorPanel::resized()
{
    Set_Scroll();

    zoomCorner->setAlwaysOnTop (true);
    zoomCorner->setBounds (getWidth() - cornerWidth, getHeight() - barHeight, cornerWidth, barHeight);
    zoomCorner->toFront (false);
    zoomCorner->setVisible (true);
    zoomCorner->startWidth = getWidth();
    zoomCorner->startHeight = getHeight();

    if (getWidth() >= 100)
    {
        auto& state = processor->midiState;
        const juce::ScopedLock sl (state.stateLock);
        IniBlockLayout::writeInt32 (state.IniBlock, IniBlockLayout::editorWidth, getWidth());
        IniBlockLayout::writeInt32 (state.IniBlock, IniBlockLayout::editorHeight, getHeight());
    }

    // The window shows the groups by resetting the scroll bar; until it
    // first does, a panel given a size lays them out itself.
    if (! laidOut && getWidth() > 0)
    {
        for (int i = firstGroup; i <= lastGroup; ++i)
            groups[i]->scale = StoredZoom();
        SetGroup_Left (ScrollOffset());
    }
    else if (laidOut)
    {
        // A panel that grew reaches less far: a strip scrolled beyond the
        // new range would leave its right part empty.
        const int reach = StripOverflows() ? scrollBar->maximum : 0;
        if (LaidOutOffset() > reach)
        {
            scrollBar->position = reach;
            SetGroup_Left (reach);
        }
    }

    repaintGroups (false);
}

void EditorPanel::repaintGroups (bool visibleOnly)
{
    for (int i = firstGroup; i <= lastGroup; ++i)
    {
        auto* group = groups[i];
        if (visibleOnly && ! group->isVisible())
            continue;
        group->repaint();
        if (visibleOnly)
            for (auto* c : group->controls)
                c->repaint();
    }
}

// ---- Messages ----------------------------------------------------------------------------

void EditorPanel::changeListenerCallback (juce::ChangeBroadcaster* sender)
{
    if (sender == scrollBar)
    {
        SetGroup_Left (ScrollOffset());
        return;
    }

    for (int i = firstGroup; i <= lastGroup; ++i)
        if (sender == groups[i])
        {
            openMagnifiedView (i);
            return;
        }

    for (int k = 0; k < 4; ++k)
        if (sender == shades[k])
        {
            hideFlash();
            return;
        }
}

// ---- Magnified view ---------------------------------------------------------------------

bool EditorPanel::IsAnimating() const
{
    return animator->isAnimating();
}

void EditorPanel::openMagnifiedView (int i)
{
    auto& state = processor->midiState;
    if (state.flashMode || StoredZoom() > 0.98f || IsAnimating())
        return;

    auto* group = groups[i];
    const int W = getWidth(), H = getHeight();
    state.sharedImages.editorBackground = HvsResor::modelBackground (state.neoModel, W, H);
    state.flashMode = true;
    repaintGroups (true);
    repaint();

    snapshotOverlay->image = group->createComponentSnapshot (group->getLocalBounds());
    snapshotOverlay->setBounds (group->getBounds());
    snapshotOverlay->shown = true;
    snapshotOverlay->setVisible (true);

    group->ScaleGroup (1.0f);
    const int w = group->getWidth(), h = group->getHeight();
    const int ox = juce::jmax (0, (W - w) / 2), oy = juce::jmax (0, (H - h) / 2);
    const juce::Rectangle<int> places[5] = { { 0, 0, ox, H }, { ox + w, 0, W - ox - w, H }, { ox, 0, w, oy },
                                             { ox, oy + h, w, H - oy - h }, { ox, oy, w, h } };
    for (int k = 0; k < 5; ++k)
    {
        shades[k]->setBounds (places[k]);
        shades[k]->shown = true;
        shades[k]->setVisible (true);
        shades[k]->setAlwaysOnTop (true);
        shades[k]->toFront (false);
    }
    shades[4]->startHideTimer (animationMs);

    magnifiedGroup = i;
    group->setAlwaysOnTop (true);
    group->toFront (false);
    animator->animateComponent (group, { ox, oy, w, h }, 1.0f, animationMs, false, 1.0, 1.0);
}

void EditorPanel::hideFlash()
{
    auto& state = processor->midiState;
    if (IsAnimating() || ! state.flashMode)
        return;

    state.flashMode = false;
    snapshotOverlay->shown = false;
    snapshotOverlay->setVisible (false);
    snapshotOverlay->setBounds (GroupImg::parkedBounds());
    snapshotOverlay->image = {};
    for (int k = 0; k < 4; ++k)
    {
        shades[k]->shown = false;
        shades[k]->setVisible (false);
        shades[k]->setBounds (GroupImg::parkedBounds());
    }
    // The magnified group goes back among the others, below the scroll bar.
    if (magnifiedGroup > 0)
        groups[magnifiedGroup]->setAlwaysOnTop (false);
    magnifiedGroup = -1;

    ScaleEditor (StoredZoom());
    repaintGroups (true);
    repaint();
}

// ---- Drawing ------------------------------------------------------------------------------

void EditorPanel::paint (juce::Graphics& g)
{
    const auto& state = processor->midiState;
    const auto& images = state.sharedImages;
    g.setColour (juce::Colours::black);
    if (state.flashMode && images.editorBackground.isValid())
        g.drawImageAt (images.editorBackground, 0, 0);
    else if (images.panelBackground.isValid())
        g.drawImageAt (images.panelBackground, -getX(), -getY());
    else
        g.fillAll (juce::Colour (0xFF6A6A6A));

    // The strip's zoom and scroll offset, not a group's bounds: the
    // magnified group is at full size elsewhere. Captions and rules scroll
    // with the groups, so that no piece of them shows between groups.
    const float s = StoredZoom();
    const int offset = LaidOutOffset();
    auto stripX = [s, offset] (int x) { return EditorRules::scaled (x - offset, s); };

    g.setFont (juce::Font ("Calibri", 14.0f * s, juce::Font::bold));
    g.drawText ("TIMBRE A", juce::Rectangle<int> (stripX (50), 0, 400, EditorRules::scaled (20, s)),
                juce::Justification::left, true);
    g.drawText ("TIMBRE B", juce::Rectangle<int> (stripX (50), EditorRules::scaled (288, s), 400,
                                                  EditorRules::scaled (20, s)),
                juce::Justification::left, true);

    g.setColour (juce::Colours::white);
    const auto& effects = EditorRules::groupGeometry (25);
    const int left = stripX (10), effectsRight = stripX (effects.x + effects.width);
    g.drawRect (left, 0, effectsRight - left, 1, 1);
    g.drawRect (left, EditorRules::scaled (288, s), stripX (EditorRules::groupGeometry (27).x - 10) - left, 1, 1);
    g.drawRect (left, EditorRules::scaled (576, s), effectsRight - left, 1, 1);
}
