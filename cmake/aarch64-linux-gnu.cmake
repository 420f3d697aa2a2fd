# Cross build for Linux on 64-bit ARM with Debian's cross compiler and the
# arm64 libraries of a multiarch system (scripts/install-arm64-deps.sh).
#
#   cmake -S . -B build-arm64 -DCMAKE_TOOLCHAIN_FILE=cmake/aarch64-linux-gnu.cmake
#
# Programs built here run through user-mode emulation: CTest starts every test
# with the emulator and the data-set rules run the data tool with it. The
# emulator finds the arm64 loader and libraries at their multiarch places, so
# no library prefix is given (one would mix the cross toolchain's C library
# with the multiarch one).
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)

set(KAVEL_CROSS_TRIPLE aarch64-linux-gnu)
set(CMAKE_C_COMPILER ${KAVEL_CROSS_TRIPLE}-gcc)
set(CMAKE_CXX_COMPILER ${KAVEL_CROSS_TRIPLE}-g++)
set(CMAKE_LIBRARY_ARCHITECTURE ${KAVEL_CROSS_TRIPLE})

find_program(KAVEL_QEMU_AARCH64 qemu-aarch64)
if(NOT KAVEL_QEMU_AARCH64)
  message(FATAL_ERROR "qemu-aarch64 not found: run scripts/install-arm64-deps.sh")
endif()
set(CMAKE_CROSSCOMPILING_EMULATOR ${KAVEL_QEMU_AARCH64})

# pkg-config must read the arm64 .pc files, not the host's.
set(ENV{PKG_CONFIG_LIBDIR} /usr/lib/${KAVEL_CROSS_TRIPLE}/pkgconfig:/usr/share/pkgconfig)
set(ENV{PKG_CONFIG_PATH} "")
