/*
 * Holds the category names and effect codes, and looks them up with a placeholder for indices
 * outside the tables.
 */
#include "model/NameTables.h"

const char* const categoryNamesOrg[kCategoryCount] = {
    "SYNTH", "LEAD", "BASS", "BRASS", "STRINGS", "PIANO", "KEY", "SE/VOC",
};

const char* const categoryNamesNeo[kCategoryCount] = {
    "SYNTH", "LEAD", "BASS", "PAD/AIRY", "BELL/DY", "MOTION", "SE/VOC", "MISC",
};

const char* const preFxTypeCodes[kFxTypeCount] = { "DIST", "DEC", "RMOD", "EP.A", "GT.A", "TONE" };
const char* const modFxTypeCodes[kFxTypeCount] = { "FLAN", "CHOR", "UVIB", "TREM", "PHAS", "ROTR" };
const char* const revDlyTypeCodes[kFxTypeCount] = { "HALL", "ROOM", "PLAT", "TAPE", "MODD", "BPMD" };

juce::String categoryText (int category, bool neo)
{
    // Category 3 reads "BRASS" or "PAD/AIRY" depending on the model, while 8 or -1 never reaches
    // the arrays.
    if (category < 0 || category >= kCategoryCount)
        return "*/*";
    return neo ? categoryNamesNeo[category] : categoryNamesOrg[category];
}

// Taking the array by reference with its size lets only six-entry tables compile, which keeps the
// range check valid.
juce::String fxTypeCode (const char* const (&codes)[kFxTypeCount], int type)
{
    if (type < 0 || type >= kFxTypeCount)
        return "*/*";
    return codes[type];
}
