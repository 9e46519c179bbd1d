# The packages CPack builds from a build folder: `cpack -G DEB` on Debian (the install rules'
# files under /usr, with the copyright file and change log Debian asks for), and `cpack -G ZIP`
# in the cross build, the Windows download yubin-VERSION-win64.zip.

set(YUBIN_PACKAGE_MAINTAINER "The yubin developers <maintainers@yubin.invalid>" CACHE STRING
  "Maintainer of the Debian package, as Name <address>")

set(CPACK_PACKAGE_NAME "yubin")
set(CPACK_PACKAGE_VERSION "${PROJECT_VERSION}")
set(CPACK_PACKAGE_VENDOR "The yubin developers")
set(CPACK_PACKAGE_CONTACT "${YUBIN_PACKAGE_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "mail checker for DOS-style mailboxes")
# One paragraph, cut into lines that dpkg shows as they stand.
string(JOIN "\n" CPACK_PACKAGE_DESCRIPTION
  "yubin reads one mailbox file in the classic From-line layout with CR LF line"
  "ends, once and without changing it, and reports new mail through its output"
  "and exit status, so that a log-in script or batch file can branch on it. It"
  "can also list the unread messages, or every message with a Japanese status"
  "label, decodes ISO-2022-JP subjects to Shift_JIS, and finds the mailbox"
  "through the mail network's NETWORK.DEF and the environment.")
set(CPACK_RESOURCE_FILE_LICENSE "${PROJECT_SOURCE_DIR}/LICENSE")
set(CPACK_STRIP_FILES ON)
# The same source gives the same package bytes: one time for every member, and modes and
# owners that do not depend on the builder's umask or user.
set(CPACK_YUBIN_SOURCE_DIR "${PROJECT_SOURCE_DIR}")
set(CPACK_PROJECT_CONFIG_FILE "${PROJECT_SOURCE_DIR}/cmake/CPackReproducible.cmake")
set(CPACK_PRE_BUILD_SCRIPTS "${PROJECT_SOURCE_DIR}/cmake/CPackFolderModes.cmake")
set(CPACK_POST_BUILD_SCRIPTS "${PROJECT_SOURCE_DIR}/cmake/CPackArModes.cmake"
                             "${PROJECT_SOURCE_DIR}/cmake/CPackZipOwners.cmake")

if(WIN32)
  # The download unpacks into a folder "yubin": the program takes its name from its own
  # path up to the first dot, so the folder may not be named after the version.
  set(CPACK_GENERATOR ZIP)
  set(CPACK_PACKAGE_FILE_NAME "yubin-${PROJECT_VERSION}-win64")
  set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY OFF)
  set(CPACK_PACKAGING_INSTALL_PREFIX "/yubin")
  include(CPack)
  return()
endif()

set(CPACK_PACKAGING_INSTALL_PREFIX "/usr")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${YUBIN_PACKAGE_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_SECTION "mail")
set(CPACK_DEBIAN_PACKAGE_PRIORITY "optional")
set(CPACK_DEBIAN_FILE_NAME "DEB-DEFAULT")

# The program needs the C and C++ runtime only. dpkg-shlibdeps finds the exact versions;
# without it the two runtime packages are named outright.
find_program(YUBIN_DPKG_SHLIBDEPS dpkg-shlibdeps)
if(YUBIN_DPKG_SHLIBDEPS)
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
else()
  set(CPACK_DEBIAN_PACKAGE_DEPENDS "libc6, libstdc++6, libgcc-s1")
endif()

# The licence in the machine-readable copyright format, its text taken from LICENSE: each
# line indented by one blank, an empty line written as " .".
file(READ "${PROJECT_SOURCE_DIR}/LICENSE" yubin_license)
string(REGEX REPLACE "^MIT License\n\n" "" yubin_license "${yubin_license}")
string(REGEX REPLACE "^Copyright \\(c\\) ([^\n]*)\n\n" "" yubin_license "${yubin_license}")
string(STRIP "${yubin_license}" yubin_license)
string(REGEX REPLACE "\n\n" "\n.\n" yubin_license "${yubin_license}")
string(REGEX REPLACE "\n" "\n " yubin_license " ${yubin_license}")
set(yubin_copyright "${PROJECT_BINARY_DIR}/package/copyright")
file(WRITE "${yubin_copyright}"
  "Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/\n"
  "Upstream-Name: yubin\n"
  "\n"
  "Files: *\n"
  "Copyright: 2026 The yubin developers\n"
  "License: Expat\n"
  "${yubin_license}\n")
install(FILES "${yubin_copyright}" DESTINATION ${CMAKE_INSTALL_DOCDIR})

# The change log is NEWS.md, in the Debian form that lintian and the Debian tools read for
# a package without a Debian revision, compressed as Debian keeps change logs.
set(yubin_changelog "${PROJECT_BINARY_DIR}/package/changelog")
add_custom_command(OUTPUT "${yubin_changelog}.gz"
  COMMAND ${CMAKE_COMMAND} -DNEWS=${PROJECT_SOURCE_DIR}/NEWS.md -DVERSION=${PROJECT_VERSION}
          "-DMAINTAINER=${YUBIN_PACKAGE_MAINTAINER}" -DOUTPUT=${yubin_changelog}
          -P ${PROJECT_SOURCE_DIR}/cmake/DebianChangelog.cmake
  COMMAND ${CMAKE_COMMAND} -DINPUT=${yubin_changelog} -DOUTPUT=${yubin_changelog}.gz
          -P ${PROJECT_SOURCE_DIR}/cmake/Gzip.cmake
  DEPENDS ${PROJECT_SOURCE_DIR}/NEWS.md ${PROJECT_SOURCE_DIR}/cmake/DebianChangelog.cmake
          ${PROJECT_SOURCE_DIR}/cmake/TakePiece.cmake
          ${PROJECT_SOURCE_DIR}/cmake/Gzip.cmake
  COMMENT "Writing the Debian change log from NEWS.md" VERBATIM)
add_custom_target(yubin_changelog ALL DEPENDS "${yubin_changelog}.gz")
install(FILES "${yubin_changelog}.gz" DESTINATION ${CMAKE_INSTALL_DOCDIR})

# The compiler's identification in .comment is of no use in an installed program.
if(CMAKE_OBJCOPY)
  install(CODE "execute_process(COMMAND \"${CMAKE_OBJCOPY}\" --remove-section=.comment
    \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/$<TARGET_FILE_NAME:yubin>\"
    COMMAND_ERROR_IS_FATAL ANY)")
endif()

include(CPack)
