// gen_report: a synthetic dealership report of N customers, deterministic
// from a seed, and the help files that read it.
//
//   gen_report [--seed S] [--report] [--split] [--keys] [--help-files] N BASE
//
// Writes into the current directory:
//   --report      BASE.TXT: the printed report, three listings (customers,
//                 vehicles, deals), each opened by a marker line, headings
//                 and a form feed line, then a summary (not read);
//   --split       BASE.1, BASE.2, BASE.3: the same listings as the split
//                 would leave them, one line a record;
//   --keys        BASE.KEY: one line a record, customer ID, VIN, deal
//                 number and name separated by '|', for the programs that
//                 do the store's work alone;
//   --help-files  DIF.INI, ASC.INI, MRG.INI, LTX.INI, XLSX.INI (database off),
//                 DB.INI (DIF, database BENCHDB on), PAT.INI and RGX.INI
//                 (DIF with line patterns by columns and by regular
//                 expressions, which every line passes), 30 fields, the
//                 record rules FL FP CU TI SO OD FD LD MO ZP.
// With none of the four, all of them are written.
//
// Every line of a listing is 155 characters and CR LF, so a record (one
// line of each listing) is 471 bytes. The deal number in columns 1-8 of
// every listing is the synchronisation key. About 3 % of the records are a
// customer seen before (same name, address and phone, a further car) and
// about 2 % a VIN seen before (a used car sold again); about 5 % are
// businesses and 4 % couples, and a few dates cannot be read.

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

