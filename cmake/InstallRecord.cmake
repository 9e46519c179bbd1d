# The first install rule, with yubin_install_record set to BUILD/installed_files.txt,
# yubin_folder_record to BUILD/installed_folders.txt and yubin_install_folders to the
# folders, relative to the prefix, that the install rules write into. For the `uninstall`
# target (cmake/Uninstall.cmake) and scripts/remove-empty-folders.sh it keeps:
# - in installed_files.txt, every file this install writes, one absolute path a line and
#   DESTDIR left out, each added as soon as it is written, so that an install that fails
#   part-way lists what it wrote;
# - in installed_folders.txt, the folders that this install or an earlier one made and
#   that are there still, DESTDIR included.
# A CPack staging install is not the user's: it runs as CPack, wherever CPack stages, and
# leaves both records as the last real install wrote them.
#
# CMake's own install_manifest.txt cannot serve: it is written from a CMake list, so a
# prefix holding ";" breaks every path in two lines, and CPack's staging installs overwrite
# it. Here the list of installed files is never split: what each install command adds to
# it is cut off by its length, and each path in that is the prefix, which holds as many ";"
# as it holds, then a part of our own, which holds none.
cmake_policy(VERSION 3.20)
get_property(yubin_role GLOBAL PROPERTY CMAKE_ROLE)
if(yubin_role STREQUAL "CPACK")
  return()
endif()
include("${CMAKE_CURRENT_LIST_DIR}/TakePiece.cmake")

# A line break would split a line of the records; CMake makes a backslash a folder break
# when it creates folders; a "." or ".." names a folder that the records cannot tell.
set(yubin_destdir "$ENV{DESTDIR}")
set(yubin_both "${CMAKE_INSTALL_PREFIX}${yubin_destdir}")
if(yubin_both MATCHES "[\n\\\\]")
  message(FATAL_ERROR "the prefix or DESTDIR holds a line break or a backslash, which the "
                      "uninstall could not take back faithfully; nothing was installed. "
                      "Prefix: ${CMAKE_INSTALL_PREFIX}; DESTDIR: ${yubin_destdir}")
endif()
if(CMAKE_INSTALL_PREFIX MATCHES "(^|/)\\.\\.?(/|$)")
  message(FATAL_ERROR "the prefix holds a \".\" or \"..\" folder; name the folder itself, "
                      "so that the uninstall takes back exactly this install; nothing was "
                      "installed: ${CMAKE_INSTALL_PREFIX}")
endif()
string(REGEX REPLACE "/+$" "" yubin_prefix "${CMAKE_INSTALL_PREFIX}")

# The folders of the records of an earlier install are ours while they are there.
set(yubin_folders "")
if(EXISTS "${yubin_folder_record}")
  file(READ "${yubin_folder_record}" yubin_earlier)
  while(NOT yubin_earlier STREQUAL "")
    yubin_take_piece(yubin_earlier "\n" yubin_folder)
    if(IS_DIRECTORY "${yubin_folder}" AND NOT IS_SYMLINK "${yubin_folder}")
      string(APPEND yubin_folders "${yubin_folder}\n")
    endif()
  endwhile()
endif()
file(WRITE "${yubin_folder_record}" "${yubin_folders}")
file(WRITE "${yubin_install_record}" "")

# The prefix and each folder the files go into are made here, one level at a time, and
# listed as they are made: CMake would make the same ones, but would not tell which were
# there before.
foreach(yubin_folder IN ITEMS "" ${yubin_install_folders})
  set(yubin_rest "${yubin_prefix}/${yubin_folder}")
  set(yubin_path "")
  while(NOT yubin_rest STREQUAL "")
    yubin_take_piece(yubin_rest "/" yubin_name)
    string(APPEND yubin_path "${yubin_name}")
    set(yubin_full "${yubin_destdir}${yubin_path}")
    if(NOT yubin_name STREQUAL "" AND NOT EXISTS "${yubin_full}" AND NOT IS_SYMLINK "${yubin_full}")
      file(MAKE_DIRECTORY "${yubin_full}")
      file(APPEND "${yubin_folder_record}" "${yubin_full}\n")
    endif()
    string(APPEND yubin_path "/")
  endwhile()
endforeach()

string(LENGTH "${CMAKE_INSTALL_MANIFEST_FILES}" yubin_length)
set_property(GLOBAL PROPERTY yubin_listed_length ${yubin_length})

# Called by CMake whenever an install command has added to its list of installed files,
# whether the command went through or failed. The list is read here, never taken from the
# watch's own argument, which CMake would expand once more ("$" and backslash).
function(yubin_record_installed variable access)
  if(NOT access STREQUAL "MODIFIED_ACCESS")
    return()
  endif()
  get_property(listed GLOBAL PROPERTY yubin_listed_length)
  string(LENGTH "${CMAKE_INSTALL_MANIFEST_FILES}" length)
  if(length LESS_EQUAL listed)
    return()
  endif()
  set_property(GLOBAL PROPERTY yubin_listed_length ${length})
  if(listed GREATER 0)
    math(EXPR listed "${listed} + 1")
  endif()
  string(SUBSTRING "${CMAKE_INSTALL_MANIFEST_FILES}" ${listed} -1 added)
  string(LENGTH "${yubin_prefix}/" prefix_length)
  set(lines "")
  set(problem "")
  while(NOT added STREQUAL "")
    string(FIND "${added}" "${yubin_prefix}/" at)
    if(NOT at EQUAL 0)
      set(problem "an installed file lies outside the prefix ${yubin_prefix}: ${added}")
      break()
    endif()
    string(SUBSTRING "${added}" ${prefix_length} -1 added)
    yubin_take_piece(added ";" own)
    string(APPEND lines "${yubin_prefix}/${own}\n")
    string(FIND "${own}" "/" last REVERSE)
    set(folder "")
    if(last GREATER 0)
      string(SUBSTRING "${own}" 0 ${last} folder)
    endif()
    string(REGEX REPLACE "(^|/)\\.(/|$)" "\\1" folder "${folder}")
    string(REGEX REPLACE "/$" "" folder "${folder}")
    list(FIND yubin_install_folders "${folder}" known)
    if(NOT folder STREQUAL "" AND known EQUAL -1)
      string(CONCAT problem "an install rule writes into ${folder}, which is not among the "
                    "folders that the install record makes (yubin_install_folders)")
    elseif(IS_DIRECTORY "${yubin_destdir}${yubin_prefix}/${own}")
      # CMake copies a file into a folder that stands in its place.
      string(CONCAT problem "a folder stands where a file goes, and the file went into it: "
                    "${yubin_destdir}${yubin_prefix}/${own}")
    endif()
  endwhile()
  file(APPEND "${yubin_install_record}" "${lines}")
  if(NOT problem STREQUAL "")
    message(FATAL_ERROR "${problem}")
  endif()
endfunction()
variable_watch(CMAKE_INSTALL_MANIFEST_FILES yubin_record_installed)
