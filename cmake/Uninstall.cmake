# cmake -DRECORD=build/installed_files.txt -P Uninstall.cmake, run by the `uninstall`
# target: removes every file that the last `cmake --install` of the build folder wrote, as
# cmake/InstallRecord.cmake listed them, one absolute path a line; the list leaves DESTDIR
# out, so an install into a DESTDIR is taken back with the same DESTDIR. Folders stay, even
# when left empty: bin/ or share/man/ may hold other programs' files.
#
# The list is read line by line and never as a CMake list: a path may hold ";" (a list
# separator) or "[" (which stops list splitting), and every path goes to if() and file()
# quoted, as one argument. Only the files named are touched. Fails, after trying every
# line, when a named file stays or a line is no absolute path.
include("${CMAKE_CURRENT_LIST_DIR}/TakePiece.cmake")
if(NOT EXISTS "${RECORD}")
  message(FATAL_ERROR "${RECORD} is missing: nothing was installed from this build folder")
endif()
file(READ "${RECORD}" record)
set(failures 0)
while(NOT record STREQUAL "")
  yubin_take_piece(record "\n" line)
  if(line STREQUAL "")
    continue()
  endif()
  if(NOT IS_ABSOLUTE "${line}")
    message(SEND_ERROR "not an absolute path, left alone: ${line}")
    math(EXPR failures "${failures} + 1")
    continue()
  endif()
  set(file "$ENV{DESTDIR}${line}")
  if(NOT EXISTS "${file}" AND NOT IS_SYMLINK "${file}")
    message(STATUS "Already gone: ${file}")
    continue()
  endif()
  if(IS_DIRECTORY "${file}" AND NOT IS_SYMLINK "${file}")
    message(SEND_ERROR "a folder stands where a file was installed, left alone: ${file}")
    math(EXPR failures "${failures} + 1")
    continue()
  endif()
  message(STATUS "Removing: ${file}")
  file(REMOVE "${file}")
  if(EXISTS "${file}" OR IS_SYMLINK "${file}")
    message(SEND_ERROR "could not remove ${file}")
    math(EXPR failures "${failures} + 1")
  endif()
endwhile()
if(failures GREATER 0)
  message(FATAL_ERROR "${failures} of the installed files stay")
endif()
