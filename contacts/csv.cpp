#include "contacts/csv.h"

namespace bx {

CsvText parse_csv(std::string_view text) {
  CsvText out;
  CsvRecord rec;
  std::string field;
  bool quoted = false;  // inside a quoted field
  bool any = false;     // the record has begun
  int line = 1;
  rec.line = 1;
  auto end_record = [&] {
    rec.fields.push_back(std::move(field));
    field.clear();
    bool blank = rec.fields.size() == 1 && rec.fields[0].empty() && !any;
    if (!blank) out.records.push_back(std::move(rec));
    rec = CsvRecord{};
    any = false;
  };
  for (size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (quoted) {
      if (c == '"' && i + 1 < text.size() && text[i + 1] == '"') {
        field += '"';
        ++i;
      } else if (c == '"') {
        quoted = false;
      } else {
        if (c == '\n') ++line;
        field += c;
      }
      continue;
    }
    if (rec.fields.empty() && field.empty() && !any) rec.line = line;
    if (c == '"' && field.empty()) {
      quoted = true;
      any = true;
    } else if (c == ',') {
      rec.fields.push_back(std::move(field));
      field.clear();
      any = true;
    } else if (c == '\r' && i + 1 < text.size() && (text[i + 1] == '\n' || text[i + 1] == '\r')) {
      continue;  // the LF ends the record (CR LF, and CR CR LF as converters write it)
    } else if (c == '\n' || c == '\r') {  // LF, or the lone CR of old Macs
      end_record();
      ++line;
    } else {
      field += c;
      any = true;
    }
  }
  if (quoted) {
    out.error = "a quote opened on line " + std::to_string(rec.line) + " is never closed";
    return out;
  }
  if (any || !field.empty() || !rec.fields.empty()) end_record();
  return out;
}

std::string csv_record(const std::vector<std::string>& fields) {
  std::string out;
  for (size_t i = 0; i < fields.size(); ++i) {
    if (i > 0) out += ',';
    const std::string& f = fields[i];
    if (f.find_first_of(",\"\r\n") == std::string::npos &&
        (f.empty() || (f.front() != ' ' && f.back() != ' '))) {
      out += f;
      continue;
    }
    out += '"';
    for (char c : f) {
      if (c == '"') out += '"';
      out += c;
    }
    out += '"';
  }
  out += "\r\n";
  return out;
}

}  // namespace bx
