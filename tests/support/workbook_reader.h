#ifndef FERRULE_TESTS_SUPPORT_WORKBOOK_READER_H_
#define FERRULE_TESTS_SUPPORT_WORKBOOK_READER_H_

#include <map>
#include <string>
#include <vector>

namespace ferrule::testing {

// The members of a zip archive by name, inflated; a member whose CRC or
// size does not match its directory entry, or an archive that cannot be
// read, adds a line to *errors.
std::map<std::string, std::string> ReadZip(const std::string& bytes, std::string* errors);

// The texts of a table of texts (xl/sharedStrings.xml), unescaped, UTF-8.
std::vector<std::string> SharedStringsOf(const std::string& xml);

// The cells of a worksheet part, one line each in row order:
// "<ref> <style> <type> <value>", type "str" (the text, inline or from
// `strings`, unescaped, UTF-8), "num" or "f" (a formula: never expected).
// Style is the s attribute, 0 when absent.
std::vector<std::string> SheetCells(const std::string& sheet_xml,
                                    const std::vector<std::string>& strings = {});

// The worksheets of a workbook file in workbook order: title, then its
// cells. *errors as ReadZip, and a sheet that is named but missing.
struct SheetDump {
  std::string title;
  std::vector<std::string> cells;
};
std::vector<SheetDump> ReadWorkbook(const std::string& path, std::string* errors);

}  // namespace ferrule::testing

#endif  // FERRULE_TESTS_SUPPORT_WORKBOOK_READER_H_
