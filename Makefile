# The two set-up commands are `make run` and `make test`; each installs what is
# missing, configures and builds first.
JOBS ?= $(shell nproc)
BUILD ?= build
ASAN_BUILD ?= build-asan
FUZZ_BUILD ?= build-fuzz
FUZZ_SECONDS ?= 60
FUZZ_CXX ?= clang++-14
PREFIX ?= /usr/local
# WERROR=ON makes every compiler warning an error, as CI builds, and WERROR=OFF
# no longer; unset, a build folder keeps what it was last given (off at first).
WERROR ?=

.PHONY: all deps configure build product run test test-asan fuzz bench install uninstall deb clean format format-check tidy

all: build

# Each target installs the sets of Debian packages it needs, and no more: the
# sets are the sections of scripts/packages. `make deps` installs them all.
INSTALL_DEPS = @scripts/install-deps

deps:
	$(INSTALL_DEPS)

CONFIGURE = cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_INSTALL_PREFIX=$(PREFIX)
WERROR_OPTION = $(if $(WERROR),-DVANTO_WERROR=$(WERROR))

# configure_for OPTIONS: configures $(BUILD) with the parts OPTIONS switch on
# (-DVANTO_TESTS=ON, -DVANTO_BENCH=ON) and WERROR's choice when given, again
# only when the folder lacks one of them. A new folder holds the product alone
# otherwise, so that `make run` needs none of the test suite's packages; a part
# once switched on stays.
define configure_for
	@cache=$(BUILD)/CMakeCache.txt; \
	if [ ! -f $$cache ]; then \
	  $(CONFIGURE) -DVANTO_TESTS=OFF -DVANTO_BENCH=OFF $(1); \
	else \
	  for option in $(1); do \
	    option=$${option#-D}; \
	    grep -qx "$${option%%=*}:BOOL=$${option#*=}" $$cache || { $(CONFIGURE) $(1); break; }; \
	  done; \
	fi
endef

# What the user runs and what is installed: the program and the nirk bridge,
# without the test suite.
PRODUCT = vanto nirk

product:
	$(INSTALL_DEPS) build run
	$(call configure_for,$(WERROR_OPTION))
	cmake --build $(BUILD) -j $(JOBS) --target $(PRODUCT)

run: product
	./$(BUILD)/vanto

configure:
	$(INSTALL_DEPS) build run test
	$(call configure_for,-DVANTO_TESTS=ON $(WERROR_OPTION))

build: configure
	cmake --build $(BUILD) -j $(JOBS)

test: build
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

test-asan:
	$(INSTALL_DEPS) build run test
	@cache=$(ASAN_BUILD)/CMakeCache.txt; \
	[ -f $$cache ] && { [ -z "$(WERROR)" ] || grep -qx "VANTO_WERROR:BOOL=$(WERROR)" $$cache; } || \
	  cmake -S . -B $(ASAN_BUILD) -DCMAKE_BUILD_TYPE=Debug -DVANTO_SANITIZE=ON -DVANTO_BENCH=OFF \
	    $(WERROR_OPTION)
	cmake --build $(ASAN_BUILD) -j $(JOBS)
	cd $(ASAN_BUILD) && ctest --output-on-failure -j $(JOBS)

# The fuzz targets of fuzz/, built by clang in a build folder of their own, each
# run for FUZZ_SECONDS.
fuzz:
	$(INSTALL_DEPS) build fuzz
	@[ -f $(FUZZ_BUILD)/CMakeCache.txt ] || \
	  cmake -S . -B $(FUZZ_BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	    -DCMAKE_CXX_COMPILER=$(FUZZ_CXX) -DVANTO_FUZZ=ON -DVANTO_TESTS=OFF -DVANTO_BENCH=OFF
	cmake --build $(FUZZ_BUILD) -j $(JOBS) --target fuzz_targets
	fuzz/run $(FUZZ_BUILD) $(FUZZ_SECONDS)

bench:
	$(INSTALL_DEPS) build run test bench
	$(call configure_for,-DVANTO_TESTS=ON -DVANTO_BENCH=ON $(WERROR_OPTION))
	cmake --build $(BUILD) -j $(JOBS)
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
deb:
	$(INSTALL_DEPS) build deb
	@scripts/build-deb $(BUILD) $(JOBS)

FORMATTED = find src tests bench fuzz data -name '*.cpp' -o -name '*.hpp'

format:
	$(INSTALL_DEPS) format
	$(FORMATTED) | xargs clang-format -i

format-check:
	$(INSTALL_DEPS) format
	$(FORMATTED) | xargs clang-format --dry-run -Werror

# clang-tidy's bug and performance checks of .clang-tidy over what the build
# compiles; any finding fails.
tidy: build
	$(INSTALL_DEPS) tidy
	scripts/tidy $(BUILD) $(JOBS)

clean:
	rm -rf $(BUILD) $(ASAN_BUILD) $(FUZZ_BUILD)
