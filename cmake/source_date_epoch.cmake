# The time stamp of what a build packs: SOURCE_DATE_EPOCH when the release
# sets it, else the last commit's time, else 1980-01-01 (where zip time begins).
function(source_date_epoch source_dir out)
    set(epoch "$ENV{SOURCE_DATE_EPOCH}")
    if(NOT epoch)
        execute_process(COMMAND git -C "${source_dir}" log -1 --format=%ct
            OUTPUT_VARIABLE epoch OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE failed ERROR_QUIET)
        if(failed OR NOT epoch)
            set(epoch 315532800)
        endif()
    endif()
    set(${out} "${epoch}" PARENT_SCOPE)
endfunction()
