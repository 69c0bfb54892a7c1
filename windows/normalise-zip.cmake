# Run by cpack after it writes the zip: repacks it with scripts/pack-zip, so
# that the same commit gives the same bytes. Its files carry the commit's date.
include("${CPACK_DRIFTMOOR_SOURCE_DIR}/cmake/source_date_epoch.cmake")
source_date_epoch("${CPACK_DRIFTMOOR_SOURCE_DIR}" epoch)
set(ENV{SOURCE_DATE_EPOCH} "${epoch}")
foreach(zip IN LISTS CPACK_PACKAGE_FILES)
    execute_process(COMMAND "${CPACK_DRIFTMOOR_SOURCE_DIR}/scripts/pack-zip" "${zip}" "${zip}"
        RESULT_VARIABLE failed)
    if(failed)
        message(FATAL_ERROR "scripts/pack-zip could not normalise ${zip}")
    endif()
endforeach()
