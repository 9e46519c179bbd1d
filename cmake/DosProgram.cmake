# After the DOS program is linked: its size, and the memory it takes in its segment, printed
# by every build (the link itself fails when they stop fitting, src/platform/dos/yubin.ld).
add_custom_target(dos_size ALL
  COMMAND ${CMAKE_COMMAND} -DMAP=$<TARGET_FILE:yubin>.map -DPROGRAM=$<TARGET_FILE:yubin>
          -P ${PROJECT_SOURCE_DIR}/cmake/DosSize.cmake
  DEPENDS yubin VERBATIM)

# The DOS download, yubin-VERSION-dos.zip, made by every build (cmake/DosDownload.cmake).
include(cmake/SourceDateEpoch.cmake)
yubin_source_date_epoch("${PROJECT_SOURCE_DIR}" yubin_epoch)
set(yubin_dos_zip "${PROJECT_BINARY_DIR}/yubin-${PROJECT_VERSION}-dos.zip")
add_custom_command(OUTPUT "${yubin_dos_zip}"
  COMMAND ${CMAKE_COMMAND} -DPROGRAM=$<TARGET_FILE:yubin> -DSOURCE_DIR=${PROJECT_SOURCE_DIR}
          -DSTAGE=${PROJECT_BINARY_DIR}/dos-download -DOUT=${yubin_dos_zip} -DEPOCH=${yubin_epoch}
          -P ${PROJECT_SOURCE_DIR}/cmake/DosDownload.cmake
  DEPENDS yubin ${PROJECT_SOURCE_DIR}/cmake/DosDownload.cmake ${PROJECT_SOURCE_DIR}/LICENSE
          ${PROJECT_SOURCE_DIR}/docs/dos/README.txt ${PROJECT_SOURCE_DIR}/docs/dos/README.ja.txt
          ${PROJECT_SOURCE_DIR}/examples/etc/NETWORK.DEF
          ${PROJECT_SOURCE_DIR}/examples/spool/mail/TARO.txt
  VERBATIM)
add_custom_target(dos_download ALL DEPENDS "${yubin_dos_zip}")
