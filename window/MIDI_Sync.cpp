/*
 * Shows the delay and preset of the MIDI latency, edits them on a local copy and tells its
 * listeners when that copy has changed. Fill() loads the copy and refreshes the controls without
 * sending a message. Later clicks and slider moves arrive in changeListenerCallback(): a preset
 * click leads through the popup to choosePreset(), a slider move writes straight into the delay
 * array. Both paths end in sendChangeMessage(), after which the listener reads presetId and delays
 * from here. editedEntry() ties the two together, so presetId and rateIndex must be set before the
 * slider is refreshed.
 */
#include "window/MIDI_Sync.h"

#include "controls/HvsLabel.h"
#include "controls/RateSlider.h"
#include "editor/AsyncMenu.h"

namespace
{
void lookOfBox (HvsLabel& label)
{
    label.frameMode = 2;
    label.backgroundColour = juce::Colour (0xFF282828);
    label.frameColour = juce::Colour (0xFF575757);
    label.fontName = "Arial";
    label.fontHeight = 12.0f;
    label.textColour = juce::Colours::white;
    label.justification = juce::Justification::centred;
}
} // namespace

MIDI_Sync::MIDI_Sync()
{
    presetLabel = std::make_unique<HvsLabel>();
    lookOfBox (*presetLabel);
    presetLabel->setBounds (216, 30, 60, 14);
    // Shown, so that the presets can be reached at all.
    addAndMakeVisible (*presetLabel);
    // A change message from this label opens the preset popup in changeListenerCallback().
    presetLabel->addChangeListener (this);

    rateLabel = std::make_unique<HvsLabel>();
    lookOfBox (*rateLabel);
    rateLabel->setBounds (76, 30, 60, 14);
    addAndMakeVisible (*rateLabel);
    rateLabel->addChangeListener (this);

    delayCaption = std::make_unique<juce::Label> ("delayCaption", "Delay:");
    delayCaption->setFont (juce::Font ("Arial", 12.0f, juce::Font::plain));
    delayCaption->setJustificationType (juce::Justification::centredLeft);
    delayCaption->setColour (juce::Label::textColourId, juce::Colour (0xFFF3F3F3));
    delayCaption->setColour (juce::Label::textWhenEditingColourId, juce::Colours::black);
    delayCaption->setColour (juce::Label::backgroundWhenEditingColourId, juce::Colours::transparentBlack);
    delayCaption->setBounds (26, 48, 150, 24);
    addAndMakeVisible (*delayCaption);

    delaySlider = std::make_unique<RateSlider>();
    // Also the clamp limit in showSliderValue(), so range and display follow this one value.
    delaySlider->maximum = 1000.0f;
    delaySlider->setBounds (76, 50, 200, 18);
    addAndMakeVisible (*delaySlider);
    delaySlider->addChangeListener (this);

    setSize (310, 80);
}

MIDI_Sync::~MIDI_Sync() = default;

juce::String MIDI_Sync::rateName (int index)
{
    static const char* const names[] = { "44100 Hz", "48000 Hz", "88200 Hz", "96000 Hz", "176400 Hz", "192000 Hz" };
    // An index outside 0 to 5 gives an empty text instead of reading past the table.
    return juce::isPositiveAndBelow (index, 6) ? names[index] : "";
}

juce::String MIDI_Sync::presetName (int id)
{
    // Every preset id the engine knows has a name: ids 0-99 all select the
    // delay per sample rate.
    if (id >= 0 && id <= 99)
        return "PER RATE";
    switch (id)
    {
        case 400: return "USER";
        case 401: return "SMALL";
        case 402: return "MEDIUM";
        case 403: return "LARGE";
        default:  return {};
    }
}

void MIDI_Sync::Fill (int preset, int sampleRateIndex, const juce::Array<int>& engineDelays)
{
    presetId = preset;
    rateIndex = sampleRateIndex;
    delays = engineDelays;

    rateLabel->text = rateName (rateIndex);
    rateLabel->repaint();
    presetLabel->text = presetName (presetId);
    presetLabel->repaint();

    // A fixed preset has no delay to edit.
    const bool editable = presetId < 401 || presetId > 403;
    // Slider and caption are hidden for 401 to 403 and shown for any other preset id, including 0
    // and 400.
    delaySlider->setVisible (editable);
    delayCaption->setVisible (editable);
    showSliderValue();
}

void MIDI_Sync::showSliderValue()
{
    const int entry = editedEntry();
    // An entry the engine's array does not hold yet counts as a delay of 0.
    const int delay = entry < delays.size() ? delays[entry] : 0;
    // Just the display is clamped: a stored 1500 shows as 1000 and stays 1500 in the array until
    // the slider is moved.
    delaySlider->value = (float) juce::jlimit (0, (int) delaySlider->maximum, delay);
    delaySlider->repaint();
}

void MIDI_Sync::paint (juce::Graphics& g)
{
    g.setColour (juce::Colour (0xFFF3F3F3));
    g.setFont (juce::Font ("Arial", 12.0f, juce::Font::plain));
    g.drawSingleLineText ("Latency settings:", 20, 14);
    g.drawSingleLineText ("S.Rate: ", 30, 41);
}

void MIDI_Sync::choosePreset (int item)
{
    if (item < 1)
        return;

    // A popup reports 0 when dismissed, so preset 0 needs a different item number: item 1 becomes
    // id 0, while 400 to 403 pass through unchanged.
    const int id = item == perRateItem ? perRatePreset : item;
    const juce::String name = presetName (id);
    // An id without a name, such as 404, leaves preset, label and slider as they were and sends
    // nothing.
    if (name.isEmpty())
        return;

    // USER and the per-rate delay are edited with the slider; the fixed
    // presets have nothing to edit.
    const bool editable = id == userPreset || id == perRatePreset;
    delaySlider->setVisible (editable);
    delayCaption->setVisible (editable);

    if (presetLabel->text != name)
    {
        presetLabel->text = name;
        presetLabel->repaint();
    }
    // Must precede showSliderValue(), which picks its entry by presetId: after 400 it reads entry
    // 6, otherwise the current rate's entry.
    presetId = id;

    // Under USER the engine applies entry 6: that is what the slider now
    // shows and edits.
    while (delays.size() <= userEntry)
        delays.add (0);
    showSliderValue();
    sendChangeMessage();
}

void MIDI_Sync::changeListenerCallback (juce::ChangeBroadcaster* sender)
{
    if (sender == presetLabel.get())
    {
        juce::PopupMenu menu;
        menu.addItem (perRateItem, presetName (perRatePreset), true, presetId >= 0 && presetId <= 99);
        for (int id = 400; id <= 403; ++id)
            menu.addItem (id, presetName (id), true, presetId == id);
        // The choice arrives in a callback, by which time the panel may have been deleted; the
        // safe pointer is then null and the choice is dropped.
        juce::Component::SafePointer<MIDI_Sync> self (this);
        AsyncMenu::show (menu, presetLabel.get(), menuLook, [self] (int id)
        {
            if (self != nullptr)
                self->choosePreset (id);
        });
        return;
    }

    if (sender == delaySlider.get())
    {
        const int entry = editedEntry();
        while (delays.size() <= entry)
            delays.add (0);
        // JUCE's set() appends when the index lies beyond the end, hence the padding above: with
        // an empty array and entry 2, a delay of 30 would otherwise land at index 0 instead of
        // giving 0, 0, 30.
        delays.set (entry, (int) delaySlider->value);
        sendChangeMessage();
    }
}
