# Removes what the last `cmake --install` of a build put in place, as its
# manifest lists it, then the folders that install made (install_folders.txt
# beside the manifest) once they are empty, the deepest first; a folder that was
# there before the install stays, empty or not.
#   cmake -DMANIFEST=BUILD/install_manifest.txt -P scripts/uninstall.cmake
if(NOT EXISTS "${MANIFEST}")
  message(FATAL_ERROR "uninstall: no ${MANIFEST}: nothing was installed from this build")
endif()
file(STRINGS "${MANIFEST}" installed)
# An install made before the folders were noted leaves only its program folder.
set(folders)
foreach(file ${installed})
  if(EXISTS "${file}" OR IS_SYMLINK "${file}")
    message(STATUS "Removing ${file}")
    file(REMOVE "${file}")
  endif()
  get_filename_component(folder "${file}" DIRECTORY)
  if(folder MATCHES "/libexec/vanto$")
    list(APPEND folders "${folder}")
  endif()
endforeach()

get_filename_component(manifest_dir "${MANIFEST}" DIRECTORY)
get_filename_component(manifest_name "${MANIFEST}" NAME)
string(REPLACE "install_manifest" "install_folders" record_name "${manifest_name}")
set(record "${manifest_dir}/${record_name}")
if(NOT record_name STREQUAL manifest_name AND EXISTS "${record}")
  file(STRINGS "${record}" made)
  list(APPEND folders ${made})
endif()

# A child sorts after its parent, so the reverse order empties children first.
list(REMOVE_DUPLICATES folders)
list(SORT folders)
list(REVERSE folders)
foreach(folder ${folders})
  # rmdir removes a folder only when it is empty, in one step.
  execute_process(COMMAND rmdir -- "${folder}" RESULT_VARIABLE failed OUTPUT_QUIET ERROR_QUIET)
  if(NOT failed)
    message(STATUS "Removing ${folder}/")
  endif()
endforeach()
if(NOT record_name STREQUAL manifest_name)
  file(REMOVE "${record}")
endif()
