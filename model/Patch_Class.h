#pragma once

// The edit buffer and the parameter table: one set of parallel arrays indexed
// by the internal parameter index, the program record codec, the value texts
// and the shared popup-menu look.

#include <juce_gui_basics/juce_gui_basics.h>
#include <memory>

#include "model/ProgramRecord.h"

class PopupLook;

// Size of every per-parameter array.
constexpr int kParamTableSize = 2000;
// Entries that set_PAR_Voice gives limits and a start value.
constexpr int kParamInitialisedCount = 1500;
// Voice parameters 0-233 make up one program.
constexpr int kVoiceParamCount = 234;

// Internal parameter indices with a fixed meaning.
enum InternalParam
{
    kParamName0 = 0,
    kParamCategory = 12,
    kParamVoiceMode = 13,
    kParamTimbreBChannel = 14,
    kParamSplitKey = 15,
    kParamTimbreAFirst = 16,
    kParamTimbreBFirst = 96,
    kParamTimbreBOffset = 80,   // timbre B is timbre A moved by this many indices
    kParamPreFxType = 176,
    kParamModFxType = 179,
    kParamRevDlyType = 183,
    kParamTempo = 221,
    kParamArpOnOff = 222,
    kParamLastStep = 230,
    kParamSteps = 232,
    kParamKeyResponse = 233,
    kParamProgram = 1000,
    kParamVolume = 1001,
    kParamPan = 1002,
    kParamControllerFirst = 1010,   // + controller number 0-127
    kParamPolyPressureFirst = 1138, // + note number 0-127
    kParamPitchBend = 1266,
    kParamChannelPressure = 1267,
};

// The value lastReceivedValue holds when no value from the instrument is pending.
constexpr int kNoReceivedValue = 9999;

// Control kinds stored in controlStyle.
enum ControlStyle
{
    kStyleValueList = 0,
    kStyleKnob = 3,
    kStyleEffectType = 34,
    kStyleSelector = 88,
    kStyleOscSelector = 89,
    kStyleSwitch = 101,
    kStyleEffectSwitch = 102,
    kStyleStepCells = 202,
};

class Patch_Class
{
public:
    Patch_Class();
    ~Patch_Class();

    Patch_Class (const Patch_Class&) = delete;
    Patch_Class& operator= (const Patch_Class&) = delete;

    // Model of the instrument in use: 0 RavuZIDU, nonzero DediROVE ZOV.
    unsigned char neoModel = 0;

    // Sets the model and the limits that depend on it: an oscillator's type
    // goes up to the model's last type (the RavuZIDU has 0-127, the DediROVE
    // ZOV 0-138). Run once the table is filled.
    void setModel (bool neo);

    // ---- Parameter table ---------------------------------------------------
    juce::String longName[kParamTableSize];
    juce::String shortName[kParamTableSize];
    int group[kParamTableSize] {};
    int group2[kParamTableSize] {};
    int minValue[kParamTableSize] {};
    float maxValue[kParamTableSize] {};
    int boxLeft[kParamTableSize] {};
    int boxTop[kParamTableSize] {};
    int boxWidth[kParamTableSize] {};
    int boxHeight[kParamTableSize] {};
    int controlStyle[kParamTableSize] {};
    int displayKind[kParamTableSize] {};
    int value[kParamTableSize] {};
    int recordOffset[kParamTableSize] {};
    int lastReceivedValue[kParamTableSize] {};
    int shown[kParamTableSize] {};
    int special[kParamTableSize] {};

    // Fills the table; run once right after construction.
    void set_PAR_Voice();

    // Re-applies the oscillator rules after an OSC TYPE changed; any other
    // index is ignored.
    void handleException (int index);

    // Sets limits, captions and shown flags of one oscillator's controls for
    // an oscillator type. The last two arguments are unused.
    void Osc_Set_CNT (int oscTypeIndex, int type, int = 0, int = 0);

    // Caption of CTRL 1 for an oscillator type on the model in use.
    juce::String Osc_CNT1_cap (int type) const;

    // ---- Record codec --------------------------------------------------------
    // Decodes a record into values 0-233 and sets the oscillator controls up
    // for the decoded types. Bytes past the end of the input read as 0; an
    // oscillator type the model lacks reads as its last type.
    void Patch_Set (const ByteArray& record);
    void Patch_Set (const juce::MemoryBlock& record);
    void Patch_Set (const unsigned char* record, int size);

    // Encodes values 0-233 into a new 316-byte record.
    ByteArray KK_Encode() const;

    // The same record in a memory block of exactly 316 bytes.
    juce::MemoryBlock PatchCollectMem() const;

    // ---- Names and value texts -------------------------------------------------
    // The edit buffer's program name; zero characters are skipped, nothing
    // is trimmed.
    juce::String PatchGetName() const;

    // Text of a value under a display kind.
    juce::String ParamCaption (int kind, int value) const;

    static juce::String Desc_OSCType_ORG (int type);
    static juce::String Desc_OSCType_NEO (int type);

    // ---- Popup menus -----------------------------------------------------------
    // The shared popup look. Owned here; callers never delete it.
    juce::LookAndFeel* setLAF();

    // Appends one item to the scratch menu; an id of 0 or below is a separator.
    void menu_Add (int id, juce::String text);

    // The scratch menu as a popup menu (items with ids above 0, separators
    // otherwise), before the look is applied.
    juce::PopupMenu buildPopupMenu() const;

    // Shows the scratch menu at target (modal) and returns the chosen id, or
    // 0 when the menu was dismissed.
    int SimplePopupMenu (juce::Component* target);

    juce::Array<int> popupIds;
    juce::StringArray popupTexts;

private:
    std::unique_ptr<PopupLook> popupLook;
};
