#include "runtime/tables.h"

#include <cctype>
#include <map>
#include <memory>
#include <utility>

#include "dos/files.h"
#include "platform/hostfile.h"
#include "runtime/error.h"
#include "runtime/rt_part.h"
#include "runtime/strings.h"
#include "runtime/table_change.h"
#include "runtime/workarea.h"

namespace bx {
namespace {

struct Areas {
  std::map<int, std::unique_ptr<dbf::WorkArea>> open;
  int current = 1;
  // Every field read asks for the current area: the last answer is kept
  // until the area changes or an area is opened or closed.
  unsigned version = 0;
  unsigned cached_version = ~0u;
  int cached_for = 0;
  dbf::WorkArea* cached = nullptr;
};

Areas& areas() {
  return rt_part<Areas>();
}

dbf::WorkArea* current_area() {
  auto& a = areas();
  if (a.cached_version != a.version || a.cached_for != a.current) {
    auto it = a.open.find(a.current);
    a.cached = it == a.open.end() ? nullptr : it->second.get();
    a.cached_for = a.current;
    a.cached_version = a.version;
  }
  return a.cached;
}

// A run-time error of the work-area services, which may be settled.
void raise_area_error(int gencode, const char* subsystem, int subcode, const char* text,
                      std::string_view operation) {
  ErrorRecord r;
  r.gencode = gencode;
  r.subsystem = subsystem;
  r.subcode = subcode;
  r.description = text;
  r.operation = std::string(operation);
  r.can_default = true;
  raise_error(r);
}

// The current area, or the "work area not in use" error.
dbf::WorkArea* need(const char* operation) {
  if (auto* w = current_area()) return w;
  raise_area_error(EG_NOTABLE, "DBCMD", 2001, "Workarea not in use", operation);
  return nullptr;
}

// The name with a default extension when it has none.
std::string with_ext(std::string_view name, std::string_view ext) {
  size_t slash = name.find_last_of("\\/:");
  size_t dot = name.rfind('.');
  if (dot != std::string_view::npos && (slash == std::string_view::npos || dot > slash))
    return std::string(name);
  return std::string(name) + std::string(ext);
}

std::string base_name(std::string_view name) {
  size_t slash = name.find_last_of("\\/:");
  std::string_view b = slash == std::string_view::npos ? name : name.substr(slash + 1);
  return std::string(b.substr(0, b.find('.')));
}

// The host path of a DOS name, or the error of a drive with no disk.
bool host_of(const std::string& name, std::string& host, int gencode, const char* operation) {
  int e = dos::host_path(name, host);
  if (e == 0) return true;
  dbf::raise_failure(dbf::Failure{gencode, e, gencode == EG_CREATE ? "Create error" : "Open error"},
                     name, operation);
  return false;
}

int lowest_free() {
  int n = 1;
  while (areas().open.count(n)) ++n;
  return n;
}

int field_or_error(dbf::WorkArea* w, std::string_view name) {
  int i = w->table.field_index(name);
  if (i < 0) undefined_variable(std::string(name));
  return i;
}

bool valid_pos(dbf::WorkArea* w, int pos) {
  if (pos >= 1 && pos <= static_cast<int>(w->table.header().fields.size())) return true;
  raise_area_error(EG_ARG, "BASE", 1009, "Argument error", "FIELDGET");
  return false;
}

}  // namespace

bool DBCREATE(std::string_view file, const DbStruct& fields) {
  std::string name = with_ext(file, ".DBF");
  std::string host;
  if (!host_of(name, host, EG_CREATE, "DBCREATE")) return false;
  std::vector<dbf::Field> f;
  for (const auto& d : fields) f.push_back(dbf::Field{d.name, d.type, d.len, d.dec, 0});
  return !dbf::raise_failure(dbf::create_table(host, std::move(f)), name, "DBCREATE");
}

bool DBUSEAREA(bool new_area, std::string_view file, std::string_view alias, bool shared,
               bool readonly) {
  NETERR(false);
  if (new_area) areas().current = lowest_free();
  DBCLOSEARE();
  std::string name = with_ext(file, ".DBF");
  std::string host;
  if (!host_of(name, host, EG_OPEN, "USE")) return false;
  auto w = std::make_unique<dbf::WorkArea>();
  w->name = name;
  if (dbf::raise_failure(w->table.open(host, shared, readonly), name, "USE")) return false;
  w->alias = UPPER(alias.empty() ? base_name(name) : alias);
  w->go_top();
  areas().open[areas().current] = std::move(w);
  ++areas().version;
  return true;
}

void DBSELECTAR(int area) {
  areas().current = area <= 0 ? lowest_free() : area;
}

void DBSELECTAR(std::string_view alias) {
  std::string a = UPPER(alias);
  for (auto& [n, w] : areas().open) {
    if (w->alias == a) {
      areas().current = n;
      return;
    }
  }
  raise_area_error(EG_NOTABLE, "BASE", 1002, "Alias does not exist", a);
}

int SELECT() {
  return areas().current;
}
bool USED() {
  return current_area() != nullptr;
}

DbStruct DBSTRUCT() {
  DbStruct out;
  if (auto* w = current_area())
    for (const auto& f : w->table.header().fields)
      out.push_back(DbField{f.name, f.type, f.len, f.dec});
  return out;
}

void DBSETINDEX(std::string_view index_file, std::string_view key) {
  auto* w = need("DBSETINDEX");
  if (!w) return;
  std::string name = with_ext(index_file, ".NTX");
  std::string host;
  if (!host_of(name, host, EG_OPEN, "SET INDEX")) return;
  w->set_index(host, name, key);
}

void DBCREATEIN(std::string_view index_file, std::string_view key) {
  auto* w = need("DBCREATEINDEX");
  if (!w) return;
  std::string name = with_ext(index_file, ".NTX");
  std::string host;
  if (!host_of(name, host, EG_CREATE, "INDEX ON")) return;
  w->create_index(host, name, key);
}

void DBGOTOP() {
  if (auto* w = need("DBGOTOP")) w->go_top();
}

void DBGOBOTTOM() {
  if (auto* w = need("DBGOBOTTOM")) w->go_bottom();
}

void DBGOTO(long recno) {
  if (auto* w = need("DBGOTO")) w->go_to(recno);
}

void DBSKIP(long n) {
  if (auto* w = need("DBSKIP")) w->skip(n);
}

bool DBBOF() {
  auto* w = current_area();
  return !w || w->bof();
}

bool DBEOF() {
  auto* w = current_area();
  return !w || w->eof();
}

bool FOUND() {
  auto* w = current_area();
  return w && w->found();
}

bool DELETED() {
  auto* w = current_area();
  return w && !w->at_phantom() && w->table.deleted(w->recno());
}

long RECNO() {
  auto* w = current_area();
  return w ? static_cast<long>(w->recno()) : 0;
}

long LASTREC() {
  auto* w = current_area();
  return w ? static_cast<long>(w->table.count()) : 0;
}

void DBAPPEND() {
  NETERR(false);
  if (auto* w = need("DBAPPEND")) w->append();
}

std::string FIELDGET(std::string_view name) {
  auto* w = need("FIELDGET");
  if (!w) return {};
  int i = field_or_error(w, name);
  return i < 0 ? std::string() : std::string(w->field(i));
}

std::string FIELDGET(int pos) {
  return std::string(FIELDVIEW(pos));
}

std::string_view FIELDVIEW(int pos) {
  auto* w = need("FIELDGET");
  if (!w || !valid_pos(w, pos)) return {};
  return w->field(pos - 1);
}

void FIELDPUT(std::string_view name, std::string_view value) {
  auto* w = need("FIELDPUT");
  if (!w) return;
  int i = field_or_error(w, name);
  if (i >= 0) w->put(i, value);
}

void FIELDPUT(int pos, std::string_view value) {
  auto* w = need("FIELDPUT");
  if (w && valid_pos(w, pos)) w->put(pos - 1, value);
}

int FIELDPOS(std::string_view name) {
  auto* w = current_area();
  return w ? w->table.field_index(name) + 1 : 0;
}

int DBCODEPAGE() {
  auto* w = current_area();
  return w ? w->table.code_page() : 437;
}

bool DBWRITABLE() {
  auto* w = current_area();
  return w && !w->table.readonly() && w->table.writable_code_page();
}

std::string_view FIELDSTORED(int pos) {
  auto* w = need("FIELDGET");
  if (!w || !valid_pos(w, pos)) return {};
  return w->stored(pos - 1);
}

void FIELDPUTSTORED(int pos, std::string_view value) {
  auto* w = need("FIELDPUT");
  if (w && valid_pos(w, pos)) w->put(pos - 1, value, true);
}

void DBDELETE() {
  if (auto* w = need("DBDELETE")) w->set_deleted(true);
}

void DBRECALL() {
  if (auto* w = need("DBRECALL")) w->set_deleted(false);
}

void CMD_DBPACK() {
  if (auto* w = need("__DBPACK")) w->pack();
}

void DBSETFILTE(DbCond cond) {
  if (auto* w = need("DBSETFILTER")) w->filter = std::move(cond);
}

void DBCLEARFIL() {
  if (auto* w = current_area()) w->filter = nullptr;
}

void DBEVAL(const DbBlock& block, const DbCond& for_cond, const DbCond& while_cond, long next,
            long recno, bool rest) {
  if (auto* w = need("DBEVAL")) w->eval(block, for_cond, while_cond, next, recno, rest);
}

void CMD_DBLOCATE(const DbCond& for_cond, const DbCond& while_cond, long next, long recno,
                  bool rest) {
  if (auto* w = need("__DBLOCATE")) w->locate(for_cond, while_cond, next, recno, rest);
}

void CMD_DBCONTINUE() {
  if (auto* w = need("__DBCONTINUE")) w->resume();
}

void DBCOMMIT() {
  if (auto* w = current_area()) w->commit();
}

namespace {

// The work area of a change, when it is still open in the same place.
dbf::WorkArea* area_of(void* area, int number) {
  auto it = areas().open.find(number);
  return it != areas().open.end() && it->second.get() == area ? it->second.get() : nullptr;
}

}  // namespace

DbChange::DbChange() : area_(current_area()), number_(areas().current) {
  if (auto* w = static_cast<dbf::WorkArea*>(area_)) w->begin_change();
}

DbChange::~DbChange() {
  if (auto* w = area_of(std::exchange(area_, nullptr), number_)) w->drop_change();
}

bool DbChange::commit() {
  auto* w = area_of(std::exchange(area_, nullptr), number_);
  return !w || w->end_change();
}

void DBCLOSEARE() {
  auto& a = areas();
  auto it = a.open.find(a.current);
  if (it == a.open.end()) return;
  std::unique_ptr<dbf::WorkArea> w = std::move(it->second);
  a.open.erase(it);
  ++a.version;
  w->flush_index();
  w->table.close();
}

void DBCLOSEALL() {
  auto& a = areas();
  while (!a.open.empty()) {
    a.current = a.open.begin()->first;
    DBCLOSEARE();
  }
  a.current = 1;
}

}  // namespace bx
