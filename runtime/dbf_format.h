#pragma once
// The dBASE III table file layout: a 32-byte header (version, date of last
// update, record count, header length, record length), one 32-byte
// descriptor per field, the 0x0D terminator, then fixed-length records each
// led by " " (or "*" when marked deleted), and 0x1A at the end. Reading is
// lenient with what other programs write (dBASE IV, FoxPro and Clipper
// variants, language driver bytes, a missing end mark) and strict with what
// would lose records (a record count beyond the end of the file, a header
// that does not add up).
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace bx::dbf {

struct Field {
  std::string name;  // as stored, up to 10 characters
  char type = 'C';
  int len = 0;
  int dec = 0;
  int offset = 0;  // within the record, after the deletion flag
};

struct Header {
  uint8_t version = 0x03;
  int year = 1980, month = 1, day = 1;
  uint32_t count = 0;
  int header_len = 0;
  int record_len = 0;
  std::vector<Field> fields;
};

constexpr size_t kHeaderSize = 32;
constexpr size_t kDescriptorSize = 32;
constexpr char kEndOfFile = 0x1A;
// Language driver: code page 437, the text screen's character set, so that
// other programs decode the bytes as this system shows them.
constexpr uint8_t kCodePage437 = 0x01;

// Reads the header of a table file from its bytes (at least the whole
// header; file_size is the size of the whole file). Returns "" or the reason
// why the file is not a sound table.
std::string parse_header(std::string_view bytes, uint64_t file_size, Header& out);

// Checks a structure for a new table; "" or the reason it is not valid.
// Names are upper-cased and offsets filled in.
std::string check_fields(std::vector<Field>& fields);

// The header bytes (with descriptors and terminator) of a table.
std::string build_header(const std::vector<Field>& fields, uint32_t count, int year, int month,
                         int day);
// Writes the record count and the date of last update into the first
// kHeaderSize bytes of a header.
void set_count_and_date(char* header, uint32_t count, int year, int month, int day);

// A field value in its stored form (padded, aligned, cut to the width).
std::string encode(const Field& f, std::string_view value);

uint32_t get_u32(const char* p);
uint16_t get_u16(const char* p);
void put_u32(char* p, uint32_t v);
void put_u16(char* p, uint16_t v);

}  // namespace bx::dbf
