# The two set-up commands of the README.
#   make run   installs what is missing, builds Release and starts kelvor on the demo media
#   make test  installs what is missing, builds with ASan+UBSan and runs every test
#   make tsan  builds with ThreadSanitizer and runs the tests that start threads

JOBS ?= $(shell nproc)

# Warnings are errors (KELVOR_WERROR) in the test builds, and in every build
# when CI=true (.ci/run sets it, as CI services do). The Release build and
# `make install` are otherwise not strict, so that a compiler newer than CI's
# does not stop a packager. WERROR=ON or WERROR=OFF decides for every build.
WERROR ?= $(if $(filter true,$(CI)),ON,)
TEST_WERROR = $(or $(WERROR),ON)
RELEASE_WERROR = $(or $(WERROR),OFF)

.PHONY: run test tsan setup build-release build-test build-tsan bench clean install fuzz

setup:
	./scripts/setup

build-release: setup
	cmake -S . -B build/release -DCMAKE_BUILD_TYPE=Release -DKELVOR_WERROR=$(RELEASE_WERROR)
	cmake --build build/release -j $(JOBS)

run: build-release
	./build/release/kelvor --demo

build-test: setup
	cmake -S . -B build/test -DCMAKE_BUILD_TYPE=Debug -DKELVOR_SANITIZE=ON -DKELVOR_WERROR=$(TEST_WERROR)
	cmake --build build/test -j $(JOBS)

test: build-test
	cd build/test && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j $(JOBS)

# The tests whose code runs on more than one thread: the layer's threads and
# semaphores, PM queues and dialogs across threads, the print job and the
# spooler lookups, the program's shared state and message 4, and the
# end-to-end scripts of both programs, Exit while a worker reads, and the
# notices of a print that made no job.
TSAN_TESTS ?= ^(Threads|MessageThreads|EventSemaphores|RamSemaphores|Messages|Dialog|PrintJob|SpoolerKeys|PrintedJob|PrintToPrinter|ReportedValues|MessageBoxes|SharedState|Kelvor16|KelvorScript|ScriptDriver|EndToEnd|EditAndWriteBack|ExitDuringAnalysis|PrintNotices|FindScript|LargeFat32Map)\.

build-tsan: setup
	cmake -S . -B build/tsan -DCMAKE_BUILD_TYPE=Debug -DKELVOR_TSAN=ON -DKELVOR_BENCH=OFF -DKELVOR_WERROR=$(TEST_WERROR)
	cmake --build build/tsan -j $(JOBS)

# setarch -R: ThreadSanitizer cannot map its shadow memory under the widest
# address randomisation of some kernels.
tsan: build-tsan
	cd build/tsan && QT_QPA_PLATFORM=offscreen \
	  TSAN_OPTIONS="suppressions=$(CURDIR)/tools/tsan.supp halt_on_error=1 second_deadlock_stack=1" \
	  setarch $$(uname -m) -R ctest --output-on-failure -j $(JOBS) -R '$(TSAN_TESTS)'

bench: build-release
	cmake --build build/release --target kelvor_bench -j $(JOBS)
	./build/release/bench/kelvor_bench

# Installs kelvor, kelvor16, the media recipe, the man pages, the desktop entry
# and its icon under PREFIX, below DESTDIR when it is given (for packaging).
PREFIX ?= /usr/local
install: setup
	cmake -S . -B build/release -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX=$(PREFIX) -DKELVOR_WERROR=$(RELEASE_WERROR)
	cmake --build build/release -j $(JOBS)
	DESTDIR=$(DESTDIR) cmake --install build/release

# Fuzzing with libFuzzer in a clang build of its own (ASan and UBSan):
# every target runs FUZZ_SECONDS seconds. `make test` replays the corpora.
FUZZ_SECONDS ?= 60
FUZZ_TARGETS = partition_chain partition_records fat_volume volume_probe profile media_statements script sector_display journal dir_entry cluster_map volume_transfer fat_entries gpt_table fat32_boot fat32_chain fat32_map
fuzz:
	./scripts/setup fuzz
	cmake -S . -B build/fuzz -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
	  -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKELVOR_FUZZ=ON -DKELVOR_TESTS=OFF -DKELVOR_BENCH=OFF \
	  -DKELVOR_WERROR=$(RELEASE_WERROR)
	cmake --build build/fuzz -j $(JOBS) --target $(addprefix fuzz_,$(FUZZ_TARGETS))
	./tests/fuzz/run-fuzzers build/fuzz $(FUZZ_SECONDS) $(FUZZ_TARGETS)

clean:
	rm -rf build
