# After the DOS program is linked: its size, and the memory it takes in its segment, printed
# by every build (the link itself fails when they stop fitting, src/platform/dos/yubin.ld).
add_custom_target(dos_size ALL
  COMMAND ${CMAKE_COMMAND} -DMAP=$<TARGET_FILE:yubin>.map -DPROGRAM=$<TARGET_FILE:yubin>
          -P ${PROJECT_SOURCE_DIR}/cmake/DosSize.cmake
  DEPENDS yubin VERBATIM)
