# Renders each page of PAGES with GROFF as man does for a UTF-8 terminal, with every
# warning on; any word on standard error fails, since man would show the page damaged.
foreach(page IN LISTS PAGES)
  execute_process(COMMAND ${GROFF} -t -man -Kutf8 -Tutf8 -ww -z ${page}
    RESULT_VARIABLE status ERROR_VARIABLE warnings)
  if(NOT status EQUAL 0 OR NOT warnings STREQUAL "")
    message(SEND_ERROR "groff -ww on ${page} (status ${status}):\n${warnings}")
  endif()
endforeach()
