# Packs the folder's members into a tarball that depends on nothing but their
# names and bytes: fixed order, owner, permissions and time (the commit's),
# and no name or time in the gzip header.
#   cmake -DSOURCE=... -DFOLDER=... -DMEMBERS=a,b,... -DTARBALL=... -P pack-tarball.cmake
include("${SOURCE}/cmake/source_date_epoch.cmake")
source_date_epoch("${SOURCE}" epoch)
get_filename_component(parent "${FOLDER}" DIRECTORY)
get_filename_component(name "${FOLDER}" NAME)
string(REPLACE "," ";" members "${MEMBERS}")
list(TRANSFORM members PREPEND "${name}/")
execute_process(
    COMMAND tar --create --format=gnu --no-recursion "--mtime=@${epoch}" --owner=0 --group=0 --numeric-owner
        --mode=u=rwX,go=rX -C "${parent}" "${name}" ${members}
    COMMAND gzip -9n
    OUTPUT_FILE "${TARBALL}.part" RESULTS_VARIABLE results)
if(NOT results STREQUAL "0;0")
    file(REMOVE "${TARBALL}.part")
    message(FATAL_ERROR "packing ${TARBALL} failed: tar and gzip exited with ${results}")
endif()
file(RENAME "${TARBALL}.part" "${TARBALL}")
