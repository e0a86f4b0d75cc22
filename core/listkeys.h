#pragma once
// Key routines for the list picker (MCHOICE, MCHOICE2) and for the text
// viewer of the help window (DUMMY).
namespace bx {

// List picker key routine: Enter chooses, Esc leaves, a click on a list row
// (key codes 201-212 for window rows 0-11) moves the highlight there or,
// on the highlighted row, chooses it; any other key seeks the next item
// that begins with it.
int MCHOICE(int mode, int item, int row);
// As MCHOICE; also Tab leaves, and the Alt keys of the file handler's
// commands choose the line with the command's hot letter typed ahead.
int MCHOICE2(int mode, int item, int row);
// Text viewer key routine of the help window: at the start it moves the
// viewer's cursor to the window's last line; while idle it moves the scroll
// bar in SCR_BAR to the current line out of TOTAL_LINE.
int DUMMY(int mode, int line, int col);

}  // namespace bx
