# The help put together for Windows (cmake/StageHelp.cmake) names WinRAR and
# never the console rar, in both languages, and keeps no platform mark.
#   cmake -DHELP=<resources/help> -DSTAGE=<cmake/StageHelp.cmake> -DWORK=<folder> -P check-help-windows.cmake
foreach(language ru en)
    execute_process(
        COMMAND ${CMAKE_COMMAND} -DSOURCE=${HELP}/${language} -DSHARED=${HELP} -DPLATFORM=windows
                -DOUTPUT=${WORK}/${language} -P ${STAGE}
        RESULT_VARIABLE result)
    if(NOT result EQUAL 0)
        message(FATAL_ERROR "staging the ${language} help for Windows failed")
    endif()
    file(GLOB pages ${WORK}/${language}/*.htm)
    set(named FALSE)
    foreach(page IN LISTS pages)
        file(READ ${page} text)
        if(text MATCHES "<b>rar</b>|<!--/?(posix|windows)-->")
            message(FATAL_ERROR "${page}: the console rar or a platform mark in the Windows help")
        endif()
        if(text MATCHES "WinRAR")
            set(named TRUE)
        endif()
    endforeach()
    if(NOT named)
        message(FATAL_ERROR "the ${language} help for Windows never names WinRAR")
    endif()
endforeach()
message(STATUS "The Windows help names WinRAR, in both languages")
