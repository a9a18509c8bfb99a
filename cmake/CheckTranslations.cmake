# Checks that the translations are complete: lupdate is run over the sources
# into copies of the .ts files, and the copies must hold no text without its
# translation (unfinished) and none the sources no longer have (vanished or
# obsolete). The files themselves are not changed.
#   -DLUPDATE=<lupdate> -DSOURCES=<list file> -DINCLUDE_DIR=<folder> -DTS_DIR=<folder>
#   -DWORK_DIR=<folder>
# Each .ts file is checked as the update target makes it: tintnote_ru.ts holds
# the plural forms only.
set(failures "")
file(MAKE_DIRECTORY "${WORK_DIR}")
foreach(name tintnote_en tintnote_ru)
    set(copy "${WORK_DIR}/${name}.ts")
    file(COPY_FILE "${TS_DIR}/${name}.ts" "${copy}")
    set(options -source-language ru_RU -locations none -silent -I "${INCLUDE_DIR}")
    if(name STREQUAL "tintnote_ru")
        list(APPEND options -pluralonly)
    endif()
    execute_process(COMMAND "${LUPDATE}" ${options} "@${SOURCES}" -ts "${copy}"
                    RESULT_VARIABLE status ERROR_VARIABLE errors OUTPUT_QUIET)
    if(NOT status EQUAL 0)
        message(FATAL_ERROR "lupdate failed on ${name}.ts: ${errors}")
    endif()
    file(READ "${copy}" text)
    # One <message> element at a time: its source and whether it is finished.
    string(REGEX MATCHALL "<message[^>]*>([^<]|<[^/]|</[^m])*</message>" messages "${text}")
    foreach(message IN LISTS messages)
        if(message MATCHES "type=\"(unfinished|vanished|obsolete)\"")
            set(kind "${CMAKE_MATCH_1}")
            string(REGEX MATCH "<source>([^<]*)</source>" source "${message}")
            string(REPLACE "\n" "\\n" source "${CMAKE_MATCH_1}")
            string(APPEND failures "  ${name}.ts, ${kind}: ${source}\n")
        endif()
    endforeach()
endforeach()
if(failures)
    message(FATAL_ERROR "Translations not up to date (cmake --build build --target "
                        "update_translations, then translate):\n${failures}")
endif()
message(STATUS "Every text has its English translation and every plural its Russian forms")
