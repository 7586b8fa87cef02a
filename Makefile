# make        build build/vantrel (Release)
# make run    install what is missing, build, open the bundled sample help
# make test   install what is missing, then every test (unit tests under ASan/UBSan, tmux end-to-end tests)
# make bench  the benchmarks in bench/
# make fuzz   the help file fuzz target (clang's libFuzzer), FUZZ_SECONDS long

JOBS ?= $(shell nproc 2>/dev/null || echo 2)
RELEASE := build
CHECKED := build-asan

.PHONY: all deps run test bench fuzz clean

all:
	cmake -S . -B $(RELEASE) -DCMAKE_BUILD_TYPE=Release -DVANTREL_TESTS=OFF
	cmake --build $(RELEASE) -j $(JOBS)

deps:
	@scripts/deps.sh

run: deps all
	$(RELEASE)/vantrel examples/

test: deps all
	cmake -S . -B $(CHECKED) -DCMAKE_BUILD_TYPE=Debug -DVANTREL_SANITIZE=ON \
	  -DVANTREL_E2E_BINARY=$(CURDIR)/$(RELEASE)/vantrel
	cmake --build $(CHECKED) -j $(JOBS)
	cd $(CHECKED) && ctest --output-on-failure -j $(JOBS)

bench: deps all
	cmake --build $(RELEASE) -j $(JOBS) --target bench_index bench_find
	bench/run.sh $(RELEASE)

fuzz:
	tests/fuzz/run.sh

clean:
	rm -rf $(RELEASE) $(CHECKED) build-fuzz
