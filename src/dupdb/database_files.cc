/*
 * Makes each file name by adding a fixed suffix to the database path, which is taken whole,
 * without cutting or a change of case.
 */
#include "dupdb/database_files.h"

namespace ferrule {

std::string DataFileNameOf(std::string_view db_path) { return std::string(db_path) + ".DBT"; }

// Key 2 of HAVEUSED gives HAVEUSED.IX2; the caller keeps the key within 1 to 3.
std::string IndexFileNameOf(std::string_view db_path, int key) {
  return std::string(db_path) + ".IX" + std::to_string(key);
}

std::string OpenMarkerName(std::string_view db_path) { return std::string(db_path) + ".OPN"; }

std::string CloseRecordName(std::string_view db_path) { return std::string(db_path) + ".CLS"; }

std::string LockFileName(std::string_view db_path) { return std::string(db_path) + ".LCK"; }

}  // namespace ferrule
