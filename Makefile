# Quorvel: `make run` builds and starts the window, `make test` builds and runs
# every test (also under AddressSanitizer and UndefinedBehaviorSanitizer),
# `make bench` runs the benchmarks, `make package` builds the Debian packages.
.PHONY: all deps build run test test-default test-sanitize bench package clean

all: build

deps:
	@scripts/install-deps

build: deps
	cmake --preset default
	cmake --build --preset default

run: build
	./build/default/bin/quorvel

test: test-default test-sanitize

test-default: build
	ctest --preset default

test-sanitize: deps
	cmake --preset sanitize
	cmake --build --preset sanitize
	ctest --preset sanitize

bench: build
	@for b in build/default/bin/bench_*; do echo "== $$b"; "$$b" || exit 1; done
	@echo "== bench/convert_vs_cs2cs.sh"; bench/convert_vs_cs2cs.sh
	@echo "== bench/land_descriptions.sh"; bench/land_descriptions.sh
	@echo "== bench/python_vs_convert.py"; PYTHONPATH=build/default/python /usr/bin/python3 bench/python_vs_convert.py

package: build
	cd build/default && cpack
	@ls build/default/*.deb

clean:
	rm -rf build
