# Build for MS-DOS itself, a flat .COM program in one 64 KiB segment, with Debian's clang
# (16-bit real-mode code for a 386 or later) and lld:
#   cmake -S . -B build-dos -DCMAKE_TOOLCHAIN_FILE=cmake/dos.cmake
# Nothing of a DOS C library is used: the start-up code, the few C library functions the
# program calls and the DOS calls are the project's own (src/platform/dos/). The library
# headers used are header-only parts of the C++ standard library, from the 32-bit headers of
# g++-multilib.
set(CMAKE_SYSTEM_NAME Generic)
set(CMAKE_SYSTEM_PROCESSOR i386)
set(CMAKE_CXX_COMPILER clang++)
set(CMAKE_CXX_COMPILER_TARGET i386-pc-linux-gnu)
set(CMAKE_TRY_COMPILE_TARGET_TYPE STATIC_LIBRARY)
set(CMAKE_AR llvm-ar CACHE FILEPATH "Archiver")
set(CMAKE_RANLIB llvm-ranlib CACHE FILEPATH "Archive indexer")

set(YUBIN_DOS ON)
set(YUBIN_HARDEN OFF CACHE BOOL "The Debian hardening flags have no meaning on DOS")
set(YUBIN_BUILD_TESTS OFF CACHE STRING "The tests run the DOS program under DOSBox instead")
set(CMAKE_INTERPROCEDURAL_OPTIMIZATION OFF)
set(CMAKE_BUILD_TYPE MinSizeRel CACHE STRING "Build type")

set(CMAKE_CXX_FLAGS_INIT "-m16 -march=i386 -fno-exceptions -fno-rtti -fno-pic \
-fno-stack-protector -fno-threadsafe-statics -fno-asynchronous-unwind-tables \
-ffunction-sections -fdata-sections -mno-sse -mno-mmx")
set(CMAKE_CXX_FLAGS_MINSIZEREL_INIT "-Os")
set(CMAKE_EXECUTABLE_SUFFIX .com)
# The link is lld's own: the script lays out the image from offset 0x100 of its segment.
set(CMAKE_CXX_LINK_EXECUTABLE
  "ld.lld -m elf_i386 --gc-sections --no-undefined -T ${CMAKE_CURRENT_LIST_DIR}/../src/platform/dos/yubin.ld \
-Map=<TARGET>.map --oformat binary <OBJECTS> --start-group <LINK_LIBRARIES> --end-group -o <TARGET>")
