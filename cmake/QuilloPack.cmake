# The resource pack: every file under the assets folder, built into a static
# library under its resource name (the path below assets/ in upper case with
# backslashes, spaces as "_"), plus any extra file added under a chosen name.
#
#   quillo_assets_library(quillo_assets DIR ${PROJECT_SOURCE_DIR}/assets)
#       Makes the library. Anything that links it (the game, a test) gets the
#       pack installed before main() runs.
#
#   quillo_pack_extra(FILE /usr/share/fonts/truetype/liberation/LiberationSansNarrow-Bold.ttf
#                     NAME "FONTS\\LIBERATIONSANSNARROW-BOLD.TTF")
#       Adds a file from outside assets/ (a font from a Debian package, say)
#       under the given resource name. May be called anywhere in the top-level
#       CMakeLists.txt, before or after quillo_assets_library: the pack is
#       generated at the end of that file. The name is normalised like every
#       resource name (upper case, "/" to "\", " " to "_").
#
# The bytes go in with the assembler's .incbin, the index (sorted by name, so
# a lookup is a binary search) is generated C++; each asset file is a
# dependency of the generated object, and the folder is globbed again at every
# build, so adding, changing or removing an asset needs no edit anywhere.

function(_quillo_pack_name out path)
    string(TOUPPER "${path}" _n)
    string(REPLACE "/" "\\" _n "${_n}")
    string(REPLACE " " "_" _n "${_n}")
    set(${out} "${_n}" PARENT_SCOPE)
endfunction()

function(quillo_pack_extra)
    cmake_parse_arguments(ARG "" "FILE;NAME" "" ${ARGN})
    if(NOT ARG_FILE OR NOT ARG_NAME)
        message(FATAL_ERROR "quillo_pack_extra needs FILE and NAME")
    endif()
    get_filename_component(_abs "${ARG_FILE}" ABSOLUTE)
    if(NOT EXISTS "${_abs}")
        message(FATAL_ERROR "quillo_pack_extra: ${_abs} does not exist")
    endif()
    string(REPLACE "\\" "/" _n "${ARG_NAME}")
    _quillo_pack_name(_n "${_n}")
    set_property(GLOBAL APPEND PROPERTY QUILLO_PACK_EXTRA_NAMES "${_n}")
    set_property(GLOBAL APPEND PROPERTY QUILLO_PACK_EXTRA_FILES "${_abs}")
endfunction()

function(quillo_assets_library target)
    cmake_parse_arguments(ARG "" "DIR" "" ${ARGN})
    add_library(${target} STATIC)
    target_link_libraries(${target} PRIVATE quillo_engine)
    # The pack installs itself from a static initialiser; make every link of
    # the library keep that object.
    target_link_options(${target} INTERFACE "LINKER:--undefined=quillo_builtin_pack_anchor")
    # Deferred arguments are expanded when the call runs: pass the values now.
    cmake_language(EVAL CODE "cmake_language(DEFER CALL _quillo_pack_generate [[${target}]] [[${ARG_DIR}]])")
endfunction()

function(_quillo_pack_generate target dir)
    file(GLOB_RECURSE _files CONFIGURE_DEPENDS LIST_DIRECTORIES false RELATIVE "${dir}" "${dir}/*")
    set(_names "")
    foreach(rel IN LISTS _files)
        get_filename_component(_leaf "${rel}" NAME)
        if(_leaf MATCHES "^\\.")
            continue()  # hidden files (.gitkeep and the like) are no resources
        endif()
        _quillo_pack_name(_n "${rel}")
        list(APPEND _names "${_n}")
        string(MD5 _k "${_n}")
        if(DEFINED _path_${_k})
            message(FATAL_ERROR "Two assets share the resource name ${_n}")
        endif()
        set(_path_${_k} "${dir}/${rel}")
    endforeach()
    get_property(_xnames GLOBAL PROPERTY QUILLO_PACK_EXTRA_NAMES)
    get_property(_xfiles GLOBAL PROPERTY QUILLO_PACK_EXTRA_FILES)
    foreach(_n _f IN ZIP_LISTS _xnames _xfiles)
        string(MD5 _k "${_n}")
        if(DEFINED _path_${_k})
            message(FATAL_ERROR "The extra resource ${_n} clashes with another resource")
        endif()
        list(APPEND _names "${_n}")
        set(_path_${_k} "${_f}")
    endforeach()
    list(SORT _names COMPARE STRING CASE SENSITIVE)

    set(_asm "")
    set(_decl "")
    set(_index "")
    set(_deps "")
    set(_i 0)
    foreach(_n IN LISTS _names)
        string(MD5 _k "${_n}")
        set(_p "${_path_${_k}}")
        if(_p MATCHES "[\"\\\\]")
            message(FATAL_ERROR "Cannot pack ${_p}: quote or backslash in its path")
        endif()
        list(APPEND _deps "${_p}")
        set(_s "quillo_pack_${_i}")
        # One assembler statement per file keeps every string literal short
        # (a pedantic compiler warns about literals over 4095 characters).
        string(APPEND _asm "__asm__(\".pushsection .rodata.quillo_pack,\\\"a\\\",@progbits\\n\"\n"
                           "        \".balign 16\\n\"\n"
                           "        \".globl ${_s}_b\\n.hidden ${_s}_b\\n.globl ${_s}_e\\n.hidden ${_s}_e\\n\"\n"
                           "        \"${_s}_b:\\n.incbin \\\"${_p}\\\"\\n${_s}_e:\\n.byte 0\\n\"\n"
                           "        \".popsection\\n\");\n")
        string(APPEND _decl "extern \"C\" const unsigned char ${_s}_b[];\nextern \"C\" const unsigned char ${_s}_e[];\n")
        string(REPLACE "\\" "\\\\" _cn "${_n}")
        string(REPLACE "\"" "\\\"" _cn "${_cn}")
        set(_kind "Binary")
        if(_n MATCHES "\\.BMP$")
            set(_kind "Bitmap")
        endif()
        string(APPEND _index "    {\"${_cn}\", ${_s}_b, ${_s}_e, quillo::ResourceKind::${_kind}},\n")
        math(EXPR _i "${_i} + 1")
    endforeach()
    if(_i EQUAL 0)
        set(_index "    {\"\", nullptr, nullptr, quillo::ResourceKind::Binary},\n")
    endif()

    set(_out "${CMAKE_CURRENT_BINARY_DIR}/${target}_pack.cpp")
    file(GENERATE OUTPUT "${_out}" CONTENT
"// Generated by cmake/QuilloPack.cmake from the assets folder; do not edit.
#include \"engine/resources.h\"

${_asm}
${_decl}
namespace {

const quillo::ResourceEntry kEntries[] = {
${_index}};

const quillo::ResourcePack kPack{kEntries, ${_i}};

struct Install {
    Install() { quillo::SetBuiltInResourcePack(&kPack); }
} gInstall;

}  // namespace

extern \"C\" {
extern int quillo_builtin_pack_anchor;
int quillo_builtin_pack_anchor = ${_i};
}
")
    target_sources(${target} PRIVATE "${_out}")
    set_source_files_properties("${_out}" PROPERTIES OBJECT_DEPENDS "${_deps}")
    target_include_directories(${target} PRIVATE ${PROJECT_SOURCE_DIR})
    quillo_apply_settings(${target})
endfunction()
