# The Debian package that `cpack -G DEB` builds from a build folder: the files of the
# install rules (the program, its manual page, the documents and examples) under /usr.

set(CPACK_PACKAGE_NAME "yubin")
set(CPACK_PACKAGE_VERSION "${PROJECT_VERSION}")
set(CPACK_PACKAGE_VENDOR "yubin developers")
set(CPACK_PACKAGE_CONTACT "yubin developers")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "mail checker for DOS-style mailboxes")
# One paragraph, cut into lines that dpkg shows as they stand.
string(JOIN "\n" CPACK_PACKAGE_DESCRIPTION
  "yubin reads one mailbox file in the classic From-line layout with CR LF line"
  "ends, once and without changing it, and reports new mail through its output"
  "and exit status, so that a log-in script or batch file can branch on it. It"
  "can also list the unread messages, or every message with a Japanese status"
  "label, decodes ISO-2022-JP subjects to Shift_JIS, and finds the mailbox"
  "through the mail network's NETWORK.DEF and the environment.")
set(CPACK_PACKAGING_INSTALL_PREFIX "/usr")
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_PACKAGE_MAINTAINER "yubin developers")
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

include(CPack)