namespace {

// Draws random people, cars and sales and prints them in fixed columns, along with settings files
// that describe those columns. One Random inside Generator feeds it: main calls Next once per
// record, the helpers draw from it in turn, and Line places the results, so a draw added, dropped
// or moved shifts the output that follows for the same seed. main writes the three lines of a
// record to three files, closes them, then joins them under headings into the report. Write errors
// surface in Close, which ends the program.
constexpr size_t kLineWidth = 155;

// splitmix64: the same numbers on every machine and library.
struct Random {
  // The whole state of the generator: two copies with the same value give the same numbers from
  // there on.
  uint64_t state;
  uint64_t Next() {
    // Unsigned arithmetic wraps at 64 bits, which the mixing relies on; the state moves on by a
    // fixed step and only the copy in z is scrambled.
    uint64_t z = (state += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }
  // A number from 0 to n - 1. n must not be 0, as the remainder would divide by zero.
  size_t Below(size_t n) { return static_cast<size_t>(Next() % n); }
  // Tenths of a percent are drawn, so p = 65 holds for 0 to 649 out of 1000. One draw is used
  // whatever the answer.
  bool Percent(unsigned p) { return Below(1000) < p * 10; }
  bool PerMille(unsigned p) { return Below(1000) < p; }
  // The length comes from the array type, so a table can grow without a count to update, though a
  // new entry changes the output for a given seed. An entry listed more than once is drawn more
  // often.
  template <size_t N>
  const char* Pick(const char* const (&list)[N]) {
    return list[Below(N)];
  }
};

// The last row has names with apostrophes, blanks and a full stop. CustomerId takes their first
// three characters as they stand, so O'BRIEN gives O'B.
const char* const kSurnames[] = {
    "SMITH",      "JOHNSON",   "WILLIAMS",   "BROWN",     "JONES",      "GARCIA",     "MILLER",
    "DAVIS",      "RODRIGUEZ", "MARTINEZ",   "HERNANDEZ", "LOPEZ",      "GONZALEZ",   "WILSON",
    "ANDERSON",   "THOMAS",    "TAYLOR",     "MOORE",     "JACKSON",    "MARTIN",     "LEE",
    "PEREZ",      "THOMPSON",  "WHITE",      "HARRIS",    "SANCHEZ",    "CLARK",      "RAMIREZ",
    "LEWIS",      "ROBINSON",  "WALKER",     "YOUNG",     "ALLEN",      "KING",       "WRIGHT",
    "SCOTT",      "TORRES",    "NGUYEN",     "HILL",      "FLORES",     "GREEN",      "ADAMS",
    "NELSON",     "BAKER",     "HALL",       "RIVERA",    "CAMPBELL",   "MITCHELL",   "CARTER",
    "ROBERTS",    "GUIDRY",    "BREAUX",     "THERIOT",   "LEBLANC",    "HEBERT",     "DOUCET",
    "ARCENEAUX",  "LANDRY",    "GUILLORY",   "BOURQUE",   "BROUSSARD",  "ROBICHAUX",  "BOUDREAUX",
    "THIBODEAUX", "FONTENOT",  "LEJEUNE",    "MOUTON",    "DUPUIS",     "CORMIER",    "SONNIER",
    "ARDOIN",     "BABINEAUX", "CHAISSON",   "DARDAR",    "FRUGE",      "GAUTREAUX",  "HIDALGO",
    "JEANSONNE",  "KLIEBERT",  "LAFLEUR",    "MELANCON",  "NAQUIN",     "OLIVIER",    "PELLERIN",
    "QUEBEDEAUX", "RICHARD",   "SAVOIE",     "TRAHAN",    "VIDRINE",    "WAGUESPACK", "ZERINGUE",
    "O'BRIEN",    "MC DONALD", "DE LA CRUZ", "VAN BUREN", "ST. PIERRE", "O'NEAL",     "MACKENZIE",
};
// Onset, vowel, coda and ending are joined into invented names: GR, AU, T and EAUX make GRAUTEAUX.
// Surname and StreetName share these four tables.
const char* const kOnsets[] = {"B", "BR", "C", "CH", "D", "DR", "F",  "G",  "GR", "H",
                               "J", "K",  "L", "M",  "N", "P",  "PR", "R",  "S",  "ST",
                               "T", "TR", "V", "W",  "Z", "BL", "CL", "FR", "SH", "TH"};
const char* const kVowels[] = {"A", "E", "I", "O", "U", "AU", "EA", "OU", "AI", "IE"};
const char* const kCodas[] = {"B", "D",  "G", "L",  "LL", "M", "N",  "NN", "R",  "RR",
                              "S", "SS", "T", "TT", "V",  "Z", "CK", "ND", "RT", "NS"};
const char* const kEndings[] = {"ER",   "SON",  "MAN",   "EAUX", "ARD",  "IER", "ET",   "OT",
                                "IN",   "LEY",  "TON",   "FORD", "WELL", "ING", "ELLI", "OWSKI",
                                "ETTE", "BERG", "STEIN", "ONE",  "ERT",  "AS",  "EZ",   "O"};
const char* const kFirstNames[] = {
    "JAMES",   "MARY",    "ROBERT",     "PATRICIA", "JOHN",      "JENNIFER",   "MICHAEL",
    "LINDA",   "DAVID",   "ELIZABETH",  "WILLIAM",  "BARBARA",   "RICHARD",    "SUSAN",
    "JOSEPH",  "JESSICA", "THOMAS",     "SARAH",    "CHARLES",   "KAREN",      "DANIEL",
    "NANCY",   "MATTHEW", "LISA",       "ANTHONY",  "BETTY",     "MARK",       "MARGARET",
    "DONALD",  "SANDRA",  "STEVEN",     "ASHLEY",   "PAUL",      "KIMBERLY",   "ANDREW",
    "EMILY",   "JOSHUA",  "DONNA",      "KENNETH",  "MICHELLE",  "KEVIN",      "CAROL",
    "BRIAN",   "AMANDA",  "GEORGE",     "DOROTHY",  "TIMOTHY",   "MELISSA",    "RONALD",
    "DEBORAH", "EDWARD",  "STEPHANIE",  "JASON",    "REBECCA",   "JEFFREY",    "SHARON",
    "ANDRE",   "MARIE",   "TERRENCE",   "SIMONE",   "CLAUDE",    "EVANGELINE", "WARREN",
    "ANNE",    "HENRY",   "ROLAND",     "DIANE",    "PIERRE",    "CELESTE",    "LUCIEN",
    "ODILE",   "REMY",    "MARY ELLEN", "JO ANN",   "BILLY RAY", "ANA",        "LUIS",
    "MINH",    "THANH",   "OLUWASEUN",
};
const char* const kStreetWords[] = {
    "LAUREL",        "ORCHID",    "ESPLANADE", "RIVERSIDE",  "CANAL",       "HICKORY",
    "GENTILLY",      "MAGNOLIA",  "BAYOU",     "DAUPHINE",   "NAPOLEON",    "CAUSEWAY",
    "TCHOUPITOULAS", "OAK",       "PINE",      "CYPRESS",    "WILLOW",      "CEDAR",
    "ELM",           "MAPLE",     "PECAN",     "JEFFERSON",  "MADISON",     "WASHINGTON",
    "LINCOLN",       "JACKSON",   "CLAIBORNE", "CARROLLTON", "ST. CHARLES", "PRYTANIA",
    "BURGUNDY",      "CHARTRES",  "ROYAL",     "BOURBON",    "DECATUR",     "ELYSIAN FIELDS",
    "FRENCHMEN",     "LAKESHORE", "METAIRIE",  "VETERANS",   "AIRLINE",     "CLEARVIEW",
};
const char* const kStreetTypes[] = {"ST", "AVE", "BLVD", "DR",  "RD",
                                    "CT", "LN",  "PL",   "HWY", "PKWY"};
const char* const kDirections[] = {"N. ", "S. ", "E. ", "W. "};
// Each entry ends in the first three digits of the zip; NewCustomer adds the other two without a
// blank between.
const char* const kCities[] = {
    "NEW ORLEANS LA 701", "METAIRIE LA 700",   "KENNER LA 700",    "GRETNA LA 700",
    "HARAHAN LA 701",     "SLIDELL LA 704",    "LAFAYETTE LA 705", "BATON ROUGE LA 708",
    "HOUMA LA 703",       "MANDEVILLE LA 704", "CHALMETTE LA 700", "MARRERO LA 700",
    "THIBODAUX LA 703",   "HAMMOND LA 704",    "COVINGTON LA 704", "GULFPORT MS 395",
    "BILOXI MS 395",      "MOBILE AL 366",     "BEAUMONT TX 777",  "LAKE CHARLES LA 706",
};
// 504 is not listed because Phone writes it itself for the local forms.
const char* const kAreaCodes[] = {"318", "225", "985", "337", "228", "601", "251", "409"};
const char* const kBusinessWords[] = {
    "MAGNOLIA",   "CRESCENT CITY", "BAYOU",   "DELTA",    "GULF COAST", "PELICAN",       "LEVEE",
    "RIVER ROAD", "PONTCHARTRAIN", "CYPRESS", "ACADIANA", "SOUTHERN",   "FRENCH QUARTER"};
const char* const kBusinessKinds[] = {"PLUMBING", "FLORIST",       "ELECTRIC",     "ROOFING",
                                      "CATERING", "MARINE SUPPLY", "AUTO BODY",    "LANDSCAPING",
                                      "BAKERY",   "PHARMACY",      "CONSTRUCTION", "SEAFOOD",
                                      "REALTY",   "DENTAL GROUP"};
// The empty first entry leaves one business in six, on average, without an ending; the others
// bring their own leading blank.
const char* const kBusinessEnds[] = {"", " INC", " CO", " LLC", " & SONS", " CORP"};
const char* const kSuffixes[] = {"JR", "SR", "II", "III", "IV"};
// Repeats are weights: code 1 has three chances in ten, code 4 two.
const char* const kTitleCodes[] = {"1", "1", "1", "4", "4", "9", "3", "5", "6", "2"};
// EXCEL fills three of the ten places and so comes up about three times as often as another model.
// The first letter also ends the stock number.
const char* const kModels[] = {"EXCEL",  "EXCEL",  "EXCEL",   "VANTAGE", "TRAVELER",
                               "SONATA", "SCOUPE", "ELANTRA", "TIBURON", "ACCENT"};
const char* const kColors[] = {"WHITE", "BLACK", "SILVER", "GRAY", "RED",       "BLUE",
                               "GREEN", "BEIGE", "MAROON", "GOLD", "CHAMPAGNE", "TEAL"};
const char* const kLenders[] = {"WHITNEY NATIONAL BANK",
                                "HIBERNIA NATIONAL BANK",
                                "FIRST COMMERCE BANK",
                                "GMAC",
                                "FORD MOTOR CREDIT",
                                "CREDIT UNION OF LOUISIANA",
                                "PREMIER BANK",
                                "CASH",
                                "CAPITAL ONE AUTO FINANCE",
                                "REGIONS BANK",
                                "CHASE AUTO",
                                "OCEAN BANK & TRUST"};
const char* const kSalespeople[] = {"JRB", "MLT", "DAC", "KWF", "TNG", "RLB",
                                    "PQS", "AMV", "CJD", "LHF", "EWT", "BKO"};
const char* const kTeams[] = {"A", "B", "C", "D"};
const char* const kFinanceManagers[] = {"DLR", "KMC", "SAT", "JPB"};
const char kVinChars[] = "ABCDEFGHJKLMNPRSTUVWXYZ0123456789";

// About two thirds of the names come from the table; the rest are built from syllables, so that a
// large run has far more distinct surnames than the table holds.
std::string Surname(Random& rng) {
  if (rng.Percent(65)) return kSurnames[rng.Below(std::size(kSurnames))];
  std::string s = rng.Pick(kOnsets);
  s += rng.Pick(kVowels);
  s += rng.Pick(kCodas);
  s += rng.Pick(kEndings);
  return s;
}

// Two in five come from the table. Of the invented names, half get a second vowel and coda before
// the ending, so they run up to 15 letters.
std::string StreetName(Random& rng) {
  if (rng.Percent(40)) return rng.Pick(kStreetWords);
  std::string s = rng.Pick(kOnsets);
  s += rng.Pick(kVowels);
  s += rng.Pick(kCodas);
  if (rng.Percent(50)) {
    s += rng.Pick(kVowels);
    s += rng.Pick(kCodas);
  }
  s += rng.Pick(kEndings);
  return s;
}

struct Customer {
  // An empty string prints as blank columns. The texts are kept in full here; cutting to the
  // column width is left to Line.
  std::string name, suffix, title, address, phone, employer, address2, work_phone, city;
  std::string last;  // the name's first word, for the keys file
};

// A telephone number, right-aligned in 12 columns, in one of the forms the
// reports print: 504-ddd-dddd, ddd-dddd, another area code with dashes or
// dots, or ten digits run together.
std::string Phone(Random& rng) {
  // The exchange runs from 200 to 999, so it has three digits and no leading zero.
  const unsigned exchange = 200 + static_cast<unsigned>(rng.Below(800));
  const unsigned line = static_cast<unsigned>(rng.Below(10000));
  char number[16];
  std::snprintf(number, sizeof number, "%03u-%04u", exchange, line);
  std::string local = number;
  // Skips the dash at index 3: 555-0123 gives 5550123.
  std::string digits = local.substr(0, 3) + local.substr(4);
  // Percentages by threshold: 40 with 504 and dashes, 30 without area code, 15 with another area
  // and dashes, 7 with dots, 4 with 504 run together, 4 with another area run together. The
  // longest form has 12 characters, the width of the phone columns.
  size_t form = rng.Below(100);
  if (form < 40) return "504-" + local;
  if (form < 70) return local;
  // Drawn for forms 92 to 95 too, where 504 is printed and the area goes unused; the draw still
  // counts in the sequence.
  std::string area = rng.Pick(kAreaCodes);
  if (form < 85) return area + "-" + local;
  if (form < 92) return area + "." + local.substr(0, 3) + "." + local.substr(4);
  if (form < 96) return "504" + digits;
  return area + digits;
}

// One draw settles several things: below 4 a P.O. box, 4 to 14 a direction before the street,
// below 60 a house number of at most four digits, otherwise up to five. The listing keeps 26
// characters, so 9999 N. ELYSIAN FIELDS BLVD, with 27, loses its last letter.
std::string Address(Random& rng) {
  size_t form = rng.Below(100);
  if (form < 4) return "P.O. BOX " + std::to_string(1 + rng.Below(9999));
  std::string a = std::to_string(1 + rng.Below(form < 60 ? 9999 : 99999)) + " ";
  if (form < 15) a += rng.Pick(kDirections);
  a += StreetName(rng);
  a += std::string(" ") + rng.Pick(kStreetTypes);
  return a;
}

Customer NewCustomer(Random& rng) {
  Customer c;
  // 0 to 4 is a business, 5 to 8 a couple, the rest a single person.
  size_t kind = rng.Below(100);
  if (kind < 5) {
    c.name = std::string(rng.Pick(kBusinessWords)) + " ";
    c.name += rng.Pick(kBusinessKinds);
    c.name += rng.Pick(kBusinessEnds);
    // A business has no surname, so its whole name serves for the customer ID and the keys file.
    // Suffix and title stay empty.
    c.last = c.name;
  } else {
    c.last = Surname(rng);
    c.name = c.last + ", " + rng.Pick(kFirstNames);
    if (kind < 9) {
      c.name += std::string(" & ") + rng.Pick(kFirstNames);
    } else if (rng.Percent(70)) {
      // The middle initial, for about 70 % of the single people; couples get none.
      c.name += std::string(" ") + static_cast<char>('A' + rng.Below(26));
    }
    if (rng.Percent(6)) c.suffix = rng.Pick(kSuffixes);
    c.title = rng.Pick(kTitleCodes);
  }
  c.address = Address(rng);
  c.phone = Phone(rng);
  if (rng.Percent(55)) {
    c.employer = std::string(rng.Pick(kBusinessWords)) + " ";
    c.employer += rng.Pick(kBusinessKinds);
    c.work_phone = Phone(rng);
  }
  if (rng.Percent(12)) {
    // The kind of unit is drawn first and then its number, 1 to 400 for an apartment and 100 to
    // 999 for a suite.
    c.address2 = rng.Percent(70) ? "APT " + std::to_string(1 + rng.Below(400))
                                 : "SUITE " + std::to_string(100 + rng.Below(900));
  }
  char zip[8];
  std::snprintf(zip, sizeof zip, "%02u", static_cast<unsigned>(rng.Below(100)));
  c.city = std::string(rng.Pick(kCities)) + zip;
  // The six characters dropped are the blank and the five digits: NEW ORLEANS LA 70112 becomes NEW
  // ORLEANS LA.
  if (rng.PerMille(3)) c.city = c.city.substr(0, c.city.size() - 6);  // no zip printed
  return c;
}

// Builds 17 characters: 3 fixed, 6 drawn, a digit, the year letter, a letter from A to H and 5
// serial digits. The digit in the ninth place after the prefix and drawn part is random, not
// computed from the others.
std::string Vin(Random& rng, unsigned year) {
  std::string v = "KMH";
  // The size less one leaves out the terminating zero of the string.
  for (int i = 0; i < 6; ++i) v += kVinChars[rng.Below(sizeof kVinChars - 1)];
  v += static_cast<char>('0' + rng.Below(10));  // check digit
  // Eleven letters for eleven remainders, so the model years 2015 to 2025 each get their own: 2015
  // % 11 is 2, which gives N.
  v += "LMNPRSTVWXY"[year % 11];
  v += static_cast<char>('A' + rng.Below(8));
  char serial[8];
  std::snprintf(serial, sizeof serial, "%05u", static_cast<unsigned>(rng.Below(100000)));
  return v + serial;
}

struct Date {
  unsigned month, day, year;  // year in full
};

Date RandomDate(Random& rng, unsigned from_year, unsigned years) {
  // Days stop at 28, so the date exists in any month and year. The braces fix the order of the
  // draws: month, day, year.
  return {1 + static_cast<unsigned>(rng.Below(12)), 1 + static_cast<unsigned>(rng.Below(28)),
          from_year + static_cast<unsigned>(rng.Below(years))};
}

// A date in one of the forms the reports print; a few per thousand in a
// form that cannot be read.
std::string DateText(Random& rng, Date d) {
  char s[16];
  const unsigned yy = d.year % 100;
  // One draw in thousandths picks the form: 600 covers the first three branches, then 150 with
  // dashes, 100 with six digits and 80 with eight digits.
  size_t form = rng.Below(1000);
  if (form < 3) {
    std::snprintf(s, sizeof s, "%02u/%02u/%04u", d.month, d.day, d.year);  // ten characters
  } else if (form < 5) {
    // A day no month has: day 5 prints as 37 and day 28 as 60, still two digits wide.
    std::snprintf(s, sizeof s, "%02u/%02u/%02u", d.month, 32 + d.day % 60, yy);
  } else if (form < 600) {
    std::snprintf(s, sizeof s, "%02u/%02u/%02u", d.month, d.day, yy);
  } else if (form < 750) {
    std::snprintf(s, sizeof s, "%02u-%02u-%02u", d.month, d.day, yy);
  } else if (form < 850) {
    // Six digits with no separators and a two-digit year: 030724.
    std::snprintf(s, sizeof s, "%02u%02u%02u", d.month, d.day, yy);
  } else if (form < 930 || d.month > 9 || d.day > 9) {
    std::snprintf(s, sizeof s, "%02u%02u%04u", d.month, d.day, d.year);
  } else {
    std::snprintf(s, sizeof s, "%u/%u/%04u", d.month, d.day, d.year);
  }
  return s;
}

// A line of the listing: texts put at fixed columns (1-based), cut to
// their width, the rest blank.
class Line {
 public:
  Line() : text_(kLineWidth, ' ') {}
  // Columns are not checked: column - 1 + width must stay within kLineWidth. A shorter value
  // leaves the blanks after it in place, and an empty one writes nothing.
  void Put(size_t column, size_t width, std::string_view value) {
    value = value.substr(0, width);
    std::memcpy(&text_[column - 1], value.data(), value.size());
  }
  // The value ends at the last column of the field: 555-0123 at column 75, width 12, fills columns
  // 79 to 86. One that is too long keeps its first characters, as in Put.
  void PutRight(size_t column, size_t width, std::string_view value) {
    value = value.substr(0, width);
    std::memcpy(&text_[column - 1 + width - value.size()], value.data(), value.size());
  }
  const std::string& Text() const { return text_; }

