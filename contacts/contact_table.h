#pragma once
// The contact table "CONTACT.DBF" and its temporary name order.
#include "contacts/cardfile.h"

namespace bx {

const CardTable& contact_table();

}  // namespace bx
