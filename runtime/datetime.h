#pragma once
// Date and time services over the terminal's clock (virtual in tests).
#include <cstdint>
#include <string>

namespace bx {

struct Date {
  int year = 1980;
  int month = 1;
  int day = 1;
  bool operator==(const Date&) const = default;
};

// Milliseconds since 1970-01-01 00:00 local time.
int64_t local_now_ms();
// Seconds since midnight, with hundredths.
double SECONDS();
Date DATE();
// The time of day as "hh:mm:ss".
std::string TIME();
// "mm/dd/yy".
std::string DTOC(const Date& d);
std::string CMONTH(const Date& d);
// Day of the week, 1 = Sunday.
int DOW(const Date& d);
int days_in_month(int year, int month);

// Calendar arithmetic on day numbers (days since 1970-01-01).
int64_t days_from_civil(const Date& d);
Date civil_from_days(int64_t days);

// "mm/dd/yy" and "hh:mm:ss" of a host time stamp (seconds since the Unix
// epoch), in local time; used by directory listings.
std::string host_date_text(int64_t unix_seconds);
std::string host_time_text(int64_t unix_seconds);

}  // namespace bx
