#pragma once
// Tables in the xBase manner: dBASE III files opened in numbered work
// areas (the current one is where every operation goes), an optional index
// order on one field, a filter, and the record pointer with its begin and
// end flags. Rows marked deleted are hidden while SET(Set::DELETED) is on.
// Failures go to the error handler (raise_error); an operation whose error
// the handler settles gives up and reports false where it has a result.
//
// Pointer rules: DBGOTOP/DBGOBOTTOM go to the first/last visible row (an
// empty view gives the end position with both flags set); skipping past the
// last row gives the phantom row after it (RECNO() = LASTREC()+1, DBEOF()
// true, blank fields); skipping back before the first row stays on it and
// sets DBBOF(); DBGOTO goes to any row by number, hidden or not. (The end
// and begin tests are DBEOF and DBBOF because EOF is a macro of C.)
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace bx {

struct DbField {
  std::string name;  // up to 10 letters, digits and "_"
  char type = 'C';   // C, N, L, D, M (new tables: C, N, L, D)
  int len = 0;
  int dec = 0;
};
using DbStruct = std::vector<DbField>;

using DbBlock = std::function<void()>;
using DbCond = std::function<bool()>;

// Creates an empty table (a name without extension gets ".DBF").
bool DBCREATE(std::string_view file, const DbStruct& fields);
// Opens a table in the current work area (new_area: the lowest free one),
// closing what was open there. Exclusive use (shared false) fails for a
// second opener with the open error, DOS code 32; when the handler settles
// it the result is false and NETERR() tells the sharing violation.
bool DBUSEAREA(bool new_area, std::string_view file, std::string_view alias = {},
               bool shared = false, bool readonly = false);
// Selects a work area (0: the lowest free one).
void DBSELECTAR(int area);
void DBSELECTAR(std::string_view alias);
int SELECT();
bool USED();
DbStruct DBSTRUCT();

// Attaches an index file as the controlling order. One that is missing,
// stale (its table changed since) or damaged is rebuilt on its key: the key
// its header names, or the given one (which wins). Without either a
// missing index is an open error.
void DBSETINDEX(std::string_view index_file, std::string_view key = {});
// Builds an index on a field, writes it (a new file renamed into place) and
// makes it the controlling order.
void DBCREATEIN(std::string_view index_file, std::string_view key);

void DBGOTOP();
void DBGOBOTTOM();
void DBGOTO(long recno);
void DBSKIP(long n = 1);
bool DBBOF();
bool DBEOF();
bool FOUND();
bool DELETED();
long RECNO();
long LASTREC();

// A blank record at the end, which becomes the current one.
void DBAPPEND();
// Field values as stored (padded to the width); the phantom row gives
// blanks. An unknown field name is the "Variable does not exist" error.
std::string FIELDGET(std::string_view name);
std::string FIELDGET(int pos);  // pos from 1
void FIELDPUT(std::string_view name, std::string_view value);
void FIELDPUT(int pos, std::string_view value);
// Position (from 1) of a field, 0 when there is none.
int FIELDPOS(std::string_view name);
// The stored bytes of a field of the current row without a copy, valid
// until the pointer moves or the table changes (for fast scans).
std::string_view FIELDVIEW(int pos);

// The code page of the table's text (437 without a table; see
// runtime/dbf_codepage.h), and whether the table takes changes: not when it
// was opened read-only or its code page cannot be written.
int DBCODEPAGE();
bool DBWRITABLE();
// A field's bytes as the table stores them, in its own code page (FIELDVIEW
// gives them in CP437), and a value stored as it is given, already in the
// table's code page: text of other programs crosses without the screen's
// character set between.
std::string_view FIELDSTORED(int pos);
void FIELDPUTSTORED(int pos, std::string_view value);

void DBDELETE();
void DBRECALL();
// Removes the rows marked deleted: a new file renamed over the old one, so
// that a crash leaves the old or the new file whole. Goes to the top.
void CMD_DBPACK();

void DBSETFILTE(DbCond cond);
void DBCLEARFIL();

// Runs a block over a scope: every visible row from the top; rest: from
// the current row; next: that many rows; recno: that row alone; while: as
// long as it holds. for: only rows for which it holds.
void DBEVAL(const DbBlock& block, const DbCond& for_cond = {}, const DbCond& while_cond = {},
            long next = -1, long recno = 0, bool rest = false);
// Finds the first row in the scope for which for_cond holds (FOUND());
// without one the pointer ends at the end of the scope.
void CMD_DBLOCATE(const DbCond& for_cond, const DbCond& while_cond = {}, long next = -1,
                  long recno = 0, bool rest = false);
// Goes on from the row after the current one with the last condition.
void CMD_DBCONTINUE();

// Writes pending changes to disk (and a changed index file).
void DBCOMMIT();
void DBCLOSEARE();
void DBCLOSEALL();

}  // namespace bx
