// The width of the terminal that standard output writes to, for pages
// wrapped to fit it.
#include "rcalls.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <sys/ioctl.h>
#include <unistd.h>
#endif

// NA when standard output is no terminal or the terminal does not say:
// the caller then falls back to COLUMNS.
SEXP terminal_width(void) {
  int width = NA_INTEGER;
#ifdef _WIN32
  CONSOLE_SCREEN_BUFFER_INFO info;
  HANDLE out = GetStdHandle(STD_OUTPUT_HANDLE);
  if (out != INVALID_HANDLE_VALUE && out != NULL && GetConsoleScreenBufferInfo(out, &info)) {
    int columns = info.srWindow.Right - info.srWindow.Left + 1;
    if (columns > 0) width = columns;
  }
#else
  struct winsize size;
  if (isatty(STDOUT_FILENO) && ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_col > 0)
    width = size.ws_col;
#endif
  return Rf_ScalarInteger(width);
}