 private:
  std::string text_;
};

// An amount from low up to, but not including, high, with 00, 25, 50 or 75 cents. high must be
// above low, or Below would divide by zero.
std::string Money(Random& rng, unsigned low, unsigned high) {
  const unsigned whole = low + static_cast<unsigned>(rng.Below(high - low));
  const unsigned cents = static_cast<unsigned>(rng.Below(4) * 25);
  char s[16];
  std::snprintf(s, sizeof s, "%u.%02u", whole, cents);
  return s;
}

struct Record {
  // One line per listing, 155 characters without the line end, which PutLine adds.
  std::string line[3];
  std::string key;  // for the keys file
};

// The customer ID the CU rule makes: three letters of the last name, five
// of the street after the house number, two of the house number.
std::string CustomerId(const Customer& c) {
  std::string address;
  // A full stop before a blank or at the end is dropped, any other becomes a blank: 12 N. OAK ST
  // gives 12 N OAK ST, and P.O. BOX 7 gives P O BOX 7.
  for (size_t i = 0; i < c.address.size(); ++i) {
    if (c.address[i] != '.')
      address += c.address[i];
    else if (i + 1 < c.address.size() && c.address[i + 1] != ' ')
      address += ' ';
  }
  // The first blank ends the house number. For P O BOX 7 it follows the P, so the street part is O
  // BOX 7.
  size_t space = address.find(' ');
  std::string street = space == std::string::npos ? address : address.substr(space + 1);
  std::string last = c.last.substr(0, c.last.find(','));
  // SMITH at 1234 N. OAK ST gives SMIN OAK12. A one-digit house number brings the blank after it,
  // so the ID ends in a blank.
  return last.substr(0, 3) + street.substr(0, 5) + address.substr(0, 2);
}

// Makes the records in order and keeps earlier customers and VINs to draw repeats from. Two
// generators with the same seed give the same records as long as Next gets the same indexes.
class Generator {
 public:
  explicit Generator(uint64_t seed) : rng_{seed} {}

