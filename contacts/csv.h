#pragma once
// Comma-separated values as spreadsheets write them (RFC 4180): records end
// in CR LF, LF, CR or CR CR LF, fields are separated by commas, a field in double quotes
// may hold commas, line breaks and doubled quotes.
#include <string>
#include <string_view>
#include <vector>

namespace bx {

struct CsvRecord {
  int line = 0;  // where it starts in the text, from 1
  std::vector<std::string> fields;
};

struct CsvText {
  std::vector<CsvRecord> records;  // empty lines left out
  // Empty, or why the text is not CSV (a quote left open at the end).
  std::string error;
};

// Reads the records of a text. A quote in the middle of an unquoted field
// is taken as written, as spreadsheets do.
CsvText parse_csv(std::string_view text);

// One record, its fields quoted where they need it, ended with CR LF.
std::string csv_record(const std::vector<std::string>& fields);

}  // namespace bx
