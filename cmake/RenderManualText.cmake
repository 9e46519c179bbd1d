# cmake -DGROFF=groff -DPAGE=yubin.1 -DOUTPUT=yubin.txt [-DWINDOWS=ON] -P RenderManualText.cmake:
# the manual page (ASCII or UTF-8) as UTF-8 plain text, without the overstrikes that make
# bold and underline on a terminal. WINDOWS renders the page's Windows flavour, for the
# download: the pages test the number register W, which -rW1 sets, to speak of cmd, batch
# files and the download's folder in place of a Unix installation. groff takes the columns of
# a Japanese character from the locale (one in C, two in a UTF-8 locale), so the pages are
# laid out in C.UTF-8 whatever the builder's locale is.
set(flavour)
if(WINDOWS)
  set(flavour -rW1)
endif()
execute_process(COMMAND ${CMAKE_COMMAND} -E env LC_ALL=C.UTF-8
                        "${GROFF}" -t -man -Kutf8 -Tutf8 -P-cbou -ww ${flavour} "${PAGE}"
                OUTPUT_FILE "${OUTPUT}" ERROR_VARIABLE warnings RESULT_VARIABLE status)
if(NOT status EQUAL 0 OR warnings)
  file(REMOVE "${OUTPUT}")
  message(FATAL_ERROR "groff ${PAGE} (${status}): ${warnings}")
endif()
