// Function slots bound to the parser routines of tolvexUtils at load time.
// Each slot bears the name of the routine it holds.
#ifndef TOLVEXARG_SLOTS_H
#define TOLVEXARG_SLOTS_H

#include <tolvexUtils.h>

extern "C" {
extern tolvexUtils_usage_fn usage;
extern tolvexUtils_strReplace_fn strReplace;
extern tolvexUtils_arg_init_fn arg_init;
extern tolvexUtils_arg_isInit_fn arg_isInit;
extern tolvexUtils_arg_getPos_fn arg_getPos;
extern tolvexUtils_arg_present_fn arg_present;
extern tolvexUtils_vop_callocs_fn vop_callocs;
}

#endif
