# cmake -DMAN=man -DPAGE=yubin.1 "-DWIDTHS=20;80" -P render_manuals.cmake: renders PAGE through
# man, as a user at a UTF-8 terminal of each width in WIDTHS (columns) reads it,
# with every troff warning on. Each rendering must end within a time limit (troff can loop for
# ever on a line it cannot break) and with status 0 (a tool of man's pipeline can crash on
# what troff makes of a narrow page). From 20 columns up, in every rendering:
# - no word is hyphenated (literal text, such as an address or a path, must read as written);
# - no character set or key is split at its own hyphen ("EUC-" at a line end);
# - from 60 columns up, troff says nothing, since man would show the page damaged;
# - from 78 columns up, no line of plain ASCII (an example, a table row, the usage line) is
#   wider than the terminal, so that every one fits an 80-column terminal with room to spare.
set(seconds 10)

foreach(width IN LISTS WIDTHS)
  set(where "MANWIDTH=${width} man -l ${PAGE}")
  execute_process(
    COMMAND ${CMAKE_COMMAND} -E env --unset=MANOPT --unset=MANROFFSEQ --unset=MAN_KEEP_FORMATTING
      --unset=MANPL LC_ALL=C.UTF-8 MANWIDTH=${width} MANROFFOPT=-ww ${MAN} -l ${PAGE}
    TIMEOUT ${seconds} RESULT_VARIABLE status OUTPUT_VARIABLE text ERROR_VARIABLE warnings)
  if(NOT status EQUAL 0)
    message(SEND_ERROR "${where}: ${status} (time limit ${seconds} s)\n${warnings}")
    continue()
  endif()
  if(width LESS 20)
    continue()
  endif()
  if(width GREATER_EQUAL 60 AND NOT warnings STREQUAL "")
    message(SEND_ERROR "${where} warns:\n${warnings}")
  endif()
  # A list of lines: a backslash before a line end would join two, and the checks need no
  # backslash, so it becomes a slash (of the same width).
  string(REPLACE "\\" "/" text "${text}")
  string(REPLACE ";" "\\;" text "${text}")
  string(REPLACE "\n" ";" lines "${text}")
  # The first faulty line of a rendering is enough to show what is wrong with it.
  foreach(line IN LISTS lines)
    string(LENGTH "${line}" length)
    if(line MATCHES "‐")  # U+2010, the hyphen groff adds at a break
      set(fault "hyphenates a word")
    elseif(line MATCHES "(EUC|UTF|ISO|2022|Ctrl)-$")
      set(fault "splits a name at its hyphen")
    elseif(width GREATER_EQUAL 78 AND length GREATER width AND line MATCHES "^[ -~]*$")
      set(fault "is wider than the terminal")
    else()
      continue()
    endif()
    message(SEND_ERROR "${where} ${fault}: ${line}")
    break()
  endforeach()
endforeach()
