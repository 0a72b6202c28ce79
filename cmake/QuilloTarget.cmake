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
    # A sanitized Debug build optimises a little, as the sanitizers' own
    # guides advise: the reports still name the right lines, and the suite,
    # the monkey soak and the fuzz targets run several times faster than at
    # -O0 (the whole address-sanitizer suite in a third of the time).
    add_compile_options($<$<CONFIG:Debug>:-O1>)
endif()

# A library made of every .cpp below the given folders (globbed, so adding a file
# needs no edit here). Its include root offers only its own folders (links in
# the build tree), so a file reaches only its own folder and the folders its
# library depends on: an upward include does not build.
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
    set(_root ${CMAKE_BINARY_DIR}/floors/${target})
    foreach(dir IN LISTS ARG_DIRS)
        if(NOT IS_SYMLINK ${_root}/${dir})
            file(MAKE_DIRECTORY ${_root})
            file(CREATE_LINK ${PROJECT_SOURCE_DIR}/${dir} ${_root}/${dir} SYMBOLIC)
        endif()
    endforeach()
    target_include_directories(${target} PUBLIC ${_root})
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
    # Tests stand above every floor: each may use the harness of shell/.
    target_link_libraries(${_name} PRIVATE ${ARG_LIBS} quillo_shell GTest::gtest GTest::gtest_main
                                           Threads::Threads)
    target_include_directories(${_name} PRIVATE ${PROJECT_SOURCE_DIR}/tests)
    # GoogleTest's header is parsed once per test binary, not once per file.
    target_precompile_headers(${_name} PRIVATE <gtest/gtest.h>)
    quillo_apply_settings(${_name})
    _quillo_thread_suites(_threaded "${_srcs}")
    if(NOT _threaded)
        gtest_discover_tests(${_name} DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT 300)
        return()
    endif()
    # Suites that run two threads carry the "threads" label (the thread
    # sanitizer runs that label); the rest of the binary runs unlabelled.
    list(JOIN _threaded ":" _filter)
    gtest_discover_tests(${_name} DISCOVERY_TIMEOUT 60 TEST_FILTER "${_filter}"
                         PROPERTIES TIMEOUT 300 LABELS threads)
    gtest_discover_tests(${_name} DISCOVERY_TIMEOUT 60 TEST_FILTER "-${_filter}"
                         PROPERTIES TIMEOUT 300)
endfunction()

# The GoogleTest filter patterns of every suite in the given test sources that
# runs two threads: a file counts when it, or a header of tests/ it includes,
# starts the headless harness or a thread of its own.
function(_quillo_thread_suites out srcs)
    set(_two_threads "HeadlessSession|InGame\\(|std::thread|std::jthread|std::async")
    set(_patterns "")
    foreach(src IN LISTS srcs)
        file(READ ${src} _text)
        set(_uses FALSE)
        if(_text MATCHES "${_two_threads}")
            set(_uses TRUE)
        else()
            string(REGEX MATCHALL "#include \"[^\"]+\\.h\"" _incs "${_text}")
            foreach(inc IN LISTS _incs)
                string(REGEX REPLACE "#include \"([^\"]+)\"" "\\1" _h "${inc}")
                get_filename_component(_dir ${src} DIRECTORY)
                foreach(cand IN ITEMS ${_dir}/${_h} ${PROJECT_SOURCE_DIR}/tests/${_h})
                    if(EXISTS ${cand})
                        file(READ ${cand} _htext)
                        if(_htext MATCHES "${_two_threads}")
                            set(_uses TRUE)
                        endif()
                    endif()
                endforeach()
            endforeach()
        endif()
        if(_uses)
            string(REGEX MATCHALL "(TEST|TEST_F|TEST_P|TYPED_TEST)\\([ \n]*[A-Za-z0-9_]+" _decls "${_text}")
            foreach(d IN LISTS _decls)
                string(REGEX REPLACE ".*\\([ \n]*" "" _suite "${d}")
                list(APPEND _patterns "${_suite}.*" "*/${_suite}.*" "${_suite}/*")
            endforeach()
        endif()
    endforeach()
    list(REMOVE_DUPLICATES _patterns)
    set(${out} "${_patterns}" PARENT_SCOPE)
endfunction()
