# Renders each page of PAGES with GROFF as man does for a UTF-8 terminal, at terminal widths
# from narrow to wide, with every warning on. Each rendering must end within a time limit
# (troff can loop for ever on a line it cannot break), and from 60 columns up without a
# word on standard error, since man would show the page damaged. In every rendering:
# - no word is hyphenated (literal text, such as an address or a path, must read as written);
# - no character set or key is split at its own hyphen ("EUC-" at a line end);
# - from 80 columns up, no line of plain ASCII (a display, the usage line) is wider than the
#   terminal.
set(widths 20 24 32 40 60 80 120 200)
set(seconds 10)

foreach(page IN LISTS PAGES)
  foreach(width IN LISTS widths)
    set(where "groff -rLL=${width}n ${page}")
    execute_process(COMMAND ${GROFF} -t -man -Kutf8 -Tutf8 -ww -P-cbou -rLL=${width}n ${page}
      TIMEOUT ${seconds} RESULT_VARIABLE status OUTPUT_VARIABLE text ERROR_VARIABLE warnings)
    if(NOT status EQUAL 0)
      message(SEND_ERROR "${where}: ${status} (time limit ${seconds} s)")
      continue()
    endif()
    if(width GREATER_EQUAL 60 AND NOT warnings STREQUAL "")
      message(SEND_ERROR "${where} warns:\n${warnings}")
    endif()
    string(REPLACE ";" "\\;" text "${text}")
    string(REPLACE "\n" ";" lines "${text}")
    # The first faulty line of a rendering is enough to show what is wrong with it.
    foreach(line IN LISTS lines)
      string(LENGTH "${line}" length)
      if(line MATCHES "‐")  # U+2010, the hyphen groff adds at a break
        set(fault "hyphenates a word")
      elseif(line MATCHES "(EUC|UTF|ISO|2022|Ctrl)-$")
        set(fault "splits a name at its hyphen")
      elseif(width GREATER_EQUAL 80 AND length GREATER width AND line MATCHES "^[ -~]*$")
        set(fault "is wider than the terminal")
      else()
        continue()
      endif()
      message(SEND_ERROR "${where} ${fault}: ${line}")
      break()
    endforeach()
  endforeach()
endforeach()
