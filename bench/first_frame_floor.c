/* The floor of the first-frame benchmarks: what a developer would write
 * instead to put one full-screen text screen up in a terminal, a minimal
 * C program on ncurses, linked the usual way (cc floor.c -lncursesw). It
 * fills the 80 x 25 screen in one colour pair, shows it with one refresh
 * and waits for a key. The benchmark waits for FLOOR-END, its last text. */
#include <curses.h>

int main(void) {
  initscr();
  raw();
  noecho();
  start_color();
  init_pair(1, COLOR_YELLOW, COLOR_BLUE);
  attron(COLOR_PAIR(1));
  for (int r = 0; r < 25; ++r)
    for (int c = 0; c < 80; ++c) mvaddch(r, c, (chtype)('A' + (r + c) % 26));
  mvaddstr(24, 60, "FLOOR-END");
  refresh();
  getch();
  endwin();
  return 0;
}
