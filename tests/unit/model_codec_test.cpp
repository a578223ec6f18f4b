// Decoding records into parameter values and encoding them back.

#include <gtest/gtest.h>

#include <memory>

#include "model/BankFolder.h"
#include "model/Patch_Class.h"
#include "model/VoiceParamList.h"

namespace
{
struct ModelCodec : ::testing::Test
{
    // The table must be built before a record is decoded. Each test gets its own fixture and so a
    // fresh patch, which keeps values set by one test out of the next.
    void SetUp() override { patch->set_PAR_Voice(); }

    ByteArray zeros (int size = kProgramRecordSize) const
    {
        ByteArray bytes;
        bytes.insertMultiple (0, 0, size);
        return bytes;
    }

    std::unique_ptr<Patch_Class> patch = std::make_unique<Patch_Class>();
};
} // namespace

TEST_F (ModelCodec, ZeroRecordTurnsEveryOscillatorOff)
{
    patch->Patch_Set (zeros());
    for (int i = 0; i < kVoiceParamCount; ++i)
        ASSERT_EQ (patch->value[i], 0) << i;
    // Type 0 means off: it hides the four controls behind the type and the oscillator's level,
    // which sits elsewhere in the table. Parameter 47 is not among them and stays shown.
    for (int osc : kOscTypeParams)
        for (int i : { osc + 1, osc + 2, osc + 3, osc + 4, oscLevelParam (osc) })
            EXPECT_EQ (patch->shown[i], 0) << i;
    EXPECT_EQ (patch->shown[47], 1);
}

TEST_F (ModelCodec, SignedBytesByEncoding)
{
    // The signedness of a CTRL byte depends on the oscillator type, so a case can also set a type
    // byte. A typeRecord of -1 means that the parameter needs none.
    struct Case { int record, byte, typeRecord, typeByte, index, expected; };
    // A byte read as negative is the byte minus 256: 0xD0 is 208 - 256 = -48, and in S64 even 0x40
    // gives 64 - 256 = -192. S128 still reads 100 as 100 but 156 as -100.
    const Case cases[] = {
        { 20, 0xD0, -1, 0, 20, -48 },      // TRANSPOSE, S64
        { 20, 0x40, -1, 0, 20, -192 },     // S64 reads bytes from 64 as negative
        { 18, 0xD0, -1, 0, 18, 0xD0 },     // UNISON DETUNE has no negative range
        { 305, 100, -1, 0, 229, 100 },     // SWING, S128
        { 305, 156, -1, 0, 229, -100 },
        { 304, 200, -1, 0, 228, 200 },     // GATE TIME cannot be negative
        { 253, 193, -1, 0, 196, -63 },     // FC OFFSET
        { 31, 255, 28, 21, 31, -1 },       // CTRL 1 signed for ring types
        { 31, 255, 28, 13, 31, 255 },
        { 47, 200, 44, 12, 41, -56 },      // oscillator 3, dual type
        { 32, 200, 28, 25, 32, -56 },      // CTRL 2 signed for cross-mod types
        { 32, 200, 28, 29, 32, 200 },
        { 139, 255, 136, 9, 111, -1 },     // timbre B oscillator 1
        { 13, 0xFF, -1, 0, 13, 255 },      // VOICE MODE, unsigned byte
        { 12, 8, -1, 0, 12, 8 },
    };
    for (const auto& c : cases)
    {
        auto record = zeros();
        record.set (c.record, (unsigned char) c.byte);
        if (c.typeRecord >= 0)
            record.set (c.typeRecord, (unsigned char) c.typeByte);
        patch->Patch_Set (record);
        EXPECT_EQ (patch->value[c.index], c.expected) << "byte " << c.record << " = " << c.byte;
    }
}

