#include "model/BankFolder.h"

// Until the factory data sets are generated the folder serves nothing.

const unsigned char* BankFolder::factorySet (bool) noexcept { return nullptr; }
int BankFolder::factorySetSize (bool) noexcept { return 0; }
const unsigned char* BankFolder::factoryRecords (bool) noexcept { return nullptr; }
ByteArray BankFolder::get_BasicProgram (bool) { return {}; }
