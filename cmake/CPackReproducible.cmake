# Read by cpack before it packs (CPACK_PROJECT_CONFIG_FILE): the same source gives the same
# package bytes. CPack stamps SOURCE_DATE_EPOCH, when set, on every member of the .deb and
# the ZIP, so it is set here to the time of the source (SourceDateEpoch.cmake). The ZIP
# keeps its times as local time of day: UTC makes them the same wherever it is packed.
include("${CMAKE_CURRENT_LIST_DIR}/SourceDateEpoch.cmake")
yubin_source_date_epoch("${CPACK_YUBIN_SOURCE_DIR}" yubin_epoch)
set(ENV{SOURCE_DATE_EPOCH} "${yubin_epoch}")
set(ENV{TZ} UTC0)
