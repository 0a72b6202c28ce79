# Shared compile settings for every Quillo target: warnings, -Werror on request,
# and the sanitizer set chosen with QUILLO_SANITIZE (address;undefined or thread).

option(QUILLO_WERROR "Treat warnings as errors" OFF)
set(QUILLO_SANITIZE "" CACHE STRING "Sanitizers to build with: '', 'address;undefined' or 'thread'")

function(quillo_apply_settings target)
    target_compile_features(${target} PUBLIC cxx_std_20)
    target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor
                                             -Wcast-align -Wunused -Woverloaded-virtual)
    if(QUILLO_WERROR)
        target_compile_options(${target} PRIVATE -Werror)
    endif()
endfunction()

# Sanitizers apply to the whole build (objects and links alike) so that every
# library, test and tool is instrumented the same way.
if(QUILLO_SANITIZE)
    string(REPLACE ";" "," _quillo_san "${QUILLO_SANITIZE}")
    add_compile_options(-fsanitize=${_quillo_san} -fno-omit-frame-pointer -fno-sanitize-recover=all)
    add_link_options(-fsanitize=${_quillo_san})
endif()

# A library made of every .cpp below the given folders (globbed, so adding a file
# needs no edit here).
function(quillo_library target)
    cmake_parse_arguments(ARG "" "" "DIRS;LIBS;PUBLIC_LIBS" ${ARGN})
    set(_srcs "")
    foreach(dir IN LISTS ARG_DIRS)
        file(GLOB_RECURSE _found CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/${dir}/*.cpp)
        list(APPEND _srcs ${_found})
    endforeach()
    list(FILTER _srcs EXCLUDE REGEX ".*/main\\.cpp$")
    if(NOT _srcs)
        set(_empty ${CMAKE_CURRENT_BINARY_DIR}/${target}_empty.cpp)
        file(WRITE ${_empty} "// no sources yet\n")
        set(_srcs ${_empty})
    endif()
    add_library(${target} STATIC ${_srcs})
    target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR})
    target_link_libraries(${target} PRIVATE ${ARG_LIBS} PUBLIC ${ARG_PUBLIC_LIBS})
    quillo_apply_settings(${target})
endfunction()

# One GoogleTest binary per test folder: tests/<dir>/*.cpp -> test_<dir>.
function(quillo_test_dir dir)
    cmake_parse_arguments(ARG "" "" "LIBS" ${ARGN})
    file(GLOB _srcs CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/tests/${dir}/*.cpp)
    if(NOT _srcs)
        return()
    endif()
    string(REPLACE "/" "_" _name "test_${dir}")
    add_executable(${_name} ${_srcs})
    target_link_libraries(${_name} PRIVATE ${ARG_LIBS} GTest::gtest GTest::gtest_main Threads::Threads)
    target_include_directories(${_name} PRIVATE ${PROJECT_SOURCE_DIR}/tests)
    quillo_apply_settings(${_name})
    gtest_discover_tests(${_name} DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT 300)
endfunction()
