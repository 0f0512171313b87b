# Installing: the four programs in bin/, the shipped files in share/vabrel/
# (where an installed ticker looks for them, beside its bin/ folder), the
# desktop entry, the AppStream metadata, the icon in the hicolor theme and a
# man page per program.
include(GNUInstallDirs)

set(VABREL_APP_ID org.vabrel.Vabrel)
install(TARGETS vabrel vabrelsettings stopvabrel spanfix RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(DIRECTORY ${PROJECT_SOURCE_DIR}/data/ DESTINATION ${CMAKE_INSTALL_DATADIR}/vabrel
        PATTERN ${VABREL_APP_ID}.desktop EXCLUDE
        PATTERN ${VABREL_APP_ID}.metainfo.xml EXCLUDE
        PATTERN icons EXCLUDE)
install(FILES ${PROJECT_SOURCE_DIR}/data/${VABREL_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${PROJECT_SOURCE_DIR}/data/${VABREL_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(DIRECTORY ${PROJECT_SOURCE_DIR}/data/icons/hicolor DESTINATION ${CMAKE_INSTALL_DATADIR}/icons)
install(FILES ${PROJECT_SOURCE_DIR}/data/vabrel.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
install(FILES ${PROJECT_SOURCE_DIR}/docs/man/vabrel.1 ${PROJECT_SOURCE_DIR}/docs/man/vabrelsettings.1
              ${PROJECT_SOURCE_DIR}/docs/man/stopvabrel.1 ${PROJECT_SOURCE_DIR}/docs/man/spanfix.1
        DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)

# A program run from the build folder finds the shipped files through this
# link, as an installed one finds share/vabrel.
if(NOT EXISTS ${PROJECT_BINARY_DIR}/data)
  file(CREATE_LINK ${PROJECT_SOURCE_DIR}/data ${PROJECT_BINARY_DIR}/data SYMBOLIC)
endif()
