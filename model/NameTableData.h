#pragma once

// The long name lists: oscillator types of both models, filter types and the
// modulation destinations around the envelope stages.

constexpr int kOscTypeCountOrg = 128;
constexpr int kOscTypeCountNeo = 139;
constexpr int kFilterTypeCount = 18;
constexpr int kDestinationHeadCount = 19;
constexpr int kDestinationTailCount = 15;

extern const char* const kOscTypeNamesOrg[kOscTypeCountOrg];
extern const char* const kOscTypeNamesNeo[kOscTypeCountNeo];
extern const char* const kFilterTypeNames[kFilterTypeCount];
extern const char* const kDestinationHeadNames[kDestinationHeadCount];
extern const char* const kDestinationTailNames[kDestinationTailCount];
