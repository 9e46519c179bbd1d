# cmake -DMAN=man -DPAGE=ja/yubin.1 -DTITLE=ユーザーコマンド "-DWIDTHS=19;24;40" -P
# running_head.cmake: at each terminal width of WIDTHS, in columns, the first line of
# PAGE as man shows it is YUBIN(1), the whole TITLE or nothing, and YUBIN(1) again. Where the
# three do not fit, the man macros print them over each other ("YUBN1ザーコ").
foreach(width IN LISTS WIDTHS)
  execute_process(
    COMMAND ${CMAKE_COMMAND} -E env --unset=MANOPT --unset=MANROFFSEQ --unset=MAN_KEEP_FORMATTING
      --unset=MANPL LC_ALL=C.UTF-8 MANWIDTH=${width} ${MAN} -l ${PAGE}
    TIMEOUT 10 RESULT_VARIABLE status OUTPUT_VARIABLE text ERROR_QUIET)
  string(REGEX MATCH "^[^\n]*" head "${text}")
  if(NOT status EQUAL 0 OR NOT head MATCHES "^YUBIN\\(1\\) *(${TITLE})? *YUBIN\\(1\\)$")
    message(SEND_ERROR "MANWIDTH=${width} man -l ${PAGE}: status ${status}, head \"${head}\"")
  endif()
endforeach()
