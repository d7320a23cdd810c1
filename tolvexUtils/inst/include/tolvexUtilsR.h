/*
 * tolvexUtils: questions about the latest parse, in R objects.
 *
 * For packages that answer an R caller about the latest parse from their own
 * native code, without a round trip through R functions. The routines are
 * registered with R_RegisterCCallable under the names given below, and the
 * same DESCRIPTION and NAMESPACE entries as for tolvexUtils.h apply:
 *
 *     tolvexUtils_parsed_get_fn get =
 *         (tolvexUtils_parsed_get_fn) R_GetCCallable("tolvexUtils", "parsed_get");
 *
 * `name` is a character vector whose first element is looked up as a
 * declared name (any alias, either form of a --[no-]word pair), its bytes
 * as they are. Each routine that takes a name answers NULL while no parse
 * is in effect or when the name is not declared, and raises no R error for
 * any argument. Every routine allocates its answer unprotected, as a .Call
 * routine does.
 */
#ifndef TOLVEXUTILS_R_H
#define TOLVEXUTILS_R_H

#include <Rinternals.h>

#ifdef __cplusplus
extern "C" {
#endif

/* "parsed_get": the value as a string, NA when there is none. A repeated
 * option of fixed arity gives the first value of its last occurrence (last
 * wins), an option whose value is optional the last value given, anything
 * else its first value. */
typedef SEXP (*tolvexUtils_parsed_get_fn)(SEXP name);

/* "parsed_values": every value in command-line order. */
typedef SEXP (*tolvexUtils_parsed_values_fn)(SEXP name);

/* "parsed_count": how often an option occurred, or how many values an
 * operand took, as an integer. */
typedef SEXP (*tolvexUtils_parsed_count_fn)(SEXP name);

/* "parsed_at": the value at `position` (coerced to an integer) across all
 * occurrences, NA when there is none. */
typedef SEXP (*tolvexUtils_parsed_at_fn)(SEXP name, SEXP position);

/* "parsed_flag": TRUE or FALSE: whether the entry occurred; for a pair,
 * whether its last form is the one named. `absent` (a logical) answers for
 * an entry not given, a pair's --no- name getting its opposite. */
typedef SEXP (*tolvexUtils_parsed_flag_fn)(SEXP name, SEXP absent);

/* "check_parsed": checks the values of the latest parse. For each of
 * `names` (a character vector), that every value converts to its type in
 * `types` ("integer", "double", "logical" or "character") and is among its
 * entry of `choices` (a list of character vectors or NULLs); then that at
 * most one name of each character vector in the list `groups` was given.
 * NULL when all is well, else the first problem as an integer vector
 * c(kind, where, what, other), 1-based: kind 1, a value that does not
 * convert (name, value); 2, a value not among the choices (name, value);
 * 3, two names of a group given (group, first, second). Raises an R error
 * while no parse is in effect or when the arguments are not of that shape. */
typedef SEXP (*tolvexUtils_check_parsed_fn)(SEXP names, SEXP types, SEXP choices,
                                            SEXP groups);

/* Every routine's registered name, once. */
#define TOLVEXUTILS_R_ROUTINES(X) \
  X(parsed_get)                   \
  X(parsed_values)                \
  X(parsed_count)                 \
  X(parsed_at)                    \
  X(parsed_flag)                  \
  X(check_parsed)

#ifdef __cplusplus
}
#endif

#endif /* TOLVEXUTILS_R_H */
