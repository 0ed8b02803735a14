# add_fuzz_target(<name> TEST <ctest name> WHAT <what it reads>
#                 [SOURCES files...] [DEPENDS headers...] [INCLUDES dirs...]
#                 [LIBS names...] [LINK_FLAGS flags...] [RUN libFuzzer options...]
#                 [DICT file] [IGNORELIST file])
#
# Builds tests/fuzz_<name> from fuzz_<name>.cpp of the calling folder and the
# given SOURCES with clang's libFuzzer, AddressSanitizer and
# UndefinedBehaviorSanitizer, whatever the project's compiler is, and adds a
# ctest that fuzzes it for a short time from a fresh corpus seeded with the
# folder's seeds/. LINK_FLAGS go to the link as they are (the game's
# --wrap=fopen for its text mode, for one). IGNORELIST names a sanitizer ignore list for code that is
# not ours. Without clang++ the target is skipped with a note.
set(FUZZ_TOTAL_SECONDS 20)

function(add_fuzz_target name)
  cmake_parse_arguments(PARSE_ARGV 1 fuzz "" "TEST;WHAT;DICT;IGNORELIST" "SOURCES;DEPENDS;INCLUDES;LIBS;LINK_FLAGS;RUN")
  find_program(CLANGXX clang++)
  if(NOT CLANGXX)
    message(STATUS "clang++ not found: the ${fuzz_WHAT} fuzz target is not built")
    return()
  endif()

  set(fuzzer ${CMAKE_BINARY_DIR}/tests/fuzz_${name})
  set(sources ${CMAKE_CURRENT_SOURCE_DIR}/fuzz_${name}.cpp ${fuzz_SOURCES})
  list(TRANSFORM fuzz_INCLUDES PREPEND -I)
  list(TRANSFORM fuzz_LIBS PREPEND -l)
  set(ignore "")
  if(fuzz_IGNORELIST)
    set(ignore -fsanitize-ignorelist=${fuzz_IGNORELIST})
  endif()
  add_custom_command(
    OUTPUT ${fuzzer}
    COMMAND ${CLANGXX} -std=c++17 -g -O1 -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined
            ${ignore} ${fuzz_INCLUDES} ${sources} ${fuzz_LIBS} ${fuzz_LINK_FLAGS} -o ${fuzzer}
    DEPENDS ${sources} ${fuzz_DEPENDS} ${fuzz_IGNORELIST}
    COMMENT "Building the ${fuzz_WHAT} fuzz target")
  add_custom_target(fuzz_${name} ALL DEPENDS ${fuzzer})

  # sh gets the corpus as $0, the fuzzer as $1, then the dictionary if any,
  # then the seeds.
  list(JOIN fuzz_RUN " " run_options)
  set(options "-max_total_time=${FUZZ_TOTAL_SECONDS}")
  if(run_options)
    string(APPEND options " ${run_options}")
  endif()
  set(arguments ${CMAKE_CURRENT_BINARY_DIR}/corpus ${fuzzer})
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
