# cmake -DVERSION=x.y.z "-DPAGES=a.1;b.1" -P CheckManualVersion.cmake: every page's .TH line
# names "yubin VERSION", and every version line it quotes ("Ver x.y.z") names the version of
# the interface, 1.6.1, which scripts compare and no release changes.
foreach(page IN LISTS PAGES)
  file(STRINGS "${page}" title REGEX "^\\.TH ")
  string(FIND "${title}" "\"yubin ${VERSION}\"" at)
  if(at EQUAL -1)
    message(SEND_ERROR "${page}: the .TH line does not name \"yubin ${VERSION}\": ${title}")
  endif()
  file(STRINGS "${page}" quoted REGEX "Ver\\\\ [0-9]")
  foreach(line IN LISTS quoted)
    string(REGEX MATCHALL "Ver\\\\ [0-9][0-9.]*[0-9]" versions "${line}")
    foreach(found IN LISTS versions)
      if(NOT found STREQUAL "Ver\\ 1.6.1")
        message(SEND_ERROR "${page}: quotes ${found}, not Ver\\ 1.6.1: ${line}")
      endif()
    endforeach()
  endforeach()
endforeach()
