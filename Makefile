# make        build build/vantrel (Release)
# make run    install what is missing, build, open the bundled sample help
# make test   install what is missing, then every test (unit tests under ASan/UBSan, tmux end-to-end
#             tests, and a few seconds of each fuzz target when clang is installed)
# make bench  the benchmarks in bench/
# make fuzz   the fuzz targets (clang's libFuzzer), FUZZ_SECONDS (default 120) each
# make install  install the release build under PREFIX (default /usr/local), staged in DESTDIR
# make deb    the Debian package build/vantrel_VERSION_ARCH.deb

JOBS ?= $(shell nproc 2>/dev/null || echo 2)
FUZZ_SECONDS ?= 120
FUZZ_SMOKE_SECONDS ?= 5
RELEASE := build
CHECKED := build-asan
PREFIX ?= /usr/local
DESTDIR ?=

.PHONY: all deps run test bench fuzz clean install deb

all:
	cmake -S . -B $(RELEASE) -DCMAKE_BUILD_TYPE=Release -DVANTREL_TESTS=OFF
	cmake --build $(RELEASE) -j $(JOBS)

deps:
	@scripts/deps.sh

run: deps all
	$(RELEASE)/vantrel examples/

test: deps all
	cmake -S . -B $(CHECKED) -DCMAKE_BUILD_TYPE=Debug -DVANTREL_SANITIZE=ON -DVANTREL_TESTS=ON \
	  -DVANTREL_E2E_BINARY=$(CURDIR)/$(RELEASE)/vantrel
	cmake --build $(CHECKED) -j $(JOBS)
	cmake --build $(CHECKED) -j $(JOBS) --target bench_programs
	cd $(CHECKED) && ctest --output-on-failure -j $(JOBS)
	FUZZ_SECONDS=$(FUZZ_SMOKE_SECONDS) tests/fuzz/run.sh --if-available

bench: deps all
	cmake --build $(RELEASE) -j $(JOBS) --target bench_programs
	bench/run.sh $(RELEASE)

install: all
	DESTDIR="$(DESTDIR)" cmake --install $(RELEASE) --prefix "$(PREFIX)"

deb: deps all
	cd $(RELEASE) && cpack -G DEB

fuzz:
	FUZZ_SECONDS=$(FUZZ_SECONDS) tests/fuzz/run.sh

clean:
	rm -rf $(RELEASE) $(CHECKED) build-fuzz build-fuzz.log
