# include_floors finds what it is there to find: each fault below is planted in a copy of
# src/ and the guide under WORK_DIR, and the check must fail, naming the file and the line.
cmake_minimum_required(VERSION 3.20)

# Each plant: the file under src/, the line added to it (no ";", which would cut the list),
# the message the check must give.
set(plants
  "platform/std_output.cpp|#include <platform/process.h>|src/platform/std_output.cpp: <platform/process.h>: a header of src/ is included in quotes"
  "platform/std_output.cpp|#include <platform/process.h>|platform/std_output may not include platform/process"
  "platform/text_file.cpp|#include <emmintrin.h>|src/platform/text_file.cpp: \"#include <emmintrin.h>\": only platform/block_search.cpp chooses the processor"
  "platform/text_file.cpp|  #  include \"immintrin.h\"|only platform/block_search.cpp chooses the processor"
  "report/list_lines.cpp|__attribute__((target(\"avx2\"))) int Wide()|src/report/list_lines.cpp: \"__attribute__((target(\"avx2\"))) int Wide()\": only platform/block_search.cpp"
  "platform/text_file.cpp|#if defined(YUBIN_CPU_CHOICE)|only platform/block_search.cpp chooses the processor"
  "platform/text_file.cpp|bool fast = __builtin_cpu_supports(\"sse2\")|only platform/block_search.cpp chooses the processor")

set(tree ${WORK_DIR}/tree)
set(failed "")
foreach(plant IN LISTS plants)
  string(REPLACE "|" ";" parts "${plant}")
  list(GET parts 0 file)
  list(GET parts 1 line)
  list(GET parts 2 expected)
  file(REMOVE_RECURSE ${tree})
  file(COPY ${SOURCE_DIR}/src DESTINATION ${tree})
  file(COPY ${SOURCE_DIR}/docs/hacking.md DESTINATION ${tree}/docs)
  file(APPEND ${tree}/src/${file} "${line}\n")
  execute_process(COMMAND ${CMAKE_COMMAND} -DSOURCE_DIR=${tree} -P ${CMAKE_CURRENT_LIST_DIR}/check_floors.cmake
                  RESULT_VARIABLE status ERROR_VARIABLE output OUTPUT_VARIABLE output)
  # CMake wraps an error's lines at spaces.
  string(REGEX REPLACE "[ \t\n]+" " " flat "${output}")
  string(FIND "${flat}" "${expected}" at)
  if(status EQUAL 0 OR at EQUAL -1)
    string(APPEND failed "\n${file} + ${line}: status ${status}, wanted \"${expected}\" in:\n${output}")
  endif()
endforeach()
file(REMOVE_RECURSE ${WORK_DIR})
if(failed)
  message(FATAL_ERROR "A planted fault went unnoticed:${failed}")
endif()
