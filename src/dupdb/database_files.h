#ifndef FERRULE_DUPDB_DATABASE_FILES_H_
#define FERRULE_DUPDB_DATABASE_FILES_H_

// The names of the used-records database's files, made from the database
// path the help file gives: the one place that spells them. Below
// everything that opens, locks, checks, repairs or lists the database, so
// that none of them depends on another for a name. (The keyed store's
// integrity check, which lies below, is handed the path and names the data
// and index files itself.)

#include <string>
#include <string_view>

namespace ferrule {

std::string DataFileNameOf(std::string_view db_path);            // PATH.DBT
std::string IndexFileNameOf(std::string_view db_path, int key);  // PATH.IX1 .. PATH.IX3
std::string OpenMarkerName(std::string_view db_path);            // PATH.OPN
std::string CloseRecordName(std::string_view db_path);           // PATH.CLS
std::string LockFileName(std::string_view db_path);              // PATH.LCK

}  // namespace ferrule

#endif  // FERRULE_DUPDB_DATABASE_FILES_H_
