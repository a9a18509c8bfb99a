# Type-checks the Windows side of the program with the MinGW-w64 cross
# compiler against Qt's headers as this system installs them: nothing is
# built or linked, but every source the Windows build compiles has to parse
# and type-check there, Win32 calls included.
#
# cmake -DCOMPILER=<g++> -DTARGETS=<file> -DFLAGS=<file> -P CheckWindows.cmake
# TARGETS names one file per target: its compile definitions, a line "--",
# then its sources.
file(STRINGS "${FLAGS}" flags)
file(STRINGS "${TARGETS}" lists)
set(failed "")
set(count 0)
foreach(list IN LISTS lists)
    file(STRINGS "${list}" lines)
    set(definitions "")
    set(sources "")
    set(in_sources FALSE)
    foreach(line IN LISTS lines)
        if(line STREQUAL "--")
            set(in_sources TRUE)
        elseif(line STREQUAL "")
        elseif(in_sources)
            list(APPEND sources "${line}")
        else()
            list(APPEND definitions "-D${line}")
        endif()
    endforeach()
    foreach(source IN LISTS sources)
        math(EXPR count "${count} + 1")
        execute_process(COMMAND "${COMPILER}" ${flags} ${definitions} "${source}"
                        RESULT_VARIABLE result)
        if(NOT result EQUAL 0)
            list(APPEND failed "${source}")
        endif()
    endforeach()
endforeach()
if(failed)
    list(JOIN failed "\n  " lines)
    message(FATAL_ERROR "Windows type check failed for:\n  ${lines}")
endif()
message(STATUS "Windows type check: ${count} sources type-check")
