/*
 * Checks how CellOf sorts field values into empty, text, number and date cells, and how FullYear
 * and the noted year settle a date's century. The first test runs a table of cases through CellOf
 * without a noted year; the other two call the functions directly. The tests share no state, so
 * they can run in any order.
 */
#include "output/sheet_cells.h"

#include <gtest/gtest.h>

namespace ferrule {
namespace {

// A row holds the input and the expected cell; `number` and `serial` are compared only when `kind`
// calls for them, so elsewhere they are just fillers.
struct CellCase {
  char type;
  const char* value;
  CellKind kind;
  const char* number;  // kNumber
  int64_t serial;      // kDate
};

// The digit limit applies after zeros are stripped: 12345678901234.50 keeps 14 + 1 = 15 digits and
// is a number, while 0001234567890123456 still has 16 and stays text. For -0.00 nothing is left on
// either side of the point, so the sign goes too and "0" remains.
TEST(SheetCellsTest, EachValueGetsTheCellTypeItIs) {
  // clang-format off
  const CellCase cases[] = {
      {'T', "",             CellKind::kEmpty,  "", 0},
      {'N', "",             CellKind::kEmpty,  "", 0},
      {'Z', "02134",        CellKind::kText,   "", 0},
      {'U', "1E100",        CellKind::kText,   "", 0},
      {'U', "TRUE",         CellKind::kText,   "", 0},
      {'T', "=HOLD CHECK=", CellKind::kText,   "", 0},
      {'U', "NA",           CellKind::kText,   "", 0},
      {'T', "10%",          CellKind::kText,   "", 0},
      {'T', "1/2",          CellKind::kText,   "", 0},
      {'N', "12",           CellKind::kNumber, "12", 0},
      {'N', "12,400.00",    CellKind::kNumber, "12400", 0},
      {'N', "0012.50",      CellKind::kNumber, "12.5", 0},
      {'N', "00104501",     CellKind::kNumber, "104501", 0},
      {'N', "-0.00",        CellKind::kNumber, "0", 0},
      {'N', "000.0500",     CellKind::kNumber, "0.05", 0},
      {'N', "+5",           CellKind::kNumber, "5", 0},
      {'N', "-.5",          CellKind::kNumber, "-0.5", 0},
      {'N', "12.",          CellKind::kNumber, "12", 0},
      {'N', "02134",        CellKind::kNumber, "2134", 0},
      {'N', "123456789012345", CellKind::kNumber, "123456789012345", 0},
      {'N', "1234567890123456", CellKind::kText, "", 0},  // past 15 digits
      {'N', "0001234567890123456", CellKind::kText, "", 0},
      {'N', "0.1234567890123456", CellKind::kText, "", 0},
      {'N', "12345678901234.50", CellKind::kNumber, "12345678901234.5", 0},
      {'N', "N/A",          CellKind::kText,   "", 0},
      {'N', "1,00",         CellKind::kText,   "", 0},
      {'N', "1E100",        CellKind::kText,   "", 0},
      {'N', "10%",          CellKind::kText,   "", 0},
      {'D', "12/31/89",     CellKind::kDate,   "", 32873},
      {'D', "1/2/89",       CellKind::kDate,   "", 32510},
      {'D', "01/02/1989",   CellKind::kDate,   "", 32510},
      {'D', "5 JAN 90",     CellKind::kDate,   "", 32878},
      {'D', "01/01/00",     CellKind::kDate,   "", 36526},
      {'D', "01/01/1900",   CellKind::kDate,   "", 1},   // the 1900 leap day counted
      {'D', "03/01/1900",   CellKind::kDate,   "", 61},
      {'D', "02/29/88",     CellKind::kDate,   "", 32202},
      {'D', "02/29/89",     CellKind::kText,   "", 0},
      {'D', "02/31/89",     CellKind::kText,   "", 0},
      {'D', "00/00/00",     CellKind::kText,   "", 0},
      {'D', "1289",         CellKind::kText,   "", 0},
      {'D', "5 JUNE 90",    CellKind::kText,   "", 0},
  };
  // clang-format on
  for (const CellCase& c : cases) {
    // Names the type and value in a failure message, since all rows share the same expectations.
    SCOPED_TRACE(std::string(1, c.type) + " " + c.value);
    SheetCell cell = CellOf(c.type, c.value);
    EXPECT_EQ(c.kind, cell.kind);
    if (c.kind == CellKind::kNumber) {
      EXPECT_EQ(c.number, cell.number);
    }
    // 1 January 1900 lies 2 days after 30 December 1899, and DateSerial takes one off below 61,
    // giving 1; 1 March 1900 is day 61 and stays.
    if (c.kind == CellKind::kDate) {
      EXPECT_EQ(c.serial, cell.serial);
    }
  }
}

// 29 and 30 stand on either side of the pivot, so a shift of one year either way fails here.
TEST(SheetCellsTest, TwoDigitYearsTakeThePivotsCenturyFourDigitYearsAsWritten) {
  EXPECT_EQ(1989, FullYear(89));
  EXPECT_EQ(1930, FullYear(30));
  EXPECT_EQ(2029, FullYear(29));
  EXPECT_EQ(44555, CellOf('D', "25 DEC 21").serial);
  EXPECT_EQ(2024, FullYear(2024));
  EXPECT_EQ(45292, CellOf('D', "01/01/2024").serial);
}

TEST(SheetCellsTest, ATwoDigitYearTakesTheCenturyTheReportGave) {
  // 7/4/28, written from the report's 7/4/1928: a day of 1928, not 2028.
  EXPECT_EQ(10413, CellOf('D', "7/4/28", 1928).serial);
  // The two centuries lie 36525 days apart: 100 years of 365 days plus 25 leap days.
  EXPECT_EQ(46938, CellOf('D', "7/4/28", 2028).serial);
  EXPECT_EQ(46938, CellOf('D', "7/4/28").serial);
  // A noted year that does not end in the value's digits (a rule set the
  // field since) is not used.
  EXPECT_EQ(46938, CellOf('D', "7/4/28", 1931).serial);
  // Four digits are taken before the noted year is looked at, so 2028 cannot move this date.
  EXPECT_EQ(10413, CellOf('D', "07/04/1928", 2028).serial);
}

}  // namespace
}  // namespace ferrule
