# Installs the bundle as a desktop application under the prefix:
#   lib/fenwix/bin/fenwix and lib/fenwix/Resources/  the bundle, whole
#   bin/fenwix                                       a link to its program
#   share/applications/org.fenwix.Fenwix.desktop     its desktop entry
#   share/icons/hicolor/*/apps/org.fenwix.Fenwix.*   its icon
#   share/metainfo/org.fenwix.Fenwix.metainfo.xml    what software centres show
# The program finds Resources from its own resolved path, so the link
# starts it from anywhere.
set(install_bundle lib/fenwix)
set(install_id org.fenwix.Fenwix)

install(TARGETS fenwix RUNTIME DESTINATION ${install_bundle}/bin)
install(DIRECTORY ${FENWIX_RESOURCES_DIR}/ DESTINATION ${install_bundle}/Resources)

# A relative link, so the installed tree can move as a whole.
set(install_launcher ${CMAKE_BINARY_DIR}/launcher/fenwix)
file(MAKE_DIRECTORY ${CMAKE_BINARY_DIR}/launcher)
file(CREATE_LINK ../${install_bundle}/bin/fenwix ${install_launcher} SYMBOLIC)
install(PROGRAMS ${install_launcher} DESTINATION bin)

install(FILES ${CMAKE_SOURCE_DIR}/resources/desktop/${install_id}.desktop DESTINATION share/applications)
install(FILES ${CMAKE_SOURCE_DIR}/resources/desktop/${install_id}.metainfo.xml
        DESTINATION share/metainfo)
install(FILES ${CMAKE_SOURCE_DIR}/resources/desktop/AppIcon.svg
        DESTINATION share/icons/hicolor/scalable/apps RENAME ${install_id}.svg)
foreach(size IN LISTS FENWIX_ICON_SIZES)
  install(FILES ${FENWIX_RESOURCES_DIR}/AppIcon${size}.png
          DESTINATION share/icons/hicolor/${size}x${size}/apps RENAME ${install_id}.png)
endforeach()
