# quillet_library(<name> [DEPS <targets>...]): one static library from every .cpp/.h in the
# calling folder, so adding a file needs no edit here.
function(quillet_library name)
    cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
    file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
    add_library(${name} STATIC ${sources})
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(${name} PUBLIC ${ARG_DEPS})
endfunction()

# quillet_test(<file> [LABEL <label>] [DEPS <targets>...] [SUPPORT <support library>]): one test
# executable per test file; SUPPORT (the main and helpers) defaults to quillet_test_support.
function(quillet_test file)
    cmake_parse_arguments(ARG "" "LABEL;SUPPORT" "DEPS;ENV" ${ARGN})
    if(NOT ARG_SUPPORT)
        set(ARG_SUPPORT quillet_test_support)
    endif()
    get_filename_component(name ${file} NAME_WE)
    add_executable(${name} ${file})
    target_link_libraries(${name} PRIVATE ${ARG_DEPS} GTest::gtest GTest::gmock Qt6::Test ${ARG_SUPPORT})
    add_test(NAME ${name} COMMAND ${name})
    set_tests_properties(${name} PROPERTIES LABELS "${ARG_LABEL}" ENVIRONMENT "${ARG_ENV}" TIMEOUT 600)
endfunction()
