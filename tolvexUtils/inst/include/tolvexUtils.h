/*
 * tolvexUtils: a command-line parser offered to other packages' native code.
 *
 * The routines below are registered with R_RegisterCCallable under the
 * names given in the comments. A package that uses them needs
 *
 *     LinkingTo: tolvexUtils
 *     Imports: tolvexUtils
 *
 * in its DESCRIPTION, and an `import(tolvexUtils)` (or `importFrom`) in its
 * NAMESPACE so that tolvexUtils is loaded, and its routines registered,
 * before the consumer's own R_init_* looks them up:
 *
 *     tolvexUtils_arg_init_fn parse =
 *         (tolvexUtils_arg_init_fn) R_GetCCallable("tolvexUtils", "arg_init");
 *
 * The header declares no functions of its own, only the pointer types, so a
 * consumer is free to name its function slots after the routines.
 *
 * Printing: arg_init (through the usage callback) and usage write through
 * R's printing functions. While help goes to standard output, R may service
 * an interrupt or run an event handler (a timer callback, say) between two
 * writes. An R error or interrupt raised there unwinds out of arg_init and
 * usage as it would out of any R call; the parser is then left finished and
 * consistent: the parse in progress counts as failed (arg_isInit() gives 0)
 * and later usage messages go to the error stream again. Nothing else lets an
 * R error or a C++ exception escape these routines.
 */
#ifndef TOLVEXUTILS_H
#define TOLVEXUTILS_H

#include <stddef.h>

#ifdef __cplusplus
extern "C" {
#endif

/* ---- Statuses returned by arg_init ------------------------------------- */

#define ARG_OK 0        /* the command line matches the specifications */
#define ARG_HELP 1      /* -h/--help given (and not declared): usage shown */
#define ARG_USAGE 2     /* the command line does not match: error + usage */
#define ARG_BAD_SPEC 3  /* a specification text is malformed */
#define ARG_NO_MEMORY 4 /* memory ran out */

/* ---- Registered routines ----------------------------------------------- */

/* "usage": writes `message`, adding a line feed when it lacks one; an empty
 * message writes nothing. Standard output while help is being shown,
 * the error stream otherwise. */
typedef void (*tolvexUtils_usage_fn)(char *message);

/* "strReplace": frees the text in *slot (if any) and stores `text` there;
 * ownership of `text` passes to the slot. */
typedef void (*tolvexUtils_strReplace_fn)(char **slot, char *text);

/* "arg_init": parses argv[0..argc-1] against the required and optional
 * specification texts and returns one of the ARG_* statuses. argc <= 0
 * means no arguments (argv is then not read). `usagef` is called to show
 * the usage message after help or a command-line error. The parser copies
 * what it needs: the caller may release argv and both texts afterwards. */
typedef int (*tolvexUtils_arg_init_fn)(int argc, char **argv, char *required,
                                       char *optional, void (*usagef)(void));

/* "arg_isInit": 1 after an arg_init that returned ARG_OK, else 0. */
typedef int (*tolvexUtils_arg_isInit_fn)(void);

/* "arg_getPos": the value at 1-based `position` of option or operand `name`
 * (any alias), counted across all its occurrences; NULL when there is none.
 * The text stays valid until the next arg_init; `name` is not retained. */
typedef char *(*tolvexUtils_arg_getPos_fn)(char *name, int position);

/* "arg_present": 1 when option or operand `name` occurred, else 0. */
typedef int (*tolvexUtils_arg_present_fn)(char *name);

/* "vop_callocs": a zero-filled block of count * size bytes, as calloc;
 * NULL on overflow or lack of memory. */
typedef void *(*tolvexUtils_vop_callocs_fn)(size_t count, size_t size);

/* Every routine's registered name, once: X(name) for each, in the order a
 * consumer binds them. tolvexUtils_<name>_fn above is each one's type. */
#define TOLVEXUTILS_ROUTINES(X) \
  X(usage)                      \
  X(strReplace)                 \
  X(arg_init)                   \
  X(arg_isInit)                 \
  X(arg_getPos)                 \
  X(arg_present)                \
  X(vop_callocs)

#ifdef __cplusplus
}
#endif

#endif /* TOLVEXUTILS_H */
