// One byte of a bank record, as the bank lists and the program grid read a
// record's category and effect bytes: a bank a host restored short, or a
// record number from outside, reads as zeros instead of past the data.

#include <gtest/gtest.h>

#include <limits>

#include "model/QMXProgBank.h"

TEST (ModelBankRecordByte, ReadsInsideTheDataAndZeroElsewhere)
{
    Bank_Program bank ({}, false);
    for (int i = 0; i < 316 + 100; ++i)
        bank.data.add ((unsigned char) (i % 251 + 1));

    struct Case { int record, offset, expected; };
    const Case cases[] = {
        { 0, kRecordCategoryByte, 13 },   // byte 12 of record 0
        { 1, kRecordCategoryByte, (316 + 12) % 251 + 1 },
        { 1, 99, (316 + 99) % 251 + 1 },  // the last byte the bank holds
        { 1, 100, 0 },                    // just past it
        { 2, kRecordCategoryByte, 0 },
        { 299, 315, 0 },
        { -1, kRecordCategoryByte, 0 },
        { std::numeric_limits<int>::min(), kRecordCategoryByte, 0 },
        { std::numeric_limits<int>::max(), kRecordCategoryByte, 0 },
    };
    for (const auto& c : cases)
        EXPECT_EQ (bank.recordByte (c.record, c.offset), c.expected) << c.record << " / " << c.offset;

    EXPECT_EQ (Bank_Program ({}, true).recordByte (0, 0), 0);   // an empty bank
}
