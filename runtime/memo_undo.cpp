#include "runtime/memo_undo.h"

namespace bx {
namespace {

// Enough for any sensible session of edits; beyond it the oldest steps go.
constexpr size_t kMaxSteps = 1000;
constexpr size_t kMaxBytes = size_t{16} << 20;

}  // namespace

void MemoUndo::begin(Cursor at, bool typing) {
  if (typing && open_ && !steps_.empty()) {
    const Step& last = steps_.back();
    if (last.typing && last.after.line == at.line && last.after.col == at.col) return;
  }
  steps_.push_back(Step{at, at, typing, {}, 0});
  open_ = true;
  trim();
}

void MemoUndo::end(Cursor at) {
  if (steps_.empty()) return;
  Step& last = steps_.back();
  last.after = at;
  // An action that changed nothing leaves no step.
  if (last.ops.empty()) {
    steps_.pop_back();
    open_ = false;
  }
}

void MemoUndo::changing(const MemoText& t, size_t i) {
  if (steps_.empty()) return;
  Step& s = steps_.back();
  // The first state of a line within a step is the one to give back.
  if (!s.ops.empty() && s.ops.back().kind == Kind::kSet && s.ops.back().line == i) return;
  std::string text(t.line(i));
  s.bytes += text.size();
  bytes_ += text.size();
  s.ops.push_back(Op{Kind::kSet, i, std::move(text), t.eol(i)});
}

void MemoUndo::erasing(const MemoText& t, size_t i) {
  if (steps_.empty()) return;
  Step& s = steps_.back();
  std::string text(t.line(i));
  s.bytes += text.size();
  bytes_ += text.size();
  s.ops.push_back(Op{Kind::kErase, i, std::move(text), t.eol(i)});
}

void MemoUndo::inserted(size_t i) {
  if (steps_.empty()) return;
  steps_.back().ops.push_back(Op{Kind::kInsert, i, {}, Eol::kNone});
}

std::optional<MemoUndo::Cursor> MemoUndo::undo(MemoText& t) {
  open_ = false;
  if (steps_.empty()) return std::nullopt;
  Step s = std::move(steps_.back());
  steps_.pop_back();
  bytes_ -= s.bytes;
  for (auto op = s.ops.rbegin(); op != s.ops.rend(); ++op) {
    switch (op->kind) {
      case Kind::kSet:
        t.edit(op->line) = std::move(op->text);
        t.set_eol(op->line, op->eol);
        break;
      case Kind::kInsert:
        t.erase(op->line);
        break;
      case Kind::kErase:
        t.insert(op->line, std::move(op->text), op->eol);
        break;
    }
  }
  return s.before;
}

void MemoUndo::trim() {
  while (steps_.size() > 1 && (steps_.size() > kMaxSteps || bytes_ > kMaxBytes)) {
    bytes_ -= steps_.front().bytes;
    steps_.pop_front();
    dropped_ = true;
  }
}

}  // namespace bx
