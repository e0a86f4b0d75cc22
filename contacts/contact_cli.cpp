#include "contacts/contact_cli.h"

#include <ostream>

#include "contacts/contact_io.h"
#include "contacts/contact_table.h"
#include "contacts/counted.h"
#include "dos/drives.h"
#include "platform/error_words.h"
#include "platform/hostfile.h"
#include "runtime/error.h"
#include "runtime/files.h"
#include "runtime/local_file.h"
#include "runtime/tables.h"

namespace bx {

namespace {

struct Request {
  bool import = false;
  std::string file;
  std::string format;
};

// The options, or the misuse in why.
std::optional<Request> read_options(const std::vector<std::string>& args, std::string& why) {
  Request r;
  int actions = 0;
  for (size_t i = 0; i < args.size(); ++i) {
    std::string a = args[i];
    std::string value;
    bool has_value = false;
    if (size_t eq = a.find('='); a.rfind("--", 0) == 0 && eq != std::string::npos) {
      value = a.substr(eq + 1);
      a = a.substr(0, eq);
      has_value = true;
    }
    if (a != "--import-contacts" && a != "--export-contacts" && a != "--format") {
      why = "unexpected argument " + args[i];
      return std::nullopt;
    }
    if (!has_value) {
      if (i + 1 == args.size()) {
        why = a + " needs a value";
        return std::nullopt;
      }
      value = args[++i];
    }
    if (a == "--format") {
      r.format = value;
    } else {
      ++actions;
      r.import = a == "--import-contacts";
      r.file = value;
    }
  }
  if (actions != 1) {
    why = "give one of --import-contacts and --export-contacts";
    return std::nullopt;
  }
  return r;
}

// Opens the contact table for this process alone; false with why.
bool open_table(bool create, const ErrorRecord* const& last, std::string& why) {
  const CardTable& t = contact_table();
  DBSELECTAR(1);
  if (!FILE(t.file)) {
    if (!create) {
      why = "there is no " + t.file + " in this folder";
      return false;
    }
    if (!DBCREATE(t.file, t.fields)) {
      why = last ? error_text(*last) : "cannot create " + t.file;
      return false;
    }
  }
  if (DBUSEAREA(false, t.file)) return true;
  why = NETERR() ? t.file + " is in use by another program"
                 : (last ? error_text(*last) : "cannot open " + t.file);
  return false;
}

}  // namespace

std::optional<int> contacts_command(const std::vector<std::string>& args, std::ostream& out,
                                    std::ostream& err) {
  bool ours = false;
  for (const auto& a : args)
    if (a.rfind("--import-contacts", 0) == 0 || a.rfind("--export-contacts", 0) == 0) ours = true;
  if (!ours) return std::nullopt;

  std::string why;
  std::optional<Request> r = read_options(args, why);
  std::optional<ContactFormat> format;
  if (r) {
    format = contact_format(r->file, r->format);
    if (!format)
      why = r->format.empty()
                ? "cannot tell the format of " + r->file + " (give --format vcard or --format csv)"
                : "unknown format " + r->format + " (vcard or csv)";
  }
  if (!r || !format) {
    err << "braxolin: " << why << "\n";
    return 2;
  }
  if (!dos::init_drives_from_env(&why)) {
    err << "braxolin: " << why << "\n";
    return 1;
  }

  std::optional<ErrorRecord> last_error;
  const ErrorRecord* last = nullptr;
  // Each step's result is looked at: an error gives the step up, and the
  // run ends reporting it.
  ErrorHandler former = ERRORBLOCK([&](const ErrorRecord& e) {
    // Settled as the menu's error handler settles a table held elsewhere.
    NETERR(e.gencode == EG_OPEN && e.oscode == 32);
    last_error = e;
    last = &*last_error;
    return ErrorAnswer{0};
  });
  int status = 1;
  std::string text;
  if (r->import && read_named_file(r->file, text) != 0) {
    err << "braxolin: cannot read " << r->file << "\n";
  } else {
    const std::string& table = contact_table().file;
    bool existed = FILE(table);
    if (!open_table(r->import, last, why)) {
      err << "braxolin: " << why << "\n";
    } else if (r->import) {
      ImportReport report = import_contacts(text, *format);
      if (!report.error.empty()) {
        err << "braxolin: " << r->file << " is not a "
            << (*format == ContactFormat::kVcard ? "vCard" : "CSV")
            << " file of contacts: " << report.error << "; nothing was added\n";
      } else if (!report.failure.empty()) {
        err << "braxolin: the contacts could not be added to " << table << ": " << report.failure
            << "; nothing was added\n";
      } else {
        out << counted(report.added, "contact") << " added to " << table << ", "
            << report.skipped.size() << " left out\n";
        for (const auto& s : report.skipped) out << "left out: " << s << "\n";
        for (const auto& n : report.notes) out << "note: " << n << "\n";
        status = 0;
      }
      DBCLOSEARE();
      if (status != 0 && !existed) FERASE(table);
    } else {
      int count = 0;
      text = export_contacts(*format, &count);
      DBCLOSEARE();
      if (int e = write_named_file(r->file, text)) {
        err << "braxolin: cannot write " << r->file << ": " << error_text(e) << "\n";
      } else {
        out << counted(count, "contact") << " written to " << r->file << "\n";
        status = 0;
      }
    }
  }
  ERRORBLOCK(former);
  return status;
}

}  // namespace bx
