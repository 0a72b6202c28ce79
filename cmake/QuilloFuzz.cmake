# libFuzzer targets under fuzz/, built with clang when QUILLO_FUZZ is on:
#
#   cmake -S . -B build/fuzz -G Ninja -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
#         -DQUILLO_FUZZ=ON -DQUILLO_TESTS=OFF "-DQUILLO_SANITIZE=address;undefined"
#   build/fuzz/fuzz_picture -max_total_time=60 new-corpus fuzz/corpus/picture
#
# Every library is built with coverage feedback; one program per
# fuzz/fuzz_*.cpp is added at the end of the top-level list. A target's extra
# libFuzzer flags (one a line, "#" starts a comment) stand in
# fuzz/fuzz_<name>.options; .ci/run passes them on.

option(QUILLO_FUZZ "Build the libFuzzer targets (needs clang)" OFF)

if(QUILLO_FUZZ)
    if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
        message(FATAL_ERROR "QUILLO_FUZZ needs clang (-DCMAKE_CXX_COMPILER=clang++)")
    endif()
    add_compile_options(-fsanitize=fuzzer-no-link)
    cmake_language(DEFER CALL _quillo_fuzz_targets)
endif()

function(_quillo_fuzz_targets)
    file(GLOB _srcs CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/fuzz/fuzz_*.cpp)
    foreach(src IN LISTS _srcs)
        get_filename_component(_n ${src} NAME_WE)
        add_executable(${_n} ${src})
        target_link_libraries(${_n} PRIVATE quillo_frontend)
        target_link_options(${_n} PRIVATE -fsanitize=fuzzer)
        quillo_apply_settings(${_n})
    endforeach()
endfunction()
