// The one parser behind the registered C routines, so that the package's
// own R functions can ask it what the C interface has no routine for.
#ifndef TOLVEXUTILS_SHARED_PARSER_H
#define TOLVEXUTILS_SHARED_PARSER_H

#include "core/parser.h"

tolvex::Parser &sharedParser() noexcept;

// Asks the next parse to print nothing when it finds a mistake in the
// command line (the caller prints it), or takes the request back. Returns
// the previous setting.
bool setQuietMistakes(bool quiet) noexcept;

#endif
