/*
 * Gives access to the two built-in factory sets, as a whole or from their first record on, with
 * the model flag choosing the set.
 */
#include "model/BankFolder.h"

#include "QuorelResources.h"

// The sets are generated to this size; a set of any other size must not build.
static_assert (QuorelResources::resource_BankFolder_factory_datSize == kFactorySetSize, "RavuZIDU factory set has the wrong size");
static_assert (QuorelResources::resource_BankFolder_factory_neo_datSize == kFactorySetSize, "NEO factory set has the wrong size");

const unsigned char* BankFolder::factorySet (bool neo) noexcept
{
    return reinterpret_cast<const unsigned char*> (neo ? QuorelResources::resource_BankFolder_factory_neo_dat
                                                       : QuorelResources::resource_BankFolder_factory_dat);
}

// The model does not matter here, since the assertions above hold both sets to one size.
int BankFolder::factorySetSize (bool) noexcept
{
    return kFactorySetSize;
}

const unsigned char* BankFolder::factoryRecords (bool neo) noexcept
{
    return factorySet (neo) + kFactoryHeadTagSize;
}

ByteArray BankFolder::get_BasicProgram (bool neo)
{
    // 201 records of 316 bytes make 63,516 bytes, well inside the 300 records of a set.
    return ByteArray (factoryRecords (neo), kBasicProgramCount * kProgramRecordSize);
}
