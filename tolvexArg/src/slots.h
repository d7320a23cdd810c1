// Function slots bound to the parser routines of tolvexUtils at load time.
// Each slot bears the name of the routine it holds. They stay in the
// library's dynamic symbol table, yet the library's own references bind to
// these definitions whatever else defines the same names (see Makevars).
#ifndef TOLVEXARG_SLOTS_H
#define TOLVEXARG_SLOTS_H

#include <R_ext/Visibility.h>
#include <tolvexUtils.h>

#define TOLVEXARG_DECLARE_SLOT(name) extern attribute_visible tolvexUtils_##name##_fn name;
#define TOLVEXARG_DEFINE_SLOT(name) tolvexUtils_##name##_fn name = NULL;
// Binds a slot to the routine tolvexUtils registered under the slot's own
// name, so the two names cannot drift apart. R_GetCCallable raises an R
// error for a routine that is not registered.
#define TOLVEXARG_BIND_SLOT(slot) slot = (decltype(slot))R_GetCCallable("tolvexUtils", #slot);

extern "C" {
TOLVEXUTILS_ROUTINES(TOLVEXARG_DECLARE_SLOT)
}

#endif