  // The draws run customer, car, then sale. index goes only into the stock number; everything else
  // comes from the random numbers and the state kept between calls.
  Record Next(size_t index) {
    // Steps of 1 to 3 keep deal numbers unique and rising, with gaps. They stay at eight digits
    // for at least the first 29 million records.
    deal_ += 1 + static_cast<unsigned>(rng_.Below(3));
    // On the first record nothing is remembered, so no draw is made here; the same goes for the
    // VINs below.
    const bool again = !customers_.empty() && rng_.Percent(3);
    // c is a copy, so it stays valid when the list grows or the slot it came from is overwritten.
    const Customer c = again ? customers_[rng_.Below(customers_.size())] : NewCustomer(rng_);
    // The list grows to kRemembered; after that a new customer replaces a random earlier one,
    // which bounds the memory in long runs. A repeat is not stored again.
    if (!again && customers_.size() < kRemembered)
      customers_.push_back(c);
    else if (!again)
      customers_[rng_.Below(kRemembered)] = c;

    const unsigned year = 2015 + static_cast<unsigned>(rng_.Below(11));
    const bool resold = !vins_.empty() && rng_.Percent(2);
    const std::string vin = resold ? vins_[rng_.Below(vins_.size())] : Vin(rng_, year);
    if (!resold && vins_.size() < kRemembered)
      vins_.push_back(vin);
    else if (!resold)
      vins_[rng_.Below(kRemembered)] = vin;
    // A car sold again is used without a further draw; about 12 % of the others are used as well.
    const bool used = resold || rng_.Percent(12);

    char deal[16];
    std::snprintf(deal, sizeof deal, "%08u", deal_);
    Record r;

    // The columns here and in the other two listings must agree with kFields and with the headings
    // in kHeadings, which repeat them by hand.
    Line l1;
    l1.Put(1, 8, deal);
    l1.Put(10, 30, c.name);
    l1.Put(41, 3, c.suffix);
    l1.Put(45, 1, c.title);
    l1.Put(47, 26, c.address);
    l1.PutRight(75, 12, c.phone);
    l1.Put(88, 30, c.employer);
    l1.Put(119, 22, c.address2);
    l1.PutRight(142, 12, c.work_phone);
    r.line[0] = l1.Text();

    Line l2;
    const char* model = rng_.Pick(kModels);
    // Model number: model, unused, doors, trim, transmission (the MO rule).
    std::string number(1, "123"[rng_.Below(3)]);
    number += 'X';
    number += "345"[rng_.Below(3)];
    number += "0245"[rng_.Below(4)];
    number += "123"[rng_.Below(3)];
    l2.Put(1, 8, deal);
    // Adding 100 and dropping the first digit keeps two digits: 2015 gives 115 and then 15, and a
    // year ending in 09 would keep its zero.
    l2.Put(10, 2, std::to_string(year % 100 + 100).substr(1));
    l2.Put(13, 10, model);
    l2.Put(24, 5, number);
    l2.Put(30, 17, vin);
    l2.Put(48, 1, used ? "U" : "N");
    l2.Put(50, 3, rng_.Pick(kSalespeople));
    l2.Put(54, 2, rng_.Pick(kTeams));
    l2.Put(57, 12, rng_.Pick(kColors));
    // 8000 to 127999 miles for a used car, 0 to 59 for a new one.
    l2.PutRight(70, 7, std::to_string(used ? 8000 + rng_.Below(120000) : rng_.Below(60)));
    // Record 0 with an EXCEL gets S100000E. The number starts over after 900000 records, so stock
    // numbers can repeat in longer runs.
    l2.Put(78, 10, "S" + std::to_string(100000 + index % 900000) + model[0]);
    // A second VIN, one to eight model years older than the car sold. No entry of kFields reads
    // this listing from column 89 on, so this and the next two texts only fill the line.
    if (rng_.Percent(45)) l2.Put(89, 17, Vin(rng_, year - 1 - rng_.Below(8)));
    if (rng_.Percent(60)) l2.Put(107, 30, rng_.Pick(kLenders));
    l2.Put(138, 10, "K" + std::to_string(1000 + rng_.Below(9000)));
    r.line[1] = l2.Text();

    Line l3;
    const Date sold = RandomDate(rng_, 2023, 3);
    l3.Put(1, 8, deal);
    l3.Put(10, 10, DateText(rng_, sold));
    // Blank in about 85 % of the records. When present, it lies in the years 2005 to 2022, before
    // any sale date.
    if (rng_.Percent(15)) l3.Put(21, 10, DateText(rng_, RandomDate(rng_, 2005, 18)));
    l3.PutRight(32, 10, Money(rng_, used ? 4000 : 14000, used ? 30000 : 62000));
    l3.Put(43, 28, c.city);
    // A month and a day after the sale, wrapping within the calendar: month 12 goes to 1 of the
    // next year, and day 28 to 1 without a further change of month, so 12/28/2024 gives 1/1/2025.
    l3.Put(72, 10,
           DateText(rng_, {1 + (sold.month % 12), 1 + sold.day % 28,
                           sold.year + (sold.month == 12 ? 1 : 0)}));
    l3.PutRight(83, 9, Money(rng_, 0, 9000));
    // 24, 36, 48, 60 or 72.
    l3.PutRight(93, 3, std::to_string(12 * (2 + rng_.Below(5))));
    const unsigned rate = static_cast<unsigned>(rng_.Below(19));
    const unsigned hundredths = static_cast<unsigned>(rng_.Below(100));
    char apr[8];
    std::snprintf(apr, sizeof apr, "%u.%02u", rate, hundredths);
    l3.PutRight(97, 6, apr);
    if (rng_.Percent(70)) l3.Put(104, 30, rng_.Pick(kLenders));
    // The sale date again, but its form is drawn anew, so it can look different from the one in
    // column 10.
    l3.Put(135, 10, DateText(rng_, sold));
    l3.Put(146, 3, rng_.Pick(kFinanceManagers));
    r.line[2] = l3.Text();

    // Takes the full last name or business name, not the text cut to 30 columns in the listing.
    r.key = CustomerId(c) + "|" + vin + "|" + deal + "|" + c.last;
    return r;
  }

