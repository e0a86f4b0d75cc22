#pragma once
namespace bx {
// The contact manager's I/O command: imports contacts from a vCard or CSV
// file into the open contact table, or exports them to one, and tells the
// user what came of it.
void transfer_contacts();
}  // namespace bx