TEST_F (ModelCodec, TwoByteValues)
{
    auto record = zeros();
    // The low byte comes first: 0x34 + 0x12 * 256 = 4660 and 0x2C + 0x01 * 256 = 300. Parameter
    // 216 is signed, so two bytes of 0xFF give -1.
    record.set (260, 0x34); record.set (261, 0x12);
    record.set (290, 0xFF); record.set (291, 0xFF);
    record.set (296, 0x2C); record.set (297, 0x01);
    patch->Patch_Set (record);
    EXPECT_EQ (patch->value[201], 4660);
    EXPECT_EQ (patch->value[216], -1);
    EXPECT_EQ (patch->value[221], 300);

    const auto encoded = patch->KK_Encode();
    EXPECT_EQ (encoded, record);

    // 255 fits the low byte, so the high byte has to be written as 0 and not keep the 1 that 300
    // needed.
    patch->value[221] = 255;
    patch->value[201] = 32767;
    const auto again = patch->KK_Encode();
    EXPECT_EQ (again[296], 0xFF);
    EXPECT_EQ (again[297], 0x00);
    EXPECT_EQ (again[260], 0xFF);
    EXPECT_EQ (again[261], 0x7F);
}

TEST_F (ModelCodec, NegativeValuesEncodeAsTwosComplement)
{
    // The values are set directly, without decoding, so this checks the encoder alone. It stores a
    // negative value plus 256: -100 becomes 156.
    patch->value[229] = -100;
    patch->value[196] = -63;
    patch->value[20] = -48;
    const auto record = patch->KK_Encode();
    EXPECT_EQ (record[305], 156);
    EXPECT_EQ (record[253], 193);
    EXPECT_EQ (record[20], 208);
}

TEST_F (ModelCodec, FreshTableEncodesMinimaAndZeroGaps)
{
    // Each fresh value is its parameter's minimum, so the record shows the minima as bytes: 232 is
    // -24 semitones, for six oscillators, and tempo 20 is stored as 20 and 0.
    const auto record = patch->KK_Encode();
    ASSERT_EQ (record.size(), kProgramRecordSize);
    EXPECT_EQ (record[20], 208);
    EXPECT_EQ (record[21], 206);
    EXPECT_EQ (record[24], 244);
    for (int b : { 29, 37, 45, 137, 145, 153 })
        EXPECT_EQ (record[b], 232) << b;
    EXPECT_EQ (record[305], 156);
    EXPECT_EQ (record[306], 1);
    EXPECT_EQ (record[307], 1);
    EXPECT_EQ (record[296], 20);
    EXPECT_EQ (record[297], 0);

    // Bytes that belong to no parameter.
    for (int b : { 33, 34, 35, 41, 42, 43, 49, 50, 51, 67, 75, 83, 103, 123, 243, 258, 259, 309, 310, 311, 313, 314, 315 })
        EXPECT_EQ (record[b], 0) << b;
}

TEST_F (ModelCodec, ShortInputReadsMissingBytesAsZero)
{
    auto record = zeros (300);
    record.set (296, 100);
    // Values other than zero are planted first, so a decoder that skipped the missing bytes 308
    // and 312 would leave them behind and be noticed.
    patch->value[232] = 77;
    patch->value[233] = 2;
    patch->Patch_Set (record);
    EXPECT_EQ (patch->value[232], 0);   // STEPS at 308
    EXPECT_EQ (patch->value[233], 0);   // KEY RESPONSE at 312
    EXPECT_EQ (patch->value[221], 100);

    // The cut falls between the two tempo bytes: 296 is present and 297 is missing, so the high
    // byte counts as 0 and the tempo is 44.
    record.resize (297);
    record.set (296, 44);
    patch->Patch_Set (record);
    EXPECT_EQ (patch->value[221], 44);

    patch->Patch_Set (ByteArray());
    // Zero lies below the tempo minimum of 20: decoding does not pull a value into its limits.
    EXPECT_EQ (patch->value[221], 0);
    patch->Patch_Set (nullptr, 316);
    EXPECT_EQ (patch->value[0], 0);
}

TEST_F (ModelCodec, RoundTripKeepsEveryOwnedByteAndClearsTheRest)
{
    // Every owned byte set to a value that survives decoding, gaps filled;
    // an oscillator type is one the model has.
    ByteArray record;
    for (int b = 0; b < kProgramRecordSize; ++b)
        record.add ((unsigned char) (b * 37 + 11));
    // The pattern would put 248 in the high tempo byte. With 1 the tempo is 211 + 256 = 467, which
    // is above its maximum of 300 but must still come back unchanged.
    record.set (297, 1);
    // The remainder keeps the types below 128; byte 136, for example, goes from 179 to 51.
    for (int p : kOscTypeParams)
        record.set (voiceParamRow (p).record, (unsigned char) (record[voiceParamRow (p).record] % 128));

    patch->Patch_Set (record);
    const auto encoded = patch->KK_Encode();
    for (int b = 0; b < kProgramRecordSize; ++b)
    {
        // A byte is owned if a row starts there, or if it is the second byte of a W or T row.
        // Owned bytes must come back as they went in. Gaps must come back as 0, such as byte 33,
        // which goes in as 208.
        bool owned = false;
        for (int i = 0; i < kVoiceParamCount; ++i)
        {
            const auto& row = voiceParamRow (i);
            const bool twoBytes = row.encoding == RecordEncoding::W || row.encoding == RecordEncoding::T;
            owned = owned || b == row.record || (twoBytes && b == row.record + 1);
        }
        EXPECT_EQ (encoded[b], owned ? record[b] : 0) << "byte " << b;
    }
}

