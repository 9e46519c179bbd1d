# Run by cpack on its staging tree before it packs (CPACK_PRE_BUILD_SCRIPTS). The install
# rules give every file its mode, but the folders an install makes on its way carry the
# builder's umask: each is made 0755, the same for every builder.
file(GLOB_RECURSE entries LIST_DIRECTORIES true "${CPACK_TEMPORARY_DIRECTORY}/*")
foreach(entry IN LISTS entries)
  if(IS_DIRECTORY "${entry}")
    file(CHMOD "${entry}" PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE
                                      GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
  endif()
endforeach()
