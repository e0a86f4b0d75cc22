#pragma once
// Content expressions of label definitions: field names of the current
// table and text literals ("...", '...' or [...]) joined with "+", as in
// ST+" "+ZIPCODE.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace bx {

class LabelExpr {
 public:
  // Reads an expression; nothing when it is not one of this form. An
  // all-blank text gives the empty expression. Names are looked up in the
  // current work area now.
  static std::optional<LabelExpr> compile(std::string_view text);

  bool empty() const { return terms_.empty(); }
  // The value for the current record: fields as stored (padded to their
  // width). A name that is no field is the run-time error "Variable does not
  // exist".
  std::string eval() const;
  // The same without a copy where it can: an expression of one field gives
  // the stored field (valid until the record moves), any other is built in
  // room, which is used again from one label to the next.
  std::string_view eval(std::string& room) const;

 private:
  struct Term {
    std::string text;  // the literal, or the name
    int field = -1;    // -1 literal, 0 no such field, else its position
  };
  std::vector<Term> terms_;
};

}  // namespace bx
