// The routines tolvexUtils offers to other packages' native code, with the
// signatures that the public header's function-pointer types describe.
#ifndef TOLVEXUTILS_CAPI_H
#define TOLVEXUTILS_CAPI_H

#include <stddef.h>

extern "C" {
void usage(char *message);
void strReplace(char **slot, char *text);
int arg_init(int argc, char **argv, char *required, char *optional,
             void (*usagef)(void));
int arg_isInit(void);
char *arg_getPos(char *name, int position);
int arg_present(char *name);
void *vop_callocs(size_t count, size_t size);
}

#endif
