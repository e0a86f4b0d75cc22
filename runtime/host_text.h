#pragma once
// Text files of the host in the editor, by the one rule of the host
// boundary: a file of valid UTF-8 (plain ASCII included) is UTF-8 and is
// edited as UTF-8; any other file is CP437, byte for byte. Nothing is
// converted on the way in or out, so a load and a save give back every
// byte the user did not edit, and a large file is in memory once. A new
// file is UTF-8 with LF line ends and ends in a line end; an existing one
// keeps its line ends and whether it ends in one.
#include <functional>
#include <string>
#include <string_view>

#include "runtime/memotext.h"

namespace bx {

// Whether bytes are valid UTF-8 (plain ASCII is). With cut_end, a
// character cut off by the end of bytes (the first piece of a longer file)
// does not count against them.
bool is_utf8_text(std::string_view bytes, bool cut_end = false);

struct TextFile {
  MemoText text;
  bool final_eol = true;  // the file ends in a line end
};

// The text of a file's bytes, taken over (a new file has none yet).
TextFile text_file(std::string&& bytes, bool new_file);

// Hands the bytes to save to put, in order: the lines with their own line
// ends, and the last one ended when the file ends in a line end.
void write_text_file(const TextFile& file, const std::function<void(std::string_view)>& put);

}  // namespace bx