TEST_F (ModelCodec, MemoryBlockFormMatchesTheRecord)
{
    patch->Patch_Set (ByteArray (BankFolder::factoryRecords (false), kProgramRecordSize));
    const auto block = patch->PatchCollectMem();
    ASSERT_EQ (block.getSize(), (size_t) kProgramRecordSize);
    const auto record = patch->KK_Encode();
    EXPECT_EQ (0, memcmp (block.getData(), record.begin(), (size_t) kProgramRecordSize));

    auto again = std::make_unique<Patch_Class>();
    // The second patch needs its own table before it can decode the block.
    again->set_PAR_Voice();
    again->Patch_Set (block);
    for (int i = 0; i < kVoiceParamCount; ++i)
        ASSERT_EQ (again->value[i], patch->value[i]) << i;
}

class ModelFactoryRoundTrip : public ::testing::TestWithParam<bool> {};

TEST_P (ModelFactoryRoundTrip, EveryRecordDecodesWithinLimitsAndEncodesByteExact)
{
    const bool neo = GetParam();
    auto patch = std::make_unique<Patch_Class>();
    patch->set_PAR_Voice();
    // The model has to be set before decoding, because the type's control limits depend on it.
    patch->neoModel = neo ? 1 : 0;

    const auto* records = BankFolder::factoryRecords (neo);
    for (int n = 0; n < kBankProgramCount; ++n)
    {
        const ByteArray record (records + n * kProgramRecordSize, kProgramRecordSize);
        patch->Patch_Set (record);
        // The limits are read after decoding, since the record's oscillator types have just
        // changed those of the CTRL parameters.
        for (int i = 0; i < kVoiceParamCount; ++i)
        {
            ASSERT_GE (patch->value[i], patch->minValue[i]) << "program " << n << " parameter " << i;
            ASSERT_LE ((float) patch->value[i], patch->maxValue[i]) << "program " << n << " parameter " << i;
        }
        // The whole record is compared, so this also requires the factory records to hold zeros in
        // the bytes that no parameter owns.
        ASSERT_EQ (patch->KK_Encode(), record) << "program " << n;
    }
}

// The names replace the default numbering, so a failure shows which model it belongs to.
INSTANTIATE_TEST_SUITE_P (BothModels, ModelFactoryRoundTrip, ::testing::Values (false, true),
                          [] (const auto& info) { return info.param ? "Neo" : "Org"; });

TEST_F (ModelCodec, ControlBytesAreSignedExactlyForTheSignedRanges)
{
    // The decoder's sign and the limits the type gives the control must agree
    // for every type, or a received value would fall outside its control.
    for (bool neo : { false, true })
    {
        patch->neoModel = neo ? 1 : 0;
        // This covers each value a type byte can have, including those for which the model has no
        // oscillator.
        for (int type = 0; type < 256; ++type)
        {
            auto record = zeros();
            record.set (44, (unsigned char) type);   // OSC TYPE of oscillator 3
            // 200 reads as -56 when signed and as 200 when not, so the sign of the value shows
            // which way the decoder went. A maximum of 63 marks the signed range on the control's
            // side.
            record.set (47, 200);                     // its CTRL 1
            record.set (48, 200);                     // its CTRL 2
            patch->Patch_Set (record);
            SCOPED_TRACE (juce::String (neo ? "neo " : "org ") + juce::String (type));
            EXPECT_EQ (patch->value[41] < 0, patch->maxValue[41] == 63.0f);
            EXPECT_EQ (patch->value[42] < 0, patch->maxValue[42] == 63.0f);
        }
    }
}
