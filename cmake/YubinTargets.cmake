# One helper per kind of target: a library per source folder, a test per test folder.

# The hardening of Debian's own packages: position-independent executables, the stack
# protector, checked buffer calls, and a read-only relocation table bound at start.
if(YUBIN_HARDEN AND NOT WIN32)
  include(CheckPIESupported)
  check_pie_supported()
  set(CMAKE_POSITION_INDEPENDENT_CODE ON)
endif()

# Link-time optimisation in the optimised builds: the program is small, and its hot calls
# cross folders (the body skip and the line cut in platform/, called from mailbox/), which
# only the linker sees whole; bench/trims.md gives what it bought. Not in the sanitizer and
# fuzz builds, whose checks and coverage hooks want every call as written.
# CMAKE_INTERPROCEDURAL_OPTIMIZATION given on the command line decides instead, and a
# compiler without it builds as before.
if(NOT DEFINED CMAKE_INTERPROCEDURAL_OPTIMIZATION AND NOT YUBIN_SANITIZE AND NOT YUBIN_FUZZ)
  include(CheckIPOSupported)
  check_ipo_supported(RESULT yubin_lto LANGUAGES CXX)
endif()

function(yubin_apply_flags target)
  if(yubin_lto)
    set_target_properties(${target} PROPERTIES INTERPROCEDURAL_OPTIMIZATION_RELEASE ON
                                               INTERPROCEDURAL_OPTIMIZATION_RELWITHDEBINFO ON
                                               INTERPROCEDURAL_OPTIMIZATION_MINSIZEREL ON)
  endif()
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic)
  if(YUBIN_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
  if(YUBIN_HARDEN AND NOT WIN32)
    target_compile_options(${target} PRIVATE -fstack-protector-strong)
    # The checked calls need the optimiser, and the sanitizers do those checks themselves.
    if(NOT YUBIN_SANITIZE AND NOT YUBIN_FUZZ)
      set(optimised "$<CONFIG:Release,RelWithDebInfo,MinSizeRel>")
      target_compile_options(${target} PRIVATE "$<${optimised}:-U_FORTIFY_SOURCE>"
                                               "$<${optimised}:-D_FORTIFY_SOURCE=2>")
    endif()
    target_link_options(${target} PRIVATE -Wl,-z,relro,-z,now)
  endif()
  if(YUBIN_SANITIZE)
    target_compile_options(${target} PRIVATE -fsanitize=address,undefined -fno-sanitize-recover=all
                                             -fno-omit-frame-pointer)
    target_link_options(${target} PRIVATE -fsanitize=address,undefined)
  endif()
endfunction()

include(${PROJECT_SOURCE_DIR}/src/floors.cmake)

# yubin_library(NAME SOURCES files... DEPS targets...): the library yubin_FOLDER of a folder
# of src/, whose DEPS are libraries of the folders its row in src/floors.cmake names.
function(yubin_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  string(REGEX REPLACE "^yubin_" "" folder ${name})
  if(NOT folder IN_LIST yubin_folders)
    message(FATAL_ERROR "${name}: src/${folder}/ has no row in src/floors.cmake")
  endif()
  foreach(dep IN LISTS ARG_DEPS)
    string(REGEX REPLACE "^yubin_" "" below ${dep})
    if(NOT below IN_LIST yubin_may_include_${folder})
      message(FATAL_ERROR "${name} DEPS ${dep}: src/floors.cmake does not let ${folder}/ include ${below}/")
    endif()
  endforeach()
  add_library(${name} STATIC ${ARG_SOURCES})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(${name} PUBLIC ${ARG_DEPS})
  yubin_apply_flags(${name})
endfunction()

# yubin_test(NAME SOURCES files... DEPS targets...): a GoogleTest executable registered with CTest.
function(yubin_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  # Test files whose code is only for one kind of system say so in their names.
  if(WIN32)
    list(FILTER ARG_SOURCES EXCLUDE REGEX "_posix_test\\.cpp$")
  else()
    list(FILTER ARG_SOURCES EXCLUDE REGEX "_windows_test\\.cpp$")
  endif()
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} GTest::gtest GTest::gtest_main)
  target_compile_definitions(${name} PRIVATE YUBIN_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
  yubin_apply_flags(${name})
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60)
endfunction()
