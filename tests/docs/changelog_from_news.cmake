# cmake -DSCRIPT=cmake/DebianChangelog.cmake -DWORK=DIR -P changelog_from_news.cmake: the
# Debian change log keeps every line of a NEWS item whole, whatever it holds: a ";", a "[",
# a "\", and characters beyond ASCII.
file(MAKE_DIRECTORY "${WORK}")
set(news "${WORK}/NEWS.md")
set(log "${WORK}/changelog")
file(WRITE "${news}" "# news

## 2.0.0 (2027-01-02)

- under a prefix that holds `;` or `[`, and `a\\b`;
  新着メール〜あり
- two

## 1.9.0 (2027-01-02)

Plain.
")
execute_process(
  COMMAND ${CMAKE_COMMAND} -DNEWS=${news} -DVERSION=2.0.0 "-DMAINTAINER=M <m@example.invalid>"
          -DOUTPUT=${log} -P ${SCRIPT}
  RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "the change log was not written: ${status}")
endif()
file(READ "${log}" got)
set(expected "yubin (2.0.0) unstable; urgency=medium

  * under a prefix that holds `;` or `[`, and `a\\b`;
    新着メール〜あり
  * two

 -- M <m@example.invalid>  Sat, 02 Jan 2027 00:01:00 +0000

yubin (1.9.0) unstable; urgency=medium

  Plain.

 -- M <m@example.invalid>  Sat, 02 Jan 2027 00:00:00 +0000
")
if(NOT got STREQUAL expected)
  message(FATAL_ERROR "the change log differs:\n${got}\nexpected:\n${expected}")
endif()
