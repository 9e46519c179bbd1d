# cmake -DMANIFEST=build/install_manifest.txt -P Uninstall.cmake, run by the `uninstall`
# target: removes every file that the last `cmake --install` of the build folder wrote,
# as its install manifest lists them; the manifest leaves DESTDIR out, so an install into a
# DESTDIR is taken back with the same DESTDIR. Folders stay, even when left empty: bin/ or
# share/man/ may hold other programs' files.
if(NOT EXISTS "${MANIFEST}")
  message(FATAL_ERROR "${MANIFEST} is missing: nothing was installed from this build folder")
endif()
file(STRINGS "${MANIFEST}" installed)
foreach(file IN LISTS installed)
  set(file "$ENV{DESTDIR}${file}")
  if(EXISTS "${file}" OR IS_SYMLINK "${file}")
    message(STATUS "Removing: ${file}")
    file(REMOVE "${file}")
    if(EXISTS "${file}")
      message(FATAL_ERROR "could not remove ${file}")
    endif()
  else()
    message(STATUS "Already gone: ${file}")
  endif()
endforeach()
