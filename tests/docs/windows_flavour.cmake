# Renders each page of PAGES with GROFF in its Windows flavour (-rW1), as the download's text
# carries it, and fails where the text still speaks of a Unix installation: a Unix path, the
# home directory as a shell writes it, a log-in script, the bash completion, or a Unix tool or
# limit (iconv, locale, ulimit and the file-size limit). A Windows reader has none of them.
set(unix_words "/usr/" "/etc" "/opt/" "/var/" "~/" "$HOME" ".profile" "bash-completion"
    "/NETWORK.DEF" "iconv" "locale(1)" "ulimit" "file-size" "SIGXFSZ")

foreach(page IN LISTS PAGES)
  execute_process(COMMAND ${GROFF} -t -man -Kutf8 -Tutf8 -ww -P-cbou -rW1 ${page}
    RESULT_VARIABLE status OUTPUT_VARIABLE text ERROR_VARIABLE warnings)
  if(NOT status EQUAL 0 OR NOT warnings STREQUAL "")
    message(SEND_ERROR "groff -rW1 ${page} (${status}): ${warnings}")
    continue()
  endif()
  string(REPLACE ";" "\\;" text "${text}")
  string(REPLACE "\n" ";" lines "${text}")
  foreach(line IN LISTS lines)
    foreach(word IN LISTS unix_words)
      string(FIND "${line}" "${word}" at)
      if(NOT at EQUAL -1)
        message(SEND_ERROR "groff -rW1 ${page} names ${word}: ${line}")
      endif()
    endforeach()
  endforeach()
endforeach()
