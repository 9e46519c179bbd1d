# Run by cpack on the .deb it made (CPACK_POST_BUILD_SCRIPTS). CPack gives the three ar
# members of a .deb (debian-binary, control.tar.gz, data.tar.gz) the modes its scratch
# files got from the builder's umask; each member header's mode field is set to 0644, as
# dpkg-deb writes it, so the package is the same for every builder.
find_program(YUBIN_DD dd REQUIRED)
foreach(package IN LISTS CPACK_PACKAGE_FILES)
  if(NOT package MATCHES "\\.deb$")
    continue()
  endif()
  file(SIZE "${package}" total)
  # After the 8-byte magic, each member is a 60-byte header and its data, padded to an
  # even length; the mode is the 8 bytes at 40, the size the 10 bytes at 48.
  set(offset 8)
  while(offset LESS total)
    file(READ "${package}" header OFFSET ${offset} LIMIT 60)
    string(SUBSTRING "${header}" 48 10 size)
    string(STRIP "${size}" size)
    if(NOT size MATCHES "^[0-9]+$")
      message(FATAL_ERROR "${package}: no ar member header at byte ${offset}")
    endif()
    math(EXPR mode_offset "${offset} + 40")
    execute_process(COMMAND printf "%-8s" 100644
                    COMMAND "${YUBIN_DD}" "of=${package}" bs=1 seek=${mode_offset} conv=notrunc
                            status=none
                    COMMAND_ERROR_IS_FATAL ANY)
    math(EXPR offset "${offset} + 60 + ${size} + ${size} % 2")
  endwhile()
endforeach()
