# Cross build for 64-bit Windows with the mingw-w64 compiler of Debian:
#   cmake -S . -B build-windows -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64.cmake
# The "-posix" compilers are used because GoogleTest needs std::thread and std::mutex, which
# the default ("-win32") ones lack. Everything is linked statically, so the executables need
# no DLL beside them. Tests run under wine through scripts/windows/wine-run.sh, and GoogleTest
# is built from the source under /usr/src/googletest, as no Windows build of it is packaged.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(YUBIN_MINGW_PREFIX x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${YUBIN_MINGW_PREFIX}-gcc-posix)
set(CMAKE_CXX_COMPILER ${YUBIN_MINGW_PREFIX}-g++-posix)
set(CMAKE_RC_COMPILER ${YUBIN_MINGW_PREFIX}-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${YUBIN_MINGW_PREFIX})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")

set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_CURRENT_LIST_DIR}/../scripts/windows/wine-run.sh)
set(YUBIN_GTEST_SOURCE_DIR /usr/src/googletest CACHE PATH "GoogleTest sources built for the target")
