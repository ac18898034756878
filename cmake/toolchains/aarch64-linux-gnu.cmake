# Cross build for arm64 Linux (PinePhone, Librem 5 and the like) with Debian's cross
# toolchain and the libraries' -dev:arm64 packages installed through multiarch
# (scripts/cross-arm64 installs both).
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(CMAKE_LIBRARY_ARCHITECTURE aarch64-linux-gnu)
set(CMAKE_C_COMPILER aarch64-linux-gnu-gcc)
set(CMAKE_CXX_COMPILER aarch64-linux-gnu-g++)

# Multiarch: the arm64 libraries live beside the host's, under /usr/lib/aarch64-linux-gnu.
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(ENV{PKG_CONFIG_LIBDIR} "/usr/lib/aarch64-linux-gnu/pkgconfig:/usr/share/pkgconfig")
set(ENV{PKG_CONFIG_PATH} "")

# Whatever the build runs of its own output goes through qemu-user.
find_program(GW_QEMU_AARCH64 qemu-aarch64)
if(GW_QEMU_AARCH64)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${GW_QEMU_AARCH64})
endif()
