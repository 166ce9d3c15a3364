# The two set-up commands of the README.
#   make run   installs what is missing, builds Release and starts kelvor on the demo media
#   make test  installs what is missing, builds with ASan+UBSan and runs every test

JOBS ?= $(shell nproc)

.PHONY: run test setup build-release build-test bench clean install fuzz

setup:
	./scripts/setup

build-release: setup
	cmake -S . -B build/release -DCMAKE_BUILD_TYPE=Release
	cmake --build build/release -j $(JOBS)

run: build-release
	./build/release/kelvor --demo

build-test: setup
	cmake -S . -B build/test -DCMAKE_BUILD_TYPE=Debug -DKELVOR_SANITIZE=ON
	cmake --build build/test -j $(JOBS)

test: build-test
	cd build/test && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j $(JOBS)

bench: build-release
	cmake --build build/release --target kelvor_bench -j $(JOBS)
	./build/release/bench/kelvor_bench

# Installs kelvor, kelvor16, the media recipe, the man pages, the desktop entry
# and its icon under PREFIX, below DESTDIR when it is given (for packaging).
PREFIX ?= /usr/local
install: setup
	cmake -S . -B build/release -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX=$(PREFIX)
	cmake --build build/release -j $(JOBS)
	DESTDIR=$(DESTDIR) cmake --install build/release

clean:
	rm -rf build
