# cmake -DGROFF=groff -DPAGE=yubin.1 -DOUTPUT=yubin.txt -P RenderManualText.cmake: the manual
# page (ASCII or UTF-8) as UTF-8 plain text, without the overstrikes that make bold and
# underline on a terminal.
execute_process(COMMAND "${GROFF}" -t -man -Kutf8 -Tutf8 -P-cbou -ww "${PAGE}"
                OUTPUT_FILE "${OUTPUT}" ERROR_VARIABLE warnings RESULT_VARIABLE status)
if(NOT status EQUAL 0 OR warnings)
  file(REMOVE "${OUTPUT}")
  message(FATAL_ERROR "groff ${PAGE} (${status}): ${warnings}")
endif()
