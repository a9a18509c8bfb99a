# Type-checks the Windows side of the program with the MinGW-w64 cross
# compiler against Qt's headers as this system installs them: nothing is
# built or linked, but every source the Windows build compiles has to parse
# and type-check there, Win32 calls included.
#
# cmake -DCOMPILER=<g++> -DSOURCES=<list file> -DFLAGS=<list file> -P CheckWindows.cmake
file(STRINGS "${SOURCES}" sources)
file(STRINGS "${FLAGS}" flags)
set(failed "")
list(LENGTH sources count)
foreach(source IN LISTS sources)
    execute_process(COMMAND "${COMPILER}" ${flags} "${source}" RESULT_VARIABLE result)
    if(NOT result EQUAL 0)
        list(APPEND failed "${source}")
    endif()
endforeach()
if(failed)
    list(JOIN failed "\n  " lines)
    message(FATAL_ERROR "Windows syntax check failed for:\n  ${lines}")
endif()
message(STATUS "Windows syntax check: ${count} sources type-check")
