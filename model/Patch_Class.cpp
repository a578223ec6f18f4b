/*
 * Fills the parameter table and fits each oscillator's controls to its type. set_PAR_Voice has to
 * run before setModel, because it rewrites the OSC TYPE maxima that setModel adjusts. Later type
 * changes go through handleException to Osc_Set_CNT, which reads the model set there.
 */
#include "model/Patch_Class.h"

#include "model/OscillatorRules.h"
#include "model/PopupLook.h"
#include "model/VoiceParamList.h"

Patch_Class::Patch_Class() = default;

Patch_Class::~Patch_Class()
{
    popupIds.clear();
    popupTexts.clear();
}

void Patch_Class::set_PAR_Voice()
{
    // Default limits come first, so entries without a voice row, such as the controllers, still
    // get 0 to 127; the rows and special cases below then overwrite theirs.
    for (int i = 0; i < kParamInitialisedCount; ++i)
    {
        minValue[i] = 0;
        maxValue[i] = 127.0f;
        special[i] = 0;
    }

    for (int i = 0; i < kVoiceParamCount; ++i)
    {
        const auto& row = voiceParamRow (i);
        longName[i] = row.longName;
        shortName[i] = row.shortName;
        group[i] = row.group;
        group2[i] = row.group;
        minValue[i] = row.minValue;
        maxValue[i] = (float) row.maxValue;
        boxLeft[i] = row.boxLeft;
        boxTop[i] = row.boxTop;
        boxWidth[i] = row.boxWidth;
        boxHeight[i] = row.boxHeight;
        controlStyle[i] = row.controlStyle;
        displayKind[i] = row.displayKind;
    }

    longName[kParamPan] = "PAN";
    longName[kParamVolume] = "VOLUME";
    longName[kParamProgram] = "PROGRAM";
    // Programs count from 0, so 300 slots end at 299.
    maxValue[kParamProgram] = (float) (kBankProgramCount - 1);

    special[kParamProgram] = 1;
    for (int p : kOscTypeParams)
        special[p] = 1;

    maxValue[kParamPitchBend] = 16383.0f;

    // Runs after all limits are final, because each value starts at its minimum.
    for (int i = 0; i < kParamInitialisedCount; ++i)
    {
        value[i] = minValue[i];
        lastReceivedValue[i] = kNoReceivedValue;
    }

    for (int i = 0; i < kVoiceParamCount; ++i)
        recordOffset[i] = voiceParamRow (i).record;
}

void Patch_Class::setModel (bool neo)
{
    neoModel = neo ? 1 : 0;
    // Changes the limit alone; stored types, captions and shown flags stay as they are.
    for (int p : kOscTypeParams)
        maxValue[p] = (float) micInOscType (neo);
}

void Patch_Class::handleException (int index)
{
    // The new type is read from value[index], so it must be stored before this call.
    for (int p : kOscTypeParams)
        if (p == index)
            Osc_Set_CNT (index, value[index]);
}

void Patch_Class::Osc_Set_CNT (int p, int type, int, int)
{
    // Only the six OSC TYPE parameters have an oscillator block behind them;
    // anything else would write outside it.
    const int level = oscLevelParam (p);
    if (level < 0)
        return;

    const bool neo = neoModel != 0;
    const int semitone = p + 1, tune = p + 2, ctrl1 = p + 3, ctrl2 = p + 4;

    // The maxima are set first because the minima below are derived from them. Type 9 gives CTRL 1
    // a maximum of 63, hence a minimum of -64 and the caption "DETUNE"; its CTRL 2 has no caption
    // and is hidden.
    maxValue[ctrl1] = (float) oscCtrl1Max (type, neo);
    maxValue[ctrl2] = (float) oscCtrl2Max (type);

    longName[ctrl1] = oscCtrl1Caption (type, neo);
    longName[ctrl2] = oscCtrl2Caption (type);
    shortName[ctrl1] = longName[ctrl1];
    shortName[ctrl2] = longName[ctrl2];

    if (type != 0)
    {
        shown[semitone] = 1;
        shown[tune] = 1;
        for (int c : { ctrl1, ctrl2 })
        {
            if (longName[c].isNotEmpty())
            {
                shown[c] = 1;
                minValue[c] = oscCtrlMinForMax ((int) maxValue[c]);
            }
            else
            {
                // A control without a caption keeps its old minimum: only its
                // visibility and maximum follow the type.
                shown[c] = 0;
            }
        }
    }
    else
    {
        shown[semitone] = shown[tune] = shown[ctrl1] = shown[ctrl2] = 0;
        // Type 0 still has the caption "CNTR1" for CTRL 1, so the long name is cleared here; the
        // short name keeps it.
        longName[ctrl1] = {};
        longName[ctrl2] = {};
    }

    // The level control follows the semitone control, so it too is hidden for type 0.
    shown[level] = shown[semitone];
}

juce::String Patch_Class::Osc_CNT1_cap (int type) const
{
    return oscCtrl1Caption (type, neoModel != 0);
}
