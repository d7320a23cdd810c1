// The one parser behind the registered C routines, so that the package's
// own R functions can ask it what the C interface has no routine for.
#ifndef TOLVEXUTILS_SHARED_PARSER_H
#define TOLVEXUTILS_SHARED_PARSER_H

#include "core/parser.h"

tolvex::Parser &sharedParser() noexcept;

// While set, a parse that finds a mistake in the command line prints
// nothing; the caller prints it. Returns the previous setting.
bool setQuietMistakes(bool quiet) noexcept;

#endif
