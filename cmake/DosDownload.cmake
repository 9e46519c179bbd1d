# Makes the DOS download, OUT (a ZIP), from PROGRAM and the sources under SOURCE_DIR, in the
# folder STAGE: one folder YUBIN (no dot: the program takes its name from its path up to the
# first dot) with 8.3 names, the texts in the DOS's own form (CR LF, the Japanese one in
# Shift_JIS). Every member has the time EPOCH and fixed modes, and the members go in one
# order, so that the same source gives the same bytes whoever builds it, wherever and when.
find_program(YUBIN_ICONV iconv REQUIRED)
set(top "${STAGE}/YUBIN")
file(REMOVE_RECURSE "${STAGE}")
file(MAKE_DIRECTORY "${top}/EXAMPLES/ETC" "${top}/EXAMPLES/SPOOL/MAIL")

file(COPY_FILE "${PROGRAM}" "${top}/YUBIN.COM")
file(COPY_FILE "${SOURCE_DIR}/examples/etc/NETWORK.DEF" "${top}/EXAMPLES/ETC/NETWORK.DEF")
file(COPY_FILE "${SOURCE_DIR}/examples/spool/mail/TARO.txt" "${top}/EXAMPLES/SPOOL/MAIL/TARO.TXT")

# text SOURCE TARGET CODE_PAGE: the UTF-8 text SOURCE with CR LF line ends, in CODE_PAGE.
function(yubin_dos_text source target code_page)
  file(READ "${source}" text)
  string(REPLACE "\n" "\r\n" text "${text}")
  file(WRITE "${target}.utf8" "${text}")
  execute_process(COMMAND "${YUBIN_ICONV}" -f UTF-8 -t ${code_page} "${target}.utf8"
                  OUTPUT_FILE "${target}" COMMAND_ERROR_IS_FATAL ANY)
  file(REMOVE "${target}.utf8")
endfunction()
yubin_dos_text("${SOURCE_DIR}/LICENSE" "${top}/LICENSE.TXT" ASCII)
yubin_dos_text("${SOURCE_DIR}/docs/dos/README.txt" "${top}/README.TXT" ASCII)
yubin_dos_text("${SOURCE_DIR}/docs/dos/README.ja.txt" "${top}/READMEJA.TXT" CP932)

set(members YUBIN/EXAMPLES/ETC/NETWORK.DEF YUBIN/EXAMPLES/SPOOL/MAIL/TARO.TXT YUBIN/LICENSE.TXT
            YUBIN/README.TXT
            YUBIN/READMEJA.TXT YUBIN/YUBIN.COM)
foreach(member IN LISTS members)
  file(CHMOD "${STAGE}/${member}" FILE_PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
endforeach()

# A ZIP keeps local times: the time is written as UTC, the same in every zone; and no extra
# fields (-X), which would carry the builder's user and the files' other times.
find_program(YUBIN_ZIP zip REQUIRED)
find_program(YUBIN_TOUCH touch REQUIRED)
set(ENV{TZ} UTC0)
foreach(member IN LISTS members)
  execute_process(COMMAND "${YUBIN_TOUCH}" -d "@${EPOCH}" "${STAGE}/${member}" COMMAND_ERROR_IS_FATAL ANY)
endforeach()
file(REMOVE "${OUT}")
execute_process(COMMAND "${YUBIN_ZIP}" -X -D -q -9 "${OUT}" ${members}
                WORKING_DIRECTORY "${STAGE}" COMMAND_ERROR_IS_FATAL ANY)
