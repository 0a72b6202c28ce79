# What `cmake --install` puts in place: the program, its desktop entry, the crab
# icon in the hicolor sizes, the AppStream metainfo and a man page made from
# the program's own --help text (help2man runs the freshly built binary, so the
# page never drifts from the help).

include(GNUInstallDirs)

install(TARGETS quillo RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${PROJECT_SOURCE_DIR}/data/quillo.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)

foreach(_size IN ITEMS 16 32 48 64 128 256)
    install(FILES ${PROJECT_SOURCE_DIR}/data/icons/quillo-${_size}.png
            DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${_size}x${_size}/apps
            RENAME quillo.png)
endforeach()
install(FILES ${PROJECT_SOURCE_DIR}/data/icons/quillo.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)

set(QUILLO_METAINFO ${CMAKE_BINARY_DIR}/data/quillo.metainfo.xml)
configure_file(${PROJECT_SOURCE_DIR}/data/quillo.metainfo.xml ${QUILLO_METAINFO} @ONLY)
install(FILES ${QUILLO_METAINFO} DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

find_program(HELP2MAN help2man)
if(HELP2MAN)
    set(QUILLO_MANPAGE ${CMAKE_BINARY_DIR}/data/quillo.6)
    add_custom_command(
        OUTPUT ${QUILLO_MANPAGE}
        COMMAND ${HELP2MAN} --no-info --section=6 --source=Quillo
                "--name=an arcade game: a crab on the beach and the sea floor" --output=${QUILLO_MANPAGE} $<TARGET_FILE:quillo>
        DEPENDS quillo
        COMMENT "Writing the man page from quillo --help"
        VERBATIM)
    add_custom_target(quillo_manpage ALL DEPENDS ${QUILLO_MANPAGE})
    install(FILES ${QUILLO_MANPAGE} DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
else()
    message(WARNING "help2man not found (Debian package help2man): no man page is built")
endif()

if(QUILLO_TESTS)
    # The desktop entry and the metainfo as the desktop's own checkers read
    # them; then an install into a temporary prefix whose program is started.
    find_program(DESKTOP_FILE_VALIDATE desktop-file-validate REQUIRED)
    find_program(APPSTREAMCLI appstreamcli REQUIRED)
    add_test(NAME install.desktop_entry
             COMMAND ${DESKTOP_FILE_VALIDATE} ${PROJECT_SOURCE_DIR}/data/quillo.desktop)
    # The game has no web domain of its own to build a reverse-DNS id from,
    # so its id is its desktop entry's name; that one note stays a note.
    add_test(NAME install.metainfo
             COMMAND ${APPSTREAMCLI} validate --no-net --pedantic
                     --override=cid-desktopapp-is-not-rdns=info ${QUILLO_METAINFO})
    add_test(NAME install.prefix
             COMMAND ${PROJECT_SOURCE_DIR}/tests/install/install_and_run.sh ${CMAKE_BINARY_DIR})
    set_tests_properties(install.prefix PROPERTIES TIMEOUT 120)
endif()
