# yubin_source_date_epoch(SOURCE_DIR OUT): the one time stamped into the release files, in
# seconds since 1970 UTC, so that the same source gives the same bytes. SOURCE_DATE_EPOCH
# when it is set; else the time of the last commit, when SOURCE_DIR is the top of a git
# clone; else midnight UTC of the newest NEWS.md entry's date (an unpacked source tree).

# Days from 1970-01-01 to a date of the Gregorian calendar (the civil-from-days inverse,
# with the year starting in March so that the leap day ends it).
function(yubin_days_from_civil year month day out)
  if(month LESS_EQUAL 2)
    math(EXPR year "${year} - 1")
    math(EXPR shifted_month "${month} + 9")
  else()
    math(EXPR shifted_month "${month} - 3")
  endif()
  math(EXPR era "${year} / 400")
  math(EXPR year_of_era "${year} - ${era} * 400")
  math(EXPR day_of_year "(153 * ${shifted_month} + 2) / 5 + ${day} - 1")
  math(EXPR day_of_era
       "${year_of_era} * 365 + ${year_of_era} / 4 - ${year_of_era} / 100 + ${day_of_year}")
  math(EXPR days "${era} * 146097 + ${day_of_era} - 719468")
  set(${out} ${days} PARENT_SCOPE)
endfunction()

function(yubin_source_date_epoch source_dir out)
  if(DEFINED ENV{SOURCE_DATE_EPOCH})
    if(NOT "$ENV{SOURCE_DATE_EPOCH}" MATCHES "^[0-9]+$")
      message(FATAL_ERROR
              "SOURCE_DATE_EPOCH is \"$ENV{SOURCE_DATE_EPOCH}\", not a number of seconds")
    endif()
    set(${out} $ENV{SOURCE_DATE_EPOCH} PARENT_SCOPE)
    return()
  endif()

  find_program(YUBIN_GIT git)
  if(YUBIN_GIT)
    # Only the clone of this source: a source tree unpacked inside some other clone must not
    # take that clone's time.
    execute_process(COMMAND "${YUBIN_GIT}" rev-parse --show-toplevel
                    WORKING_DIRECTORY "${source_dir}" OUTPUT_VARIABLE top
                    OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET RESULT_VARIABLE status)
    if(status EQUAL 0)
      file(REAL_PATH "${top}" top)
      file(REAL_PATH "${source_dir}" source)
    endif()
    if(status EQUAL 0 AND top STREQUAL source)
      execute_process(COMMAND "${YUBIN_GIT}" log -1 --format=%ct
                      WORKING_DIRECTORY "${source_dir}" OUTPUT_VARIABLE epoch
                      OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET RESULT_VARIABLE status)
      if(status EQUAL 0 AND epoch MATCHES "^[0-9]+$")
        set(${out} ${epoch} PARENT_SCOPE)
        return()
      endif()
    endif()
  endif()

  file(STRINGS "${source_dir}/NEWS.md" entry LIMIT_COUNT 1
       REGEX "^## [^ ]+ \\([0-9]+-[0-9]+-[0-9]+\\)$")
  if(NOT entry MATCHES "\\(([0-9]+)-([0-9]+)-([0-9]+)\\)$")
    message(FATAL_ERROR "no SOURCE_DATE_EPOCH, no git clone, and no dated entry in NEWS.md")
  endif()
  math(EXPR year "${CMAKE_MATCH_1}")
  math(EXPR month "${CMAKE_MATCH_2}")
  math(EXPR day "${CMAKE_MATCH_3}")
  yubin_days_from_civil(${year} ${month} ${day} days)
  math(EXPR epoch "${days} * 86400")
  set(${out} ${epoch} PARENT_SCOPE)
endfunction()
