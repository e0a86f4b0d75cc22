#include "engine/handles.h"

#include <unistd.h>

#include <cerrno>

#include "platform/hostfile.h"

namespace bx::engine {

FileTable::~FileTable() {
  for (auto& f : files_)
    if (f && f->fd >= 0) close(f->fd);
}

int FileTable::add(OpenFile f) {
  f.refs = 1;
  for (size_t i = 0; i < files_.size(); ++i) {
    if (!files_[i]) {
      files_[i] = std::move(f);
      return static_cast<int>(i);
    }
  }
  if (files_.size() >= kMaxFiles) {
    if (f.fd >= 0) close(f.fd);
    return -1;
  }
  files_.push_back(std::move(f));
  return static_cast<int>(files_.size() - 1);
}

OpenFile* FileTable::get(int index) {
  if (index < 0 || static_cast<size_t>(index) >= files_.size() ||
      !files_[static_cast<size_t>(index)])
    return nullptr;
  return &*files_[static_cast<size_t>(index)];
}

void FileTable::retain(int index) {
  if (OpenFile* f = get(index)) ++f->refs;
}

int FileTable::release(int index) {
  OpenFile* f = get(index);
  if (!f) return DOS_INVALID_HANDLE;
  if (--f->refs > 0) return 0;
  int err = 0;
  if (f->fd >= 0 && close(f->fd) != 0 && errno != EINTR) err = dos_error(errno);
  files_[static_cast<size_t>(index)].reset();
  return err;
}

}  // namespace bx::engine
