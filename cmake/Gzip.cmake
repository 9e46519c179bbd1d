# cmake -DINPUT=file -DOUTPUT=file.gz -P Gzip.cmake: gzip -9n, the same bytes on every build
# (no file name, no time stamp in the header).
find_program(GZIP gzip REQUIRED)
get_filename_component(folder "${OUTPUT}" DIRECTORY)
file(MAKE_DIRECTORY "${folder}")
execute_process(COMMAND "${GZIP}" -9n -c "${INPUT}" OUTPUT_FILE "${OUTPUT}" RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  file(REMOVE "${OUTPUT}")
  message(FATAL_ERROR "gzip ${INPUT}: ${status}")
endif()
