# The two set-up commands are `make run` and `make test`; each installs what is
# missing, configures and builds first.
JOBS ?= $(shell nproc)
BUILD ?= build
ASAN_BUILD ?= build-asan
FUZZ_BUILD ?= build-fuzz
FUZZ_SECONDS ?= 60
FUZZ_CXX ?= clang++-14
PREFIX ?= /usr/local

.PHONY: all deps configure build product run test test-asan fuzz bench install uninstall deb clean format format-check

all: build

deps:
	@scripts/install-deps

$(BUILD)/CMakeCache.txt: | deps
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_INSTALL_PREFIX=$(PREFIX)

configure: deps $(BUILD)/CMakeCache.txt

build: configure
	cmake --build $(BUILD) -j $(JOBS)

# What the user runs and what is installed: the program and the nirk bridge,
# without the test suite.
PRODUCT = vanto nirk

product: configure
	cmake --build $(BUILD) -j $(JOBS) --target $(PRODUCT)

run: product
	./$(BUILD)/vanto

test: build
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

$(ASAN_BUILD)/CMakeCache.txt: | deps
	cmake -S . -B $(ASAN_BUILD) -DCMAKE_BUILD_TYPE=Debug -DVANTO_SANITIZE=ON

test-asan: deps $(ASAN_BUILD)/CMakeCache.txt
	cmake --build $(ASAN_BUILD) -j $(JOBS)
	cd $(ASAN_BUILD) && ctest --output-on-failure -j $(JOBS)

# The fuzz targets of fuzz/, built by clang in a build folder of their own, each
# run for FUZZ_SECONDS.
$(FUZZ_BUILD)/CMakeCache.txt: | deps
	cmake -S . -B $(FUZZ_BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	  -DCMAKE_CXX_COMPILER=$(FUZZ_CXX) -DVANTO_FUZZ=ON

fuzz: deps $(FUZZ_BUILD)/CMakeCache.txt
	cmake --build $(FUZZ_BUILD) -j $(JOBS) --target fuzz_targets
	fuzz/run $(FUZZ_BUILD) $(FUZZ_SECONDS)

bench: build
	cmake --build $(BUILD) -j $(JOBS) --target benchmarks
	bench/run.sh $(BUILD)

# Stripped programs, the desktop entry and its wrapper, the icon and the man page
# under PREFIX; `make uninstall` removes what the last install put there.
install: product
	cmake --install $(BUILD) --prefix $(PREFIX) --strip

uninstall:
	cmake -DMANIFEST=$(BUILD)/install_manifest.txt -P scripts/uninstall.cmake

# The Debian packages, $(BUILD)/vanto_VERSION_ARCH.deb and
# $(BUILD)/vanto-player_VERSION_ARCH.deb, built without root from debian/; the
# last two lines name them.
deb: deps
	@scripts/build-deb $(BUILD) $(JOBS)

FORMATTED = find src tests bench fuzz data -name '*.cpp' -o -name '*.hpp'

format:
	$(FORMATTED) | xargs clang-format -i

format-check: deps
	$(FORMATTED) | xargs clang-format --dry-run -Werror

clean:
	rm -rf $(BUILD) $(ASAN_BUILD) $(FUZZ_BUILD)
