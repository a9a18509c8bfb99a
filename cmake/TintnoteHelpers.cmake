# Shared test data lives beside the project, not in it: the folder
# ../shared/fixtures next to the source folder, or wherever
# TINTNOTE_FIXTURES_DIR names. Tests that need it skip, and say so, without it.
set(TINTNOTE_FIXTURES_DIR "" CACHE PATH "Shared test data (default: ../shared/fixtures)")
set(tintnote_fixtures "${TINTNOTE_FIXTURES_DIR}")
if(NOT tintnote_fixtures AND EXISTS "${PROJECT_SOURCE_DIR}/../shared/fixtures")
    get_filename_component(tintnote_fixtures "${PROJECT_SOURCE_DIR}/../shared/fixtures" ABSOLUTE)
endif()
if(tintnote_fixtures)
    message(STATUS "Shared test data: ${tintnote_fixtures}")
else()
    message(STATUS "Shared test data: not found; the tests that need it will skip")
endif()

# tintnote_add_test(<name> SOURCES <files...> LIBS <targets...>)
# One QtTest executable per unit, registered with CTest. Tests run on the
# offscreen platform plugin unless they need nothing from Qt Gui at all.
function(tintnote_add_test name)
    cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
    add_executable(${name} ${ARG_SOURCES})
    target_link_libraries(${name} PRIVATE Qt6::Test ${ARG_LIBS})
    target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests)
    add_test(NAME ${name} COMMAND ${name})
    set_tests_properties(${name} PROPERTIES
        ENVIRONMENT "QT_QPA_PLATFORM=offscreen;TINTNOTE_SOURCE_DIR=${PROJECT_SOURCE_DIR};TINTNOTE_FIXTURES=${tintnote_fixtures}")
endfunction()

# tintnote_check_on_windows(<target> <files...>)
# Records C++ sources of <target> that the Windows build compiles, for the
# Windows type check (target check-windows), which compiles them with the
# target's compile definitions.
function(tintnote_check_on_windows target)
    foreach(source IN LISTS ARGN)
        if(source MATCHES "\\.cpp$")
            get_filename_component(path "${source}" ABSOLUTE BASE_DIR "${CMAKE_CURRENT_SOURCE_DIR}")
            set_property(TARGET ${target} APPEND PROPERTY TINTNOTE_WINDOWS_SOURCES "${path}")
        endif()
    endforeach()
    set_property(GLOBAL APPEND PROPERTY TINTNOTE_WINDOWS_TARGETS ${target})
endfunction()

# tintnote_add_library(<name> SOURCES <files...> [POSIX_SOURCES <files...>]
#                      [WINDOWS_SOURCES <files...>] LIBS <targets...>)
# A static library of the program. A platform service keeps each side in a
# file of its own (<unit>_posix.cpp, <unit>_win.cpp); the build takes the
# side of the platform it builds for, and the Windows syntax check is given
# SOURCES and WINDOWS_SOURCES.
function(tintnote_add_library name)
    cmake_parse_arguments(ARG "" "" "SOURCES;POSIX_SOURCES;WINDOWS_SOURCES;LIBS" ${ARGN})
    if(WIN32)
        set(platform_sources ${ARG_WINDOWS_SOURCES})
    else()
        set(platform_sources ${ARG_POSIX_SOURCES})
    endif()
    add_library(${name} STATIC ${ARG_SOURCES} ${platform_sources})
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(${name} PUBLIC ${ARG_LIBS})
    tintnote_check_on_windows(${name} ${ARG_SOURCES} ${ARG_WINDOWS_SOURCES})
endfunction()
