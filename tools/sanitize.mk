# Makevars for `make sanitize`: every C and C++ file of both packages built
# with AddressSanitizer and UndefinedBehaviorSanitizer. -O1 keeps the stack
# traces readable; no recovery, so the first report ends the process.
SANITIZE = -fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer
CFLAGS = -g -O1 $(SANITIZE)
CXXFLAGS = -g -O1 $(SANITIZE)
CXX17FLAGS = -g -O1 $(SANITIZE)
LDFLAGS = $(SANITIZE)
