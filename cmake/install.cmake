# Desktop integration for `cmake --install`: the program (installed by the root CMakeLists.txt),
# its desktop entry, the icon in the hicolor theme at every drawn size, and the AppStream
# metainfo, each in its XDG place under CMAKE_INSTALL_PREFIX.
set(TAVREL_DATA_DIR ${PROJECT_SOURCE_DIR}/data)

install(FILES ${TAVREL_DATA_DIR}/com.korvane.tavrel33.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
# The metainfo carries the version of the build.
configure_file(${TAVREL_DATA_DIR}/com.korvane.tavrel33.metainfo.xml.in
               ${CMAKE_BINARY_DIR}/com.korvane.tavrel33.metainfo.xml @ONLY)
install(FILES ${CMAKE_BINARY_DIR}/com.korvane.tavrel33.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

file(GLOB TAVREL_ICON_SIZES RELATIVE ${TAVREL_DATA_DIR}/icons/hicolor
     ${TAVREL_DATA_DIR}/icons/hicolor/*)
foreach(size ${TAVREL_ICON_SIZES})
  install(FILES ${TAVREL_DATA_DIR}/icons/hicolor/${size}/apps/tavrel-33.png
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}/apps)
endforeach()
