// INT 10h: the video BIOS's text services. Anything that places text
// itself on the screen (the cursor, writing characters with colours,
// scrolling, a mode) switches the view to the full screen; the teletype is
// console text. Graphics modes are refused.
#include <string>

#include "engine/bios_data.h"
#include "engine/session.h"

namespace bx::engine {

void Session::int10() {
  uint8_t ah = cpu_.ah();
  int page = cpu_.bh() % kTextPages;
  switch (ah) {
    case 0x00: {  // set mode
      int mode = cpu_.al() & 0x7F;
      bool clear = (cpu_.al() & 0x80) == 0;
      if (mode == 2 || mode == 3 || mode == 7) {
        screen_addressed();
        video_.set_mode(mode, clear);
      } else if (mode == 0 || mode == 1) {
        refuse("it needs a screen of 40 columns", true);
      } else {
        refuse("it needs a graphics screen", true);
      }
      return;
    }
    case 0x01:
      video_.set_cursor_shape(cpu_.cx());
      return;
    case 0x02:
      screen_addressed();
      video_.set_cursor(page, cpu_.dh(), cpu_.dl());
      return;
    case 0x03:
      cpu_.set_dx(static_cast<uint16_t>(video_.cursor_row(page) << 8 | video_.cursor_col(page)));
      cpu_.set_cx(video_.cursor_shape());
      return;
    case 0x04:  // light pen: not triggered
      cpu_.set_ah(0);
      return;
    case 0x05:
      screen_addressed();
      video_.set_active_page(cpu_.al());
      return;
    case 0x06:
    case 0x07: {
      screen_addressed();
      int lines = ah == 0x06 ? cpu_.al() : -cpu_.al();
      video_.scroll(video_.active_page(), lines, cpu_.bh(), cpu_.ch(), cpu_.cl(), cpu_.dh(),
                    cpu_.dl());
      return;
    }
    case 0x08: {
      Cell c = video_.cell(page, video_.cursor_row(page), video_.cursor_col(page));
      cpu_.set_ax(static_cast<uint16_t>(c.attr << 8 | c.ch));
      return;
    }
    case 0x09:
    case 0x0A:
      screen_addressed();
      video_.write_chars(page, cpu_.al(), ah == 0x09 ? cpu_.bl() : -1, cpu_.cx());
      return;
    case 0x0B:  // palette of the CGA's graphics modes, the border in text
    case 0x0C:  // pixels: nothing in text modes
      return;
    case 0x0D:
      cpu_.set_al(0);
      return;
    case 0x0E: {
      char ch = static_cast<char>(cpu_.al());
      if (!addressed_) {
        view_.text(std::string_view(&ch, 1));
        line_text_ = true;
      }
      video_.teletype(cpu_.al(), video_.active_page());
      return;
    }
    case 0x0F:
      cpu_.set_ax(static_cast<uint16_t>(kCols << 8 | video_.mode()));
      cpu_.set_bh(static_cast<uint8_t>(video_.active_page()));
      return;
    case 0x10:
      if (cpu_.al() == 0x03) video_.set_blink(cpu_.bl() != 0);
      return;
    case 0x11:
      // Fonts: the screen keeps 25 rows of 16 lines, and says so.
      if (cpu_.al() == 0x30) {
        cpu_.set_cx(16);
        cpu_.set_dl(kRows - 1);
      }
      return;
    case 0x12:
      if (cpu_.bl() == 0x10) {  // EGA information: colour, 256 KiB
        cpu_.set_bx(0x0003);
        cpu_.set_cx(0x0009);
      } else {
        cpu_.set_al(0x12);
      }
      return;
    case 0x13: {  // write a string
      screen_addressed();
      bool attrs = cpu_.al() & 2;
      bool move = cpu_.al() & 1;
      int row = video_.cursor_row(page), col = video_.cursor_col(page);
      video_.set_cursor(page, cpu_.dh(), cpu_.dl());
      uint32_t at = lin(cpu_.es(), cpu_.bp());
      for (uint16_t i = 0; i < cpu_.cx(); ++i) {
        uint8_t ch = mem_.read8(at++);
        int attr = cpu_.bl();
        if (attrs) attr = mem_.read8(at++);
        if (ch == 7 || ch == 8 || ch == 10 || ch == 13)
          video_.teletype(ch, page);
        else
          video_.teletype(ch, page, attr);
      }
      if (!move) video_.set_cursor(page, row, col);
      return;
    }
    case 0x1A:
      if (cpu_.al() == 0x00) {  // display combination: VGA with a colour screen
        cpu_.set_al(0x1A);
        cpu_.set_bx(0x0008);
      }
      return;
    case 0x4F:
      // VESA: asked whether it is there, it is not; asked for a mode, the
      // program wants graphics.
      if (cpu_.al() == 0x02) {
        refuse("it needs a graphics screen (VESA)", true);
        return;
      }
      cpu_.set_ax(0x0100);
      return;
    default:
      return;
  }
}

}  // namespace bx::engine
