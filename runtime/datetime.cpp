#include "runtime/datetime.h"

#include <chrono>
#include <cstdio>
#include <ctime>

#include "runtime/rt_state.h"

namespace bx {

int64_t days_from_civil(const Date& d) {
  int y = d.year - (d.month <= 2 ? 1 : 0);
  int era = (y >= 0 ? y : y - 399) / 400;
  int yoe = y - era * 400;
  int mp = (d.month + 9) % 12;
  int doy = (153 * mp + 2) / 5 + d.day - 1;
  int doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return static_cast<int64_t>(era) * 146097 + doe - 719468;
}

Date civil_from_days(int64_t z) {
  z += 719468;
  int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  int doe = static_cast<int>(z - era * 146097);
  int yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  int y = static_cast<int>(yoe + era * 400);
  int doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  int mp = (5 * doy + 2) / 153;
  int d = doy - (153 * mp + 2) / 5 + 1;
  int m = mp < 10 ? mp + 3 : mp - 9;
  return Date{y + (m <= 2 ? 1 : 0), m, d};
}

int64_t local_now_ms() {
  if (auto* t = rt_terminal()) return t->local_ms();
  auto now = std::chrono::system_clock::now();
  time_t secs = std::chrono::system_clock::to_time_t(now);
  struct tm lt;
  localtime_r(&secs, &lt);
  auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count();
  return ms + static_cast<int64_t>(lt.tm_gmtoff) * 1000;
}

double SECONDS() {
  int64_t ms = local_now_ms() % 86400000;
  if (ms < 0) ms += 86400000;
  return static_cast<double>(ms / 10) / 100.0;
}

Date DATE() {
  int64_t ms = local_now_ms();
  int64_t days = ms >= 0 ? ms / 86400000 : (ms - 86399999) / 86400000;
  return civil_from_days(days);
}

std::string TIME() {
  int64_t secs = (local_now_ms() / 1000) % 86400;
  if (secs < 0) secs += 86400;
  char buf[40];
  std::snprintf(buf, sizeof buf, "%02d:%02d:%02d", static_cast<int>(secs / 3600),
                static_cast<int>(secs / 60 % 60), static_cast<int>(secs % 60));
  return buf;
}

std::string DTOC(const Date& d) {
  char buf[40];
  std::snprintf(buf, sizeof buf, "%02d/%02d/%02d", d.month % 100, d.day % 100,
                ((d.year % 100) + 100) % 100);
  return buf;
}

std::string CMONTH(const Date& d) {
  static const char* names[] = {"January",   "February", "March",    "April",
                                "May",       "June",     "July",     "August",
                                "September", "October",  "November", "December"};
  if (d.month < 1 || d.month > 12) return {};
  return names[d.month - 1];
}

int DOW(const Date& d) {
  int64_t days = days_from_civil(d);                   // 1970-01-01 was a Thursday (5)
  int w = static_cast<int>(((days + 4) % 7 + 7) % 7);  // 0 = Sunday
  return w + 1;
}

int days_in_month(int year, int month) {
  static const int len[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (month == 2) {
    bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return leap ? 29 : 28;
  }
  return len[(month - 1) % 12];
}

std::string host_date_text(int64_t unix_seconds) {
  time_t t = static_cast<time_t>(unix_seconds);
  struct tm lt;
  localtime_r(&t, &lt);
  char buf[40];
  std::snprintf(buf, sizeof buf, "%02d/%02d/%02d", lt.tm_mon + 1, lt.tm_mday, lt.tm_year % 100);
  return buf;
}

std::string host_time_text(int64_t unix_seconds) {
  time_t t = static_cast<time_t>(unix_seconds);
  struct tm lt;
  localtime_r(&t, &lt);
  char buf[40];
  std::snprintf(buf, sizeof buf, "%02d:%02d:%02d", lt.tm_hour, lt.tm_min, lt.tm_sec);
  return buf;
}

}  // namespace bx
