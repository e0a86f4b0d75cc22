#pragma once
// One action of the user that changes a table, made one change of the file.
namespace bx {

// Makes the changes to the table of the current work area one change,
// from its making to commit(): they are held in memory (what the screens
// read shows them) and then written whole, a new file renamed over the old
// one, so that a crash at any moment leaves the table as before or as
// after, for this system and for other readers alike. A change not
// committed (an early return, an error that ends the run) is dropped, and
// so is one that cannot be written (after its error went to the handler).
// Changes may nest; the outermost commit writes. In shared use the changes
// are written one by one as they are made.
class DbChange {
 public:
  DbChange();
  ~DbChange();
  DbChange(const DbChange&) = delete;
  DbChange& operator=(const DbChange&) = delete;
  // False when the change could not be written (the table is then as
  // before, and the error went to the handler).
  bool commit();

 private:
  void* area_ = nullptr;  // the work area, while the change is open
  int number_ = 0;
};

}  // namespace bx
