# Run by `cmake --install`: the desktop entry names the wrapper by its full path,
# which is known only now, under the prefix the install was given.
set(wrapper "${CMAKE_INSTALL_PREFIX}/libexec/vanto/vanto-desktop")

# A desktop entry's values hold no control character, so a prefix with one cannot
# be named in it at all.
set(control_characters "")
foreach(code RANGE 1 31)
  string(ASCII ${code} character)
  string(APPEND control_characters "${character}")
endforeach()
string(ASCII 127 character)
string(APPEND control_characters "${character}")
if(wrapper MATCHES "[${control_characters}]")
  message(FATAL_ERROR "install: the prefix ${CMAKE_INSTALL_PREFIX} holds a control character, "
                      "which the desktop entry cannot name")
endif()

# The Exec line names the wrapper in double quotes, where the desktop entry rules
# take a backslash before each of " ` $ \ as the character itself. The value is a
# string first, whose own escapes are undone before that, so every such backslash
# is written twice; "%" starts a field code and is written twice too.
string(REPLACE "\\" "\\\\\\\\" exec "${wrapper}")
foreach(special "\"" "`" "$")
  string(REPLACE "${special}" "\\\\${special}" exec "${exec}")
endforeach()
string(REPLACE "%" "%%" exec "${exec}")
set(VANTO_DESKTOP_EXEC "\"${exec}\"")

configure_file(${VANTO_SOURCE_DIR}/data/vanto.desktop.in ${VANTO_BINARY_DIR}/generated/vanto.desktop
               @ONLY)
file(INSTALL ${VANTO_BINARY_DIR}/generated/vanto.desktop
     DESTINATION ${CMAKE_INSTALL_PREFIX}/share/applications)