 private:
  // Also the divisor when a slot is replaced, so it must match the size at which the lists stop
  // growing.
  static constexpr size_t kRemembered = 200000;  // earlier customers and VINs drawn from
  Random rng_;
  // The first record adds 1 to 3 to this, so the value itself is not printed.
  unsigned deal_ = 10000000;
  std::vector<Customer> customers_;
  std::vector<std::string> vins_;
};

// Opens for binary writing, so the CR LF pairs go out unchanged. It ends the program on failure,
// so callers need not test the result.
FILE* Create(const std::string& name) {
  FILE* f = std::fopen(name.c_str(), "wb");
  if (!f) {
    std::perror(name.c_str());
    std::exit(1);
  }
  // A stream uses its buffer until it is closed, so the buffers live as long as the program. When
  // the outer vector grows, the inner ones are moved and their storage stays at the same address.
  // Each call keeps another 1 MiB.
  static std::vector<std::vector<char>> buffers;
  buffers.emplace_back(1 << 20);
  std::setvbuf(f, buffers.back().data(), _IOFBF, buffers.back().size());
  return f;
}

// PutLine does not look at its results, so this is where a failed write is found: ferror reports
// earlier ones, and fclose the flush of what was still buffered.
void Close(FILE* f, const std::string& name) {
  if (std::ferror(f) || std::fclose(f) != 0) {
    std::fprintf(stderr, "gen_report: cannot write %s\n", name.c_str());
    std::exit(1);
  }
}

void PutLine(FILE* f, std::string_view text) {
  std::fwrite(text.data(), 1, text.size(), f);
  std::fputs("\r\n", f);
}

const char* const kHeadings[3][3] = {
    {"CUSTOMER LISTING",
     "DEAL#    CUSTOMER NAME                  SFX T ADDRESS                     PHONE",
     "-------- ------------------------------ --- - --------------------------  ------------"},
    {"VEHICLE LISTING",
     "DEAL#    YR MODEL      NUMBR VIN               T SLS TM COLOR        MILES",
     "-------- -- ---------- ----- ----------------- - --- -- ------------ -------"},
    {"DEAL LISTING", "DEAL#    DEAL DATE  ORIG DATE      AMOUNT CITY / STATE / ZIP",
     "-------- ---------- ---------- ---------- ----------------------------"},
};

// Writes seven lines: marker, run date and page, title with the count, a blank line, two heading
// lines and a form feed. listing counts from 0, giving DLR-410 to DLR-412 and pages 1 to 3. The
// run date is fixed text, so the same arguments give the same bytes.
void ReportHead(FILE* f, int listing, size_t n) {
  char line[200];
  std::snprintf(line, sizeof line, "******************** START REPORT  DLR-%d ********************",
                410 + listing);
  PutLine(f, line);
  std::snprintf(line, sizeof line, "%-55sRUN DATE 01/05/26   PAGE %3d", "BENCH MOTORS INC.",
                listing + 1);
  PutLine(f, line);
  std::snprintf(line, sizeof line, "%-41s%zu DEALS", kHeadings[listing][0], n);
  PutLine(f, line);
  PutLine(f, "");
  PutLine(f, kHeadings[listing][1]);
  PutLine(f, kHeadings[listing][2]);
  PutLine(f, "\f");
}

// --- help files --------------------------------------------------------

struct FieldLayout {
  const char* name;
  // Listing number from 1, then first column from 1, then width. All three are 0 for a field that
  // is not taken from a listing.
  int line, column, length;
  char type;
};

// Order matters: the number in a name is its place in the table, and the Group line of the pattern
// sections refers to the team as 23. A column moved in Generator::Next has to be moved here too:
// the color, for instance, is listing 2, column 57, width 12 in both.
const FieldLayout kFields[] = {
    {"@Cusid 1|1", 0, 0, 0, 'U'},       {"@Fname 2", 1, 10, 30, 'M'},
    {"@Lname 3", 0, 0, 0, 'M'},         {"Suffix", 1, 41, 3, 'U'},
    {"@Titl 5", 1, 45, 1, 'T'},         {"@Dear 6", 0, 0, 0, 'T'},
    {"@StrAdr 7", 1, 47, 32, 'U'},      {"Address 2", 1, 119, 22, 'U'},
    {"City State Zip", 3, 43, 28, 'U'}, {"@ZPcode 10", 3, 71, 1, 'Z'},
    {"@HPhone 11", 1, 75, 12, 'H'},     {"Work phone", 1, 142, 12, 'H'},
    {"Employer", 1, 88, 30, 'M'},       {"@Deal# 14|3", 1, 1, 8, 'N'},
    {"Deal date", 3, 10, 10, 'D'},      {"@ODate 16", 3, 21, 10, 'D'},
    {"@Vehic 17", 2, 48, 1, 'U'},       {"Model", 2, 13, 10, 'U'},
    {"@Mod# 19", 2, 24, 5, 'U'},        {"@Vin# 20|2", 2, 30, 17, 'U'},
    {"Model year", 2, 10, 2, 'N'},      {"@SlsPer 22", 2, 50, 3, 'U'},
    {"@Team 23", 2, 54, 2, 'U'},        {"Color", 2, 57, 12, 'M'},
    {"Mileage", 2, 70, 7, 'N'},         {"Stock", 2, 78, 10, 'U'},
    {"Amount", 3, 32, 10, 'N'},         {"Lender", 3, 104, 30, 'M'},
    {"First payment", 3, 72, 10, 'D'},  {"@Src 30", 0, 0, 0, 'T'},
};

struct HelpVariant {
  const char* file;
  const char* format;
  // Written as a line of its own exactly as it stands, like output.
  const char* blanks;
  const char* output;
  bool database;
  const char* line_patterns = nullptr;  // the section after the rule line
};

// Line patterns that every line of the listings passes as a record: each
// line is tested against a group header and a group end pattern first, then
// against the record pattern; the team is a group field (always empty, as
// no header comes).
const char kColumnPatterns[] =
    "[Line patterns]\r\n"
    "Record 1: 1-8 digit, 9 blank\r\nHeader 1: 1 \"SALESPERSON:\"\r\nClear 1: 1 \"**\"\r\n"
    "Record 2: 1-8 digit, 9 blank\r\nHeader 2: 1 \"SALESPERSON:\"\r\nClear 2: 1 \"**\"\r\n"
    "Record 3: 1-8 digit, 9 blank\r\nHeader 3: 1 \"SALESPERSON:\"\r\nClear 3: 1 \"**\"\r\n"
    "Group: 23\r\n";
// The same tests as kColumnPatterns, as expressions: eight digits and a blank match the deal
// number and the empty column 9. The doubled backslash puts a single one in the file, so the
// asterisks are literal.
const char kRegexPatterns[] =
    "[Line patterns]\r\n"
    "Record 1: /^[0-9]{8} /\r\nHeader 1: /^SALESPERSON: /\r\nClear 1: /^\\*\\* /\r\n"
    "Record 2: /^[0-9]{8} /\r\nHeader 2: /^SALESPERSON: /\r\nClear 2: /^\\*\\* /\r\n"
    "Record 3: /^[0-9]{8} /\r\nHeader 3: /^SALESPERSON: /\r\nClear 3: /^\\*\\* /\r\n"
    "Group: 23\r\n";

const HelpVariant kVariants[] = {
    {"DIF.INI", "DIF", "FALSE", ".DIF", false},
    {"ASC.INI", "ASC", "FALSE", ".ASC /,/\"", false},
    {"MRG.INI", "MRG", "TRUE \"*\"", ".MRG |~|-|F", false},
    {"LTX.INI", "LTX", "TRUE", ".LTX", false},
    {"XLSX.INI", "XLSX", "FALSE", ".XLSX", false},
    {"DB.INI", "DIF, database on", "FALSE", ".DIF", true},
    {"PAT.INI", "DIF, line patterns by columns", "FALSE", ".DIF", false, kColumnPatterns},
    {"RGX.INI", "DIF, line patterns by expressions", "FALSE", ".DIF", false, kRegexPatterns},
};

// The settings go out as bare values, one a line, so their meaning lies in their order.
void WriteHelpFile(const HelpVariant& v) {
  FILE* f = Create(v.file);
  PutLine(f, std::string("Bench Motors - Deals to ") + v.format);
  // Counted from the table, so it stays in step with the field blocks written below.
  PutLine(f, std::to_string(std::size(kFields)));
  PutLine(f, "3");
  PutLine(f, v.blanks);
  PutLine(f, "TRUE");  // Break: split BASE.TXT, or read BASE.1-3 when it is gone
  PutLine(f, "TRUE");  // Dups
  PutLine(f, "TRUE");  // Dups in Log
  PutLine(f, v.database ? "TRUE" : "FALSE");
  PutLine(f, "3");
  PutLine(f, "BENCHDB");
  PutLine(f, ".TXT");
  PutLine(f, v.output);
  PutLine(f, "==== sync keys, then fields: name/line/column/length/type ====");
  // One block per listing, in the order the separator line names: listing k, column 1, length 8,
  // type N. This is where Next puts the deal number in all three.
  for (int k = 1; k <= 3; ++k) {
    PutLine(f, "Key " + std::to_string(k) + ": deal number");
    PutLine(f, std::to_string(k));
    PutLine(f, "1");
    PutLine(f, "8");
    PutLine(f, "N");
    PutLine(f, "----");
  }
  for (const FieldLayout& s : kFields) {
    PutLine(f, s.name);
    PutLine(f, std::to_string(s.line));
    PutLine(f, std::to_string(s.column));
    PutLine(f, std::to_string(s.length));
    PutLine(f, std::string(1, s.type));
    PutLine(f, "----");
  }
  PutLine(f, "FL/FP/CU/TI/SO/OD/FD/LD/MO/ZP/");
  // The pattern texts carry their own CR LF, so PutLine would add an empty line after them.
  if (v.line_patterns) std::fputs(v.line_patterns, f);
  Close(f, v.file);
}

[[noreturn]] void Usage() {
  std::fprintf(stderr,
               "usage: gen_report [--seed S] [--report] [--split] [--keys] [--help-files] N "
               "BASE\n");
  std::exit(2);
}

}  // namespace

int main(int argc, char** argv) {
  uint64_t seed = 19900105;
  bool report = false, split = false, keys = false, help = false;
  std::vector<std::string> args;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    // A --seed with no value after it fails this test and falls through to the check for unknown
    // options, which ends in Usage.
    if (a == "--seed" && i + 1 < argc)
      seed = std::strtoull(argv[++i], nullptr, 10);
    else if (a == "--report")
      report = true;
    else if (a == "--split")
      split = true;
    else if (a == "--keys")
      keys = true;
    else if (a == "--help-files")
      help = true;
    else if (a.starts_with("--"))
      Usage();
    else
      args.push_back(a);
  }
  if (args.size() != 2) Usage();
  if (!report && !split && !keys && !help) report = split = keys = help = true;
  // Text that does not start with a number gives 0, which leads to empty listings rather than an
  // error.
  const size_t n = std::strtoull(args[0].c_str(), nullptr, 10);
  const std::string base = args[1];

