# Run as the last install rule, with yubin_install_record set to BUILD/installed_files.txt
# and yubin_package_staging to BUILD/_CPack_Packages:
# writes there the files this install wrote, one absolute path a line and DESTDIR left out,
# for the `uninstall` target (cmake/Uninstall.cmake).
#
# CMake's own install_manifest.txt cannot serve: it is written from a CMake list, so a
# prefix holding ";" breaks every path in two lines ("DIR/p" and "q/bin/yubin" for the
# prefix "DIR/p;q"), and CPack's staging installs overwrite it with paths under /usr. Here
# the list is cut at every ";" by hand (never split as a list, which "[" would stop), and
# the pieces are put together again: each path is the prefix, which holds as many ";" as
# it holds, then a part of our own, which holds none.
include("${CMAKE_CURRENT_LIST_DIR}/TakePiece.cmake")
set(prefix "${CMAKE_INSTALL_PREFIX}")
# A CPack staging install is not the user's: the record of the last real one stays.
string(FIND "$ENV{DESTDIR}" "${yubin_package_staging}/" staged)
string(FIND "${prefix}" "${yubin_package_staging}/" staged_prefix)
if(staged EQUAL 0 OR staged_prefix EQUAL 0)
  return()
endif()
string(REGEX REPLACE "/+$" "" base "${prefix}")

string(REPLACE ";" "" bare "${prefix}")
string(LENGTH "${prefix}" with)
string(LENGTH "${bare}" without)
math(EXPR pieces "${with} - ${without} + 1")

set(rest "${CMAKE_INSTALL_MANIFEST_FILES}")
set(record "")
set(path "")
set(count 0)
while(NOT rest STREQUAL "")
  yubin_take_piece(rest ";" piece)
  if(count EQUAL 0)
    set(path "${piece}")
  else()
    string(APPEND path ";${piece}")
  endif()
  math(EXPR count "${count} + 1")
  if(count EQUAL pieces)
    string(FIND "${path}" "${base}/" at)
    if(NOT at EQUAL 0)
      file(REMOVE "${yubin_install_record}")
      message(FATAL_ERROR "an installed file lies outside the prefix ${prefix}: ${path}; "
                          "the uninstall target cannot take this install back")
    endif()
    string(APPEND record "${path}\n")
    set(count 0)
  endif()
endwhile()
if(NOT count EQUAL 0)
  file(REMOVE "${yubin_install_record}")
  message(FATAL_ERROR "the list of installed files does not fit the prefix ${prefix}")
endif()
file(WRITE "${yubin_install_record}" "${record}")
