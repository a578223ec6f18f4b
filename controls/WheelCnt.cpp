#include "controls/WheelCnt.h"
#include "controls/KeyboardSettings.h"
#include "controls/KitPicture.h"
#include "engine/MIDI_PORTS_Control.h"
#include "engine/MidiCntrState.h"

namespace
{
constexpr int pitchBendParameter = 1266;    // internal index of pitch bend
constexpr int modulationParameter = 1011;   // internal index of controller 1
} // namespace

WheelCnt::WheelCnt (MidiCntrState& s, int v, int isPitch, int, bool) : state (s), pitch (isPitch != 0)
{
    image = KIT_PICTURE (resource_WheelCnt_modWheelfilmstrip_png);
    value = (float) juce::jlimit (0, 127, v);
    frame = (int) (value * framesPerValue);
    setMouseCursor (juce::MouseCursor::PointingHandCursor);
}

WheelCnt::~WheelCnt() = default;

void WheelCnt::Set_Value (int v)
{
    moveTo (v, false);
}

void WheelCnt::moveTo (int v, bool sendIt)
{
    const float clamped = juce::jlimit (minimum, maximum, (float) v);
    if (clamped == value)
        return;
    value = clamped;
    frame = juce::jlimit (0, 34, (int) (value * framesPerValue));
    if (sendIt)
        send();
    repaint();
}

void WheelCnt::send()
{
    // The wheel plays the instrument itself, once; the host hears the value
    // as one the instrument already has (Send_PanelController), so the host
    // road reports it without sending it a second time.
    const int v = (int) value;
    const int channel = KeyboardSettings::channel (state);
    if (pitch)
    {
        // 0-127 spread over the 14-bit bend range: 64 is the centre 8192.
        const int bend = v * 128;
        state.Send_PanelController (pitchBendParameter, bend);
        if (state.portManager != nullptr)
            state.portManager->Send_PitchBend (channel, bend);
    }
    else
    {
        state.Send_PanelController (modulationParameter, v);
        if (state.portManager != nullptr)
            state.portManager->Send_CC (channel, 1, v);
    }
}

void WheelCnt::pressAt (int y)
{
    dragStartY = y;
    dragStartValue = (int) value;
}

void WheelCnt::dragTo (int y)
{
    moveTo (dragStartValue + dragStartY - y, true);
}

void WheelCnt::release()
{
    if (pitch)
        moveTo (centre, true);
}

void WheelCnt::wheelBy (float deltaY)
{
    if (deltaY > 0.0f)
        moveTo ((int) (value + 1.0f), true);
    else if (deltaY < 0.0f)
        moveTo ((int) (value - 1.0f), true);
}

void WheelCnt::paint (juce::Graphics& g)
{
    g.drawImage (image, 0, 0, (int) (31.0f * scale), (int) (112.0f * scale), 54 * frame, 0, 55, 200);
}