  if (help)
    for (const HelpVariant& v : kVariants) WriteHelpFile(v);
  // N and BASE are required even when only the help files are asked for, though those do not use
  // them.
  if (!report && !split && !keys) return 0;

  // The listings are written side by side, one line of each per record;
  // the report gets them in turn, so each listing is kept in a file of its
  // own first (the numbered line files, or temporary ones).
  std::string part_name[3];
  FILE* part[3];
  for (int k = 0; k < 3; ++k) {
    // With --split the parts are results, BASE.1 to BASE.3; otherwise they are BASE.part1 to
    // BASE.part3, removed once copied into the report.
    part_name[k] = base + (split ? "." : ".part") + std::to_string(k + 1);
    // With --keys alone no listing is opened. The records are still made in full, so the keys file
    // is the same whichever options go with it.
    part[k] = (split || report) ? Create(part_name[k]) : nullptr;
  }
  FILE* key_file = keys ? Create(base + ".KEY") : nullptr;
  Generator gen(seed);
  for (size_t i = 0; i < n; ++i) {
    Record r = gen.Next(i);
    for (int k = 0; k < 3; ++k)
      if (part[k]) PutLine(part[k], r.line[k]);
    if (key_file) PutLine(key_file, r.key);
  }
  // The parts must be closed before the report reads them back, or up to 1 MiB of each could still
  // sit in its buffer.
  for (int k = 0; k < 3; ++k)
    if (part[k]) Close(part[k], part_name[k]);
  if (key_file) Close(key_file, base + ".KEY");

