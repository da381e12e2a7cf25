# editor_find_opencv_data(<variable> <file>): the full path of <file> (such as
# "haarcascades/haarcascade_frontalface_default.xml") in OpenCV's data folder, where the OpenCV
# being built against put it: below the prefix its CMake package or its pkg-config file names,
# else below the prefixes CMake searches (CMAKE_PREFIX_PATH, the install prefix, the system's).
# Empty, with a warning, when none holds it. Needs PkgConfig.
function(editor_find_opencv_data variable file)
  set(prefixes)
  find_package(OpenCV QUIET CONFIG)
  if(OpenCV_FOUND AND OpenCV_INSTALL_PATH)
    list(APPEND prefixes ${OpenCV_INSTALL_PATH})
  endif()
  foreach(package opencv4 opencv)
    pkg_get_variable(prefix ${package} prefix)
    if(prefix)
      list(APPEND prefixes ${prefix})
    endif()
  endforeach()
  list(APPEND prefixes ${CMAKE_PREFIX_PATH} ${CMAKE_INSTALL_PREFIX} ${CMAKE_SYSTEM_PREFIX_PATH})
  list(REMOVE_DUPLICATES prefixes)
  set(folders)
  foreach(prefix IN LISTS prefixes)
    list(APPEND folders ${prefix}/share/opencv4 ${prefix}/share/opencv)
  endforeach()
  find_file(${variable} ${file} PATHS ${folders} NO_DEFAULT_PATH)
  if(NOT ${variable})
    message(WARNING "OpenCV's ${file} is in none of ${folders}: the face-off finds no faces")
    # Empty here; the cache keeps "not found", so that the next configuration looks again.
    set(${variable} "" PARENT_SCOPE)
  endif()
endfunction()
