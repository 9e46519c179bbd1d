# cmake -DNEWS=NEWS.md -DVERSION=x.y.z -DMAINTAINER="Name <address>" -DOUTPUT=changelog
#   -P DebianChangelog.cmake
# NEWS.md in the form of a Debian change log, which is how Debian tools read the change log of
# a package without a Debian revision. Each "## VERSION (YYYY-MM-DD)" section becomes an entry:
# its paragraphs indented by two blanks, its "- " items as "  * " items. The newest section
# must be the version being built.
#
# NEWS.md is read whole and cut at each line end by hand: file(STRINGS) keeps only ASCII
# runs of a line unless told the encoding, and a list of lines breaks at every ";" and
# stops breaking after a "[", both of which a NEWS item may hold.
include("${CMAKE_CURRENT_LIST_DIR}/TakePiece.cmake")

# Day of the week, 0 for Sunday (Sakamoto's method), for the entry's trailer line.
function(weekday_of year month day out)
  set(offsets 0 3 2 5 0 3 5 1 4 6 2 4)
  math(EXPR index "${month} - 1")
  list(GET offsets ${index} offset)
  if(month LESS 3)
    math(EXPR year "${year} - 1")
  endif()
  math(EXPR weekday "(${year} + ${year} / 4 - ${year} / 100 + ${year} / 400 + ${offset} + ${day}) % 7")
  set(${out} ${weekday} PARENT_SCOPE)
endfunction()

set(day_names Sun Mon Tue Wed Thu Fri Sat)
set(month_names Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec)

file(READ "${NEWS}" news)

# Debian's tools want each entry newer than the one below it, and NEWS.md dates releases by
# the day: releases of one day are stamped one minute apart in their order, the first of
# the day at midnight.
set(dates "")
set(rest "${news}")
while(NOT rest STREQUAL "")
  yubin_take_piece(rest "\n" line)
  if(line MATCHES "^## [^ ]+ \\(([0-9-]+)\\)$")
    list(APPEND dates ${CMAKE_MATCH_1})
  endif()
endwhile()
set(entry_index 0)

set(log "")
set(trailer "")
set(blank_pending FALSE)
set(rest "${news}")
while(NOT rest STREQUAL "")
  yubin_take_piece(rest "\n" line)
  if(line MATCHES "^## ([^ ]+) \\(([0-9][0-9][0-9][0-9])-([0-9][0-9])-([0-9][0-9])\\)$")
    if(NOT version AND NOT CMAKE_MATCH_1 STREQUAL VERSION)
      message(FATAL_ERROR "${NEWS}: the newest entry is ${CMAKE_MATCH_1}, not ${VERSION}")
    endif()
    set(version ${CMAKE_MATCH_1})
    set(year ${CMAKE_MATCH_2})
    math(EXPR month "${CMAKE_MATCH_3}")
    math(EXPR day "${CMAKE_MATCH_4}")
    weekday_of(${year} ${month} ${day} weekday)
    list(GET day_names ${weekday} day_name)
    math(EXPR month_index "${month} - 1")
    list(GET month_names ${month_index} month_name)
    set(day_of_month ${CMAKE_MATCH_4})
    list(SUBLIST dates ${entry_index} -1 older)
    list(FILTER older INCLUDE REGEX "^${year}-${CMAKE_MATCH_3}-${day_of_month}$")
    list(LENGTH older same_day)
    math(EXPR minute "${same_day} - 1")
    if(minute LESS 10)
      set(minute "0${minute}")
    endif()
    math(EXPR entry_index "${entry_index} + 1")
    string(APPEND log "${trailer}yubin (${version}) unstable; urgency=medium\n\n")
    set(trailer "\n -- ${MAINTAINER}  ${day_name}, ${day_of_month} ${month_name} ${year} 00:${minute}:00 +0000\n\n")
    set(blank_pending FALSE)
    set(entry_started FALSE)
  elseif(NOT version)
    continue()
  elseif(line STREQUAL "")
    set(blank_pending ${entry_started})
  else()
    set(entry_started TRUE)
    if(blank_pending)
      string(APPEND log "\n")
      set(blank_pending FALSE)
    endif()
    if(line MATCHES "^- (.*)")
      string(APPEND log "  * ${CMAKE_MATCH_1}\n")
    else()
      string(APPEND log "  ${line}\n")
    endif()
  endif()
endwhile()
if(NOT version)
  message(FATAL_ERROR "${NEWS} has no \"## VERSION (YYYY-MM-DD)\" section")
endif()
string(REGEX REPLACE "\n\n$" "\n" trailer "${trailer}")
file(WRITE "${OUTPUT}" "${log}${trailer}")
