#pragma once
// The contact options of the braxolin command line, run without the menu
// screen on CONTACT.DBF of the current folder:
//   --import-contacts FILE   adds the contacts of a vCard or CSV file
//   --export-contacts FILE   writes every contact to a vCard or CSV file
//   --format vcard|csv       the file's format when its extension does not
//                            tell (.vcf, .vcard, .csv)
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

namespace bx {

// The exit status when the arguments are these options (0 done, 1 failed,
// 2 misused); nothing when they are not, the arguments then belong to the
// menu system. The report goes to out, errors to err.
std::optional<int> contacts_command(const std::vector<std::string>& args, std::ostream& out,
                                    std::ostream& err);

}  // namespace bx
