#pragma once
// Text helpers in the xBase manner. Screens build their texts with these so
// that padding, trimming and cutting read as the screen descriptions do.
// Positions are 1-based where the xBase name implies it (SUBSTR, AT).
#include <string>
#include <string_view>

namespace bx {

std::string SPACE(int n);
std::string REPLICATE(std::string_view s, int n);
std::string CHR(int code);
std::string PADR(std::string_view s, int n, char fill = ' ');
std::string PADL(std::string_view s, int n, char fill = ' ');
std::string PADC(std::string_view s, int n, char fill = ' ');
std::string TRIM(std::string_view s);  // trailing blanks
std::string RTRIM(std::string_view s);
std::string LTRIM(std::string_view s);
std::string ALLTRIM(std::string_view s);
std::string UPPER(std::string_view s);
std::string LEFT(std::string_view s, int n);
std::string RIGHT(std::string_view s, int n);
std::string SUBSTR(std::string_view s, int start, int count = -1);
int AT(std::string_view needle, std::string_view hay);   // 0 when absent
int RAT(std::string_view needle, std::string_view hay);  // last occurrence, 0 when absent
std::string STRTRAN(std::string_view s, std::string_view from, std::string_view to);
bool EMPTY(std::string_view s);  // blank or empty
// Whole number as text right-aligned in width (no width: no padding).
std::string STR(long long n, int width = -1);
// Leading numeric value of a text, xBase style ("12abc" -> 12, "x" -> 0).
double VAL(std::string_view s);

}  // namespace bx
