# Whether the tests are built (YUBIN_TESTS_ENABLED), and GoogleTest for them: found here,
# or built from its sources, and nowhere else. AUTO builds the tests when GoogleTest is
# there, so that the program alone needs only a compiler and CMake; ON makes a missing
# GoogleTest a configure error rather than a build that runs no test at all.
string(TOUPPER "${YUBIN_BUILD_TESTS}" yubin_tests_wanted)
if(yubin_tests_wanted STREQUAL "AUTO")
  set(yubin_tests_required FALSE)
elseif(yubin_tests_wanted MATCHES "^(ON|YES|TRUE|Y|1)$")
  set(yubin_tests_required TRUE)
elseif(yubin_tests_wanted MATCHES "^(OFF|NO|FALSE|N|0)$")
  set(YUBIN_TESTS_ENABLED FALSE)
  return()
else()
  message(FATAL_ERROR "YUBIN_BUILD_TESTS is ON, OFF or AUTO, not \"${YUBIN_BUILD_TESTS}\"")
endif()

if(YUBIN_GTEST_SOURCE_DIR)
  # A cross build compiles GoogleTest for the target from its sources.
  if(EXISTS "${YUBIN_GTEST_SOURCE_DIR}/CMakeLists.txt")
    set(YUBIN_TESTS_ENABLED TRUE)
    set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
    set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
    add_subdirectory(${YUBIN_GTEST_SOURCE_DIR} ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)
  elseif(yubin_tests_required)
    message(FATAL_ERROR "YUBIN_BUILD_TESTS=ON, but there are no GoogleTest sources in "
                        "${YUBIN_GTEST_SOURCE_DIR} (Debian package googletest)")
  else()
    set(YUBIN_TESTS_ENABLED FALSE)
  endif()
else()
  if(yubin_tests_required)
    find_package(GTest REQUIRED)
  else()
    find_package(GTest QUIET)
  endif()
  set(YUBIN_TESTS_ENABLED ${GTest_FOUND})
endif()

if(YUBIN_TESTS_ENABLED)
  include(GoogleTest)
else()
  message(STATUS "GoogleTest not found: building the program without its tests")
endif()
