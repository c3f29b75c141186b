# Quorvel: `make run` builds and starts the window, `make test` builds and runs
# every test (also under AddressSanitizer and UndefinedBehaviorSanitizer),
# `make bench` runs the benchmarks, `make package` builds the Debian packages.
.PHONY: all deps build run test test-default test-sanitize test-fuzz bench package qgis-plugin fuzz fuzz-build clean

all: build

deps:
	@scripts/install-deps

build: deps
	cmake --preset default
	cmake --build --preset default

run: build
	./build/default/bin/quorvel

# Seconds each fuzz target runs: FUZZ_SECONDS for `make fuzz` (a campaign
# whose corpus grows in $$FUZZ_CORPUS, ~/.cache/quorvel-fuzz by default),
# FUZZ_SMOKE_SECONDS for the short run from the seeds that `make test` makes.
FUZZ_SECONDS ?= 180
FUZZ_SMOKE_SECONDS ?= 5

test: test-default test-sanitize test-fuzz

test-default: build
	ctest --preset default

test-sanitize: deps
	cmake --preset sanitize
	cmake --build --preset sanitize
	ctest --preset sanitize

fuzz-build:
	@scripts/install-deps fuzz
	cmake --preset fuzz
	cmake --build --preset fuzz --target fuzz_targets

test-fuzz: fuzz-build
	fuzz/run.sh smoke $(FUZZ_SMOKE_SECONDS)

fuzz: fuzz-build
	fuzz/run.sh campaign $(FUZZ_SECONDS)

bench: build
	@for b in build/default/bin/bench_*; do echo "== $$b"; "$$b" || exit 1; done
	@echo "== bench/convert_vs_cs2cs.sh"; bench/convert_vs_cs2cs.sh
	@echo "== bench/land_descriptions.sh"; bench/land_descriptions.sh
	@echo "== bench/datum_shift_vs_cs2cs.sh"; bench/datum_shift_vs_cs2cs.sh
	@echo "== bench/survey_import.sh"; bench/survey_import.sh
	@echo "== bench/window_vs_convert.sh"; bench/window_vs_convert.sh
	@echo "== bench/python_vs_convert.py"; PYTHONPATH=build/default/python /usr/bin/python3 bench/python_vs_convert.py

package: build
	cd build/default && cpack
	@ls build/default/*.deb

# The QGIS plugin as a zip for QGIS's "Install from ZIP".
qgis-plugin: build
	cmake --build --preset default --target qgis_plugin_zip
	@ls build/default/quorvel-qgis-plugin.zip

clean:
	rm -rf build
