// A tool's commands for R: the tree of its levels, the arming of a parse
// that walks it, and the reading back of that parse.
#ifndef TOLVEXUTILS_COMMAND_CALL_H
#define TOLVEXUTILS_COMMAND_CALL_H

#include <Rinternals.h>

extern "C" {
SEXP command_tree(SEXP node);
SEXP arm_commands(SEXP tree, SEXP quiet, SEXP version);
SEXP command_result(SEXP tree);
}

#endif
