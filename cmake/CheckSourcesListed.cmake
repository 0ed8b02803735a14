# check_sources_listed(FOLDERS dirs... [EXCLUDE dirs...])
#
# Stops the configure, naming each file, when a .cpp or .c file under FOLDERS
# (relative to the top of the tree) is in no target's source list and was not
# noted with note_sources_listed(), so that a new file never drops out of the
# build unnoticed. The search is redone at every build: adding a file re-runs
# this check.
#
# note_sources_listed(files...): sources of targets this build folder does
# not make (the fuzz targets outside a fuzz build folder, the Wine tests
# without the Windows build), counted as listed.
function(note_sources_listed)
  set_property(GLOBAL APPEND PROPERTY VELTRAMOS_SOURCES_LISTED_ELSEWHERE ${ARGN})
endfunction()

function(check_sources_listed)
  cmake_parse_arguments(PARSE_ARGV 0 check "" "" "FOLDERS;EXCLUDE")

  set(listed "")
  set(dirs ${CMAKE_SOURCE_DIR})
  while(dirs)
    list(POP_FRONT dirs dir)
    get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
    list(APPEND dirs ${subdirs})
    get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
    foreach(target ${targets})
      get_target_property(sources ${target} SOURCES)
      get_target_property(source_dir ${target} SOURCE_DIR)
      foreach(source ${sources})
        # $<TARGET_OBJECTS:...> and the like: the files are another target's.
        if(source MATCHES "^\\$<")
          continue()
        endif()
        get_filename_component(path ${source} ABSOLUTE BASE_DIR ${source_dir})
        list(APPEND listed ${path})
      endforeach()
    endforeach()
  endwhile()
  get_property(noted GLOBAL PROPERTY VELTRAMOS_SOURCES_LISTED_ELSEWHERE)
  list(APPEND listed ${noted})

  set(patterns "")
  foreach(folder ${check_FOLDERS})
    if(NOT IS_DIRECTORY ${CMAKE_SOURCE_DIR}/${folder})
      message(FATAL_ERROR "${folder}/ is missing from the source tree")
    endif()
    list(APPEND patterns ${CMAKE_SOURCE_DIR}/${folder}/*.cpp ${CMAKE_SOURCE_DIR}/${folder}/*.c)
  endforeach()
  file(GLOB_RECURSE found CONFIGURE_DEPENDS LIST_DIRECTORIES false ${patterns})

  set(unlisted "")
  foreach(path ${found})
    file(RELATIVE_PATH rel ${CMAKE_SOURCE_DIR} ${path})
    set(skip OFF)
    foreach(excluded ${check_EXCLUDE})
      string(FIND "${rel}" "${excluded}/" at)
      if(at EQUAL 0)
        set(skip ON)
      endif()
    endforeach()
    if(NOT skip AND NOT path IN_LIST listed)
      list(APPEND unlisted ${rel})
    endif()
  endforeach()
  if(unlisted)
    list(JOIN unlisted "\n  " names)
    message(FATAL_ERROR "these sources are in no target's source list; add each to its folder's "
                        "CMakeLists.txt:\n  ${names}")
  endif()
endfunction()
