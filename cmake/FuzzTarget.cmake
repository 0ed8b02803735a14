# add_fuzz_target(<name> TEST <ctest name>
#                 [SOURCES files...] [INCLUDES dirs...] [DEFINITIONS names...]
#                 [LIBS libraries...] [LINK_FLAGS flags...] [RUN libFuzzer options...]
#                 [DICT file])
#
# In a build folder configured with -DVELTRAMOS_FUZZ=ON and clang, builds
# tests/fuzz_<name> from fuzz_<name>.cpp of the calling folder and the given
# SOURCES with libFuzzer, AddressSanitizer and UndefinedBehaviorSanitizer, and
# adds a ctest that fuzzes it for a short time from a fresh corpus seeded with
# the folder's seeds/. LINK_FLAGS go to the link as they are (the game's
# --wrap=fopen for its text mode, for one). Any other build folder only notes
# the target's own source as listed (note_sources_listed).
set(FUZZ_TOTAL_SECONDS 20)

if(VELTRAMOS_FUZZ AND NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
  message(FATAL_ERROR "VELTRAMOS_FUZZ needs clang (libFuzzer): configure with -DCMAKE_CXX_COMPILER=clang++")
endif()

function(add_fuzz_target name)
  cmake_parse_arguments(PARSE_ARGV 1 fuzz "" "TEST;DICT" "SOURCES;INCLUDES;DEFINITIONS;LIBS;LINK_FLAGS;RUN")
  set(entry ${CMAKE_CURRENT_SOURCE_DIR}/fuzz_${name}.cpp)
  if(NOT VELTRAMOS_FUZZ)
    note_sources_listed(${entry})
    return()
  endif()

  set(fuzzer fuzz_${name})
  add_executable(${fuzzer} ${entry} ${fuzz_SOURCES})
  target_include_directories(${fuzzer} PRIVATE ${fuzz_INCLUDES})
  target_compile_definitions(${fuzzer} PRIVATE ${fuzz_DEFINITIONS})
  target_link_libraries(${fuzzer} PRIVATE ${fuzz_LIBS})
  set(sanitizers -fsanitize=fuzzer,address,undefined)
  target_compile_options(${fuzzer} PRIVATE -g -O1 ${sanitizers} -fno-sanitize-recover=undefined)
  target_link_options(${fuzzer} PRIVATE ${sanitizers} ${fuzz_LINK_FLAGS})
  set_target_properties(${fuzzer} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)

  # sh gets the corpus as $0, the fuzzer as $1, then the dictionary if any,
  # then the seeds.
  list(JOIN fuzz_RUN " " run_options)
  set(options "-max_total_time=${FUZZ_TOTAL_SECONDS}")
  if(run_options)
    string(APPEND options " ${run_options}")
  endif()
  set(arguments ${CMAKE_CURRENT_BINARY_DIR}/corpus $<TARGET_FILE:${fuzzer}>)
  if(fuzz_DICT)
    string(APPEND options " -dict=\"$2\" \"$0\" \"$3\"")
    list(APPEND arguments ${fuzz_DICT})
  else()
    string(APPEND options " \"$0\" \"$2\"")
  endif()
  list(APPEND arguments ${CMAKE_CURRENT_SOURCE_DIR}/seeds)
  add_test(NAME ${fuzz_TEST}
           COMMAND ${CMAKE_COMMAND} -E env ASAN_OPTIONS=detect_leaks=1
                   sh -c "rm -rf \"$0\" && mkdir -p \"$0\" && exec \"$1\" ${options}"
                   ${arguments})
endfunction()
