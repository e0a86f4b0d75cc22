#include "desk/clock.h"

#include "core/dialogs.h"
#include "core/shared.h"
#include "desk/blanker.h"
#include "runtime/color.h"
#include "runtime/error.h"
#include "runtime/keyboard.h"
#include "runtime/screen.h"
#include "runtime/strings.h"

namespace bx {
namespace {

constexpr double kKeyWait = 15;  // seconds between two looks at the clock
constexpr int kGridCols[] = {56, 59, 62, 65, 68, 71, 74};

// The month the calendar shows; it outlives every CLOCK call so that the
// calendar keys page on from where the last call left it.
Date& calendar_month() {
  static Date month;
  return month;
}

bool is_calendar_key(int key) {
  return key == K_PGUP || key == K_PGDN || key == K_CTRL_PGUP || key == K_CTRL_PGDN;
}

std::string clock_colour() {
  return G.CLOCKFORE + "/" + G.BACKGROUND;
}

// The hour of a "hh:mm:ss" time, 0 to 23.
int hour_of(const std::string& time) {
  return static_cast<int>(VAL(LEFT(time, 2)));
}

void small_clock(const std::string& time, int hour) {
  std::string colour = clock_colour();
  std::string hh = hour > 12 ? STR(hour - 12, 2) : LEFT(time, 2);
  DISPOUTAT(23, 62, hh + ":", colour);
  DISPOUTAT(23, 65, SUBSTR(time, 4, 2), colour);
  DISPOUTAT(23, 67, hour >= 12 ? "pm" : "am", colour);
}

void big_digit(int col, int digit, const std::string& colour) {
  for (int r = 0; r < 3; ++r) DISPOUTAT(22 + r, col, BIG_DIGITS[r][digit], colour);
}

void large_clock(const std::string& time, int hour) {
  std::string colour = clock_colour();
  int twelve = hour % 12 == 0 ? 12 : hour % 12;
  DISPBEGIN();
  if (twelve >= 10) {
    big_digit(55, 1, colour);
  } else {
    for (int r = 0; r < 3; ++r) DISPOUTAT(22 + r, 55, SPACE(3), colour);
  }
  big_digit(59, twelve % 10, colour);
  DISPOUTAT(22, 63, CHR(220), colour);
  DISPOUTAT(23, 63, CHR(220), colour);
  big_digit(65, static_cast<int>(VAL(SUBSTR(time, 4, 1))), colour);
  big_digit(69, static_cast<int>(VAL(SUBSTR(time, 5, 1))), colour);
  DISPOUTAT(23, 73, hour >= 12 ? "PM" : "AM", colour);
  DISPEND();
}

void draw_clock() {
  std::string time = TIME();
  int hour = hour_of(time);
  if (G.CLOCKSIZE == "S")
    small_clock(time, hour);
  else if (G.CLOCKSIZE == "L")
    large_clock(time, hour);
}

// Seconds on a clock that runs on across midnight; the idle time is the
// difference of two readings.
double idle_clock() {
  return static_cast<double>(local_now_ms()) / 1000.0;
}

}  // namespace

int CLOCK() {
  Proc proc("CLOCK");
  double idle_start = idle_clock();
  Date calendar_day{1980, 1, 1};
  for (;;) {
    if (!(calendar_day == DATE())) calendar_day = CALENDER(0);
    draw_clock();
    int key = INKEY(kKeyWait);
    if (is_calendar_key(key)) {
      CALENDER(key);
      continue;
    }
    if (key != 0) return key;
    double idle = idle_clock() - idle_start;
    // A clock set back (by hand or at the end of summer time) starts the
    // idle time again rather than holding the blanker off for the hour.
    if (idle < 0) {
      idle_start = idle_clock();
    } else if (G.BLANKTIME > 0 && idle > G.BLANKTIME) {
      BLANKER("1", G.BLANKMESS, "0.2");
      idle_start = idle_clock();
    }
  }
}

Date CALENDER(int key) {
  Proc proc("CALENDER");
  Date today = DATE();
  Date& month = calendar_month();
  int marked = 0;
  switch (key) {
    case 0:
      month = Date{today.year, today.month, 1};
      marked = today.day;
      break;
    case K_PGUP:
      month.month = month.month == 12 ? 1 : month.month + 1;
      break;
    case K_PGDN:
      month.month = month.month == 1 ? 12 : month.month - 1;
      break;
    case K_CTRL_PGUP:
      ++month.year;
      break;
    case K_CTRL_PGDN:
      --month.year;
      break;
    default:
      break;
  }

  std::string back = "/" + G.BACKGROUND;
  std::string title = CMONTH(month) + " " + (marked ? STR(marked, 2) : "") + " " + STR(month.year);
  std::string grid[42];
  int first = DOW(month) - 1;
  int last = days_in_month(month.year, month.month);
  for (int i = 0; i < 42; ++i) {
    int day = i - first + 1;
    grid[i] = day >= 1 && day <= last ? STR(day, 2) : SPACE(2);
  }
  std::string marked_text = marked ? STR(marked, 2) : "";

  DISPBEGIN();
  DISPOUTAT(5, 56, PADC(title, 21), (G.VD ? "BG" : "W") + back);
  DISPOUTAT(6, 57, "S  M  T  W  T  F  S", (G.VD ? "GR" : "W") + back);
  for (int i = 0; i < 42; ++i) {
    bool is_marked = grid[i] == marked_text;
    std::string colour = is_marked ? (G.VD ? "BG+" : "B") + back : "W" + back;
    DISPOUTAT(8 + i / 7, kGridCols[i % 7], grid[i], colour);
  }
  DISPEND();
  return today;
}

}  // namespace bx