  if (report) {
    const std::string name = base + ".TXT";
    FILE* out = Create(name);
    std::vector<char> buffer(1 << 20);
    // Copied in blocks as raw bytes, so the size of a listing does not affect the memory used and
    // its line ends stay as they are.
    for (int k = 0; k < 3; ++k) {
      ReportHead(out, k, n);
      FILE* in = std::fopen(part_name[k].c_str(), "rb");
      if (!in) {
        std::perror(part_name[k].c_str());
        return 1;
      }
      size_t got;
      while ((got = std::fread(buffer.data(), 1, buffer.size(), in)) > 0)
        std::fwrite(buffer.data(), 1, got, out);
      std::fclose(in);
      // Only the temporary parts go; the files asked for with --split stay.
      if (!split) std::remove(part_name[k].c_str());
    }
    // The summary opens with the same marker text as a listing, with the number 499, so the third
    // listing is followed by a marker just as the first two are.
    PutLine(out, "******************** START REPORT  DLR-499 ********************");
    PutLine(out, "BENCH MOTORS INC.");
    PutLine(out, "SUMMARY");
    PutLine(out, "");
    PutLine(out, "DEALS LISTED " + std::to_string(n));
    PutLine(out, "");
    PutLine(out, "******************** END OF REPORTS ********************");
    Close(out, name);
  }
  return 0;
}
