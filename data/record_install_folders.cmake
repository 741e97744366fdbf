# Run by `cmake --install` before anything is put in place: notes which of the
# install's folders (VANTO_INSTALL_FOLDERS, under the prefix) and of their parents
# up to the first that exists are missing, in install_folders[_COMPONENT].txt
# beside the install's manifest. scripts/uninstall.cmake removes those that are
# empty once their files are gone. The folders an earlier install from this build
# made are kept in the list while they exist, so installing twice loses none.
set(root "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}")
if(CMAKE_INSTALL_COMPONENT)
  set(record "${VANTO_BINARY_DIR}/install_folders_${CMAKE_INSTALL_COMPONENT}.txt")
else()
  set(record "${VANTO_BINARY_DIR}/install_folders.txt")
endif()

set(made)
if(EXISTS "${record}")
  file(STRINGS "${record}" earlier)
  foreach(folder IN LISTS earlier)
    if(IS_DIRECTORY "${folder}")
      list(APPEND made "${folder}")
    endif()
  endforeach()
endif()

# The prefix itself and the folders above it that do not exist yet.
set(folder "${root}")
while(NOT folder STREQUAL "" AND NOT EXISTS "${folder}")
  list(APPEND made "${folder}")
  string(REGEX REPLACE "/[^/]*$" "" folder "${folder}")
endwhile()
foreach(relative IN LISTS VANTO_INSTALL_FOLDERS)
  set(folder "${root}")
  string(REPLACE "/" ";" parts "${relative}")
  foreach(part IN LISTS parts)
    string(APPEND folder "/${part}")
    if(NOT EXISTS "${folder}")
      list(APPEND made "${folder}")
    endif()
  endforeach()
endforeach()
list(REMOVE_DUPLICATES made)
string(REPLACE ";" "\n" lines "${made}")
file(WRITE "${record}" "${lines}\n")
