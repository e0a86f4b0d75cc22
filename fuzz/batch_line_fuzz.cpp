// Fuzz target: any bytes as a batch file, read line by line as the
// interpreter reads it, each line taken apart as it would be run (percent
// substitution, pipes and redirections, IF, FOR, labels). Nothing runs.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "command/batch_cond.h"
#include "command/batch_line.h"
#include "command/batch_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  const std::vector<std::string> words{"T", "one", "\"two words\""};
  size_t offset = 0;
  while (auto line = bx::dos::read_batch_line(text.substr(offset))) {
    if (line->consumed == 0 || line->consumed > size - offset) std::abort();
    if (line->text.find('\n') != std::string::npos) std::abort();
    offset += line->consumed;
    std::string expanded = bx::dos::expand_percent(line->text, words);
    if (auto label = bx::dos::label_of(expanded); label && label->size() > 8) std::abort();
    bx::dos::parse_pipeline(expanded);
    bx::dos::raw_words(expanded);
    auto cw = bx::dos::command_word(expanded);
    if (cw.word == "IF") bx::dos::parse_if(cw.rest);
    if (cw.word == "FOR")
      if (auto f = bx::dos::parse_for(cw.rest); f && !f->items.empty())
        bx::dos::substitute_for(f->command, f->var, f->items.front());
    if (cw.word == "GOTO") bx::dos::find_label(text, bx::dos::goto_target(cw.rest));
    if (line->end_mark) break;
  }
  return 0;
}
