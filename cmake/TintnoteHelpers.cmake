# Shared test data lives beside the project, not in it.
if(NOT DEFINED TINTNOTE_FIXTURES_DIR)
    if(EXISTS "${PROJECT_SOURCE_DIR}/../shared/fixtures")
        get_filename_component(TINTNOTE_FIXTURES_DIR "${PROJECT_SOURCE_DIR}/../shared/fixtures" ABSOLUTE)
    elseif(EXISTS "/work/shared/fixtures")
        set(TINTNOTE_FIXTURES_DIR "/work/shared/fixtures")
    else()
        set(TINTNOTE_FIXTURES_DIR "")
    endif()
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
        ENVIRONMENT "QT_QPA_PLATFORM=offscreen;TINTNOTE_SOURCE_DIR=${PROJECT_SOURCE_DIR};TINTNOTE_FIXTURES=${TINTNOTE_FIXTURES_DIR}")
endfunction()

# tintnote_add_library(<name> [WIDGETS] SOURCES ... LIBS ...)
function(tintnote_add_library name)
    cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
    add_library(${name} STATIC ${ARG_SOURCES})
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(${name} PUBLIC ${ARG_LIBS})
endfunction()
