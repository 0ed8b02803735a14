# The Windows build check (windows/): the game cross-compiled with mingw-w64,
# linked for x86_64 (run under Wine by tests/e2e_windows) and only compiled for
# i686, whose calling conventions differ. Both take their icon and cursor from
# the generated game data.
include(ExternalProject)
foreach(arch x86_64 i686)
  set(arguments -DCMAKE_TOOLCHAIN_FILE=${CMAKE_SOURCE_DIR}/cmake/mingw-w64-${arch}.cmake
                -DCMAKE_BUILD_TYPE=${CMAKE_BUILD_TYPE} -DVELTRAMOS_GAME_DATA=${CMAKE_RUNTIME_OUTPUT_DIRECTORY})
  if(arch STREQUAL i686)
    list(APPEND arguments -DVELTRAMOS_COMPILE_ONLY=ON)
  endif()
  ExternalProject_Add(windows_${arch}
    SOURCE_DIR ${CMAKE_SOURCE_DIR}/windows
    BINARY_DIR ${CMAKE_BINARY_DIR}/windows-${arch}
    PREFIX ${CMAKE_BINARY_DIR}/windows-${arch}/external
    CMAKE_ARGS ${arguments}
    INSTALL_COMMAND ""
    BUILD_ALWAYS ON)
  # The data generator's target is defined later: a target-level dependency.
  add_dependencies(windows_${arch} game_data)
endforeach()
set(VELTRAMOS_WINDOWS_GAME_DIR ${CMAKE_BINARY_DIR}/windows-x86_64/bin CACHE INTERNAL "")
