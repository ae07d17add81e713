#ifndef FERRULE_DUPDB_STORE_STORE_ERROR_H_
#define FERRULE_DUPDB_STORE_STORE_ERROR_H_

#include <cstdint>
#include <string>
#include <string_view>

#include "dupdb/store/store.h"

namespace ferrule {

void EnterRoutine(Store& store, std::string_view name);
void LeaveRoutine(Store& store);
// When store.status is not 0: ReportFatal(file_name, record_number).
void CheckStatus(Store& store, std::string_view file_name, int32_t record_number);
// The tone, KSTORE.ERR, the "Keyed Store Error" box, a key wait; then ends
// the program (ProgramEnd with kAbnormalEndCode). Never returns.
[[noreturn]] void ReportFatal(Store& store, std::string_view file_name, int32_t record_number);
std::string StatusText(int code);

}  // namespace ferrule

#endif  // FERRULE_DUPDB_STORE_STORE_ERROR_H_
