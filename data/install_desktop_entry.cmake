# Run by `cmake --install`: the desktop entry names the wrapper by its full path,
# which is known only now, under the prefix the install was given.
set(VANTO_DESKTOP_EXEC "${CMAKE_INSTALL_PREFIX}/libexec/vanto/vanto-desktop")
configure_file(${VANTO_SOURCE_DIR}/data/vanto.desktop.in ${VANTO_BINARY_DIR}/generated/vanto.desktop
               @ONLY)
file(INSTALL ${VANTO_BINARY_DIR}/generated/vanto.desktop
     DESTINATION ${CMAKE_INSTALL_PREFIX}/share/applications)
