# Builds both packages into a project-local library and runs everything
# against that library; nothing here touches the user's R library except
# `make install`.

R ?= R
RSCRIPT ?= Rscript
LIB := $(CURDIR)/.lib
export R_LIBS := $(LIB)
# Keeps a user's ~/.R/Makevars out of our builds.
export R_MAKEVARS_USER := $(CURDIR)/tools/empty.mk

# How many compilers, checks and test files run at once (tools/jobs.sh):
# TEST_JOBS when set, else one per core, at most 8.
JOBS = $(or $(shell sh tools/jobs.sh),1)

SOURCES_UTILS := $(shell find tolvexUtils -type f -not -name '*.o' -not -name '*.so')
SOURCES_ARG := $(shell find tolvexArg -type f -not -name '*.o' -not -name '*.so')

.PHONY: all build deps test demo install check document bench sanitize valgrind fuzz soak clean

all: build

deps:
	@$(RSCRIPT) tools/install-deps.R testthat callr roxygen2

$(LIB)/tolvexUtils/DESCRIPTION: $(SOURCES_UTILS)
	@mkdir -p $(LIB)
	MAKEFLAGS=-j$(JOBS) $(R) CMD INSTALL --preclean --no-multiarch -l $(LIB) tolvexUtils

$(LIB)/tolvexArg/DESCRIPTION: $(SOURCES_ARG) $(LIB)/tolvexUtils/DESCRIPTION
	MAKEFLAGS=-j$(JOBS) $(R) CMD INSTALL --preclean --no-multiarch -l $(LIB) tolvexArg

build: $(LIB)/tolvexArg/DESCRIPTION

# The package checks run alongside the test suites (neither writes where
# the other reads); their account is printed first, so that the last line
# is the test totals.
test: deps build
	bash tools/install-system.sh $(CHECK_TOOLS) $(TEST_SHELLS) $(TEST_TOOLCHAINS)
	RSCRIPT="$(RSCRIPT)" bash tools/check-and-test.sh $(CURDIR)/.check tolvexUtils tolvexArg examples/tests tests

demo: build
	bash examples/demo.sh

# Into R's first library when writable, else the user's own library
# (created when missing); never the project's.
install:
	env -u R_LIBS bash tools/install.sh

# man/ and NAMESPACE from the roxygen comments.
document: deps
	$(RSCRIPT) tools/document.R tolvexUtils tolvexArg

# Kept out of `make test`: timings belong in a benchmark, never in a test.
BENCH_DEPS := getopt optparse argparse docopt argparser Rapp bench jsonlite

bench: build
	@RSCRIPT="$(RSCRIPT)" bash bench/setup.sh $(BENCH_DEPS)
	$(RSCRIPT) bench/run.R

clean:
	rm -rf $(LIB) .check .build
	rm -f tolvexUtils/src/*.o tolvexUtils/src/core/*.o tolvexUtils/src/*.so tolvexArg/src/*.o tolvexArg/src/*.so

# The completion tests run these shells; the littler tests run its `r`; the
# documentation tests render manual pages with groff and man.
TEST_SHELLS := zsh=zsh fish=fish tmux=tmux r=littler groff=groff-base man=man-db
# tests/test-toolchains.R builds both packages with these too.
TEST_TOOLCHAINS := clang++=clang ld.lld=lld

# R CMD check validates the HTML manual with tidy and the top-level
# markdown files with pandoc, and reads the configure and cleanup scripts
# with checkbashisms.
CHECK_TOOLS := tidy=tidy pandoc=pandoc checkbashisms=devscripts
check: deps build
	bash tools/install-system.sh $(CHECK_TOOLS) $(TEST_SHELLS) $(TEST_TOOLCHAINS)
	bash tools/check-packages.sh $(CURDIR)/.check tolvexUtils tolvexArg

# ---- Memory and robustness checks -------------------------------------------
# Each builds into a folder of its own, never into $(LIB).
SANITIZE_DIR ?= $(CURDIR)/.build/sanitize
VALGRIND_DIR ?= $(CURDIR)/.build/valgrind
FUZZ_DIR ?= $(CURDIR)/fuzz/build
FUZZ_SECONDS ?= 60

# Every test suite against an address- and undefined-behaviour-sanitized
# build; any sanitizer report fails it.
sanitize: deps
	bash tools/install-system.sh $(TEST_SHELLS)
	bash tools/sanitize.sh $(SANITIZE_DIR) tolvexUtils tolvexArg examples/tests

# The in-process test files under memcheck: valgrind watches one process.
valgrind: deps
	bash tools/valgrind.sh $(VALGRIND_DIR) 'parser-rules|hostile'

# The parsing core under libFuzzer for FUZZ_SECONDS, after the kept
# regression inputs.
fuzz:
	bash tools/fuzz.sh $(FUZZ_DIR) $(FUZZ_SECONDS)

# A million parse-and-query cycles; fails when resident memory grows 1 MB.
soak: build
	$(RSCRIPT) tools/soak.R
