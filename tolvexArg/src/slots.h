// Function slots bound to the parser routines of tolvexUtils at load time.
// Each slot bears the name of the routine it holds. They stay in the
// library's dynamic symbol table, yet the library's own references bind to
// these definitions whatever else defines the same names (see Makevars).
#ifndef TOLVEXARG_SLOTS_H
#define TOLVEXARG_SLOTS_H

#include <R_ext/Visibility.h>
#include <tolvexUtils.h>

#define TOLVEXARG_DECLARE_SLOT(name) extern attribute_visible tolvexUtils_##name##_fn name;

extern "C" {
TOLVEXUTILS_ROUTINES(TOLVEXARG_DECLARE_SLOT)
}

#endif
