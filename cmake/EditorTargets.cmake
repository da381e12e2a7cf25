# Helpers shared by every folder's CMakeLists.txt.

# Compile options for the project's own code: warnings on, none tolerated in review; errors with
# EDITOR_WERROR (CI).
# A program also gets the link "resources" to the bundle's resources beside it, where it finds
# them as an installed program finds its own (see the top CMakeLists.txt); nothing of the build
# or source tree is compiled in.
function(editor_target_defaults target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wno-unused-parameter)
  if(EDITOR_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
  get_target_property(type ${target} TYPE)
  if(type STREQUAL "EXECUTABLE")
    get_target_property(folder ${target} RUNTIME_OUTPUT_DIRECTORY)
    if(NOT folder)
      set(folder ${CMAKE_CURRENT_BINARY_DIR})
    endif()
    file(MAKE_DIRECTORY ${folder})
    file(CREATE_LINK ${EDITOR_SOURCE_RESOURCES_DIR} ${folder}/resources SYMBOLIC)
  endif()
endfunction()

# editor_add_library(<name> SOURCES ... LIBS ...): one static library per subsystem folder.
function(editor_add_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  target_include_directories(${name} PUBLIC ${CMAKE_CURRENT_SOURCE_DIR}/..)
  target_link_libraries(${name} PUBLIC ${ARG_LIBS})
  set_target_properties(${name} PROPERTIES POSITION_INDEPENDENT_CODE ON)
  editor_target_defaults(${name})
endfunction()

# editor_knows_library_leaks(<program>): in the AddressSanitizer build, the program takes the
# stand-ins of tests/support/KnownLibraryLeaks.cpp, in place of the libraries' own functions for
# MLT's modules too, so that the leak check passes over what those modules lose by themselves.
function(editor_knows_library_leaks name)
  if(EDITOR_SANITIZE STREQUAL "address")
    target_sources(${name} PRIVATE $<TARGET_OBJECTS:known_library_leaks>)
    target_link_options(${name} PRIVATE -Wl,--export-dynamic-symbol=avcodec_alloc_context3
                        -Wl,--export-dynamic-symbol=mlt_deque_init -Wl,--export-dynamic-symbol=mlt_properties_new
                        -Wl,--export-dynamic-symbol=mlt_filter_close)
  endif()
endfunction()

# editor_add_test(<name> SOURCES ... LIBS ...): one GoogleTest program per tested folder,
# run headless with a private home folder (see tests/support/TestMain.cpp). Each test runs in
# a process of its own and carries the program's name as its label (ctest -L engine_tests);
# the whole program also runs once as one process, all its tests in a row, so that a test
# that leaves something behind for the next one shows (the test "<name>.whole", labelled
# "whole_programs"; ctest -LE whole_programs leaves these out).
function(editor_add_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE editor_test_support ${ARG_LIBS})
  if(EDITOR_SANITIZE STREQUAL "thread")
    target_sources(${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests/support/SanitizedClone.cpp)
    target_link_options(${name} PRIVATE -Wl,--export-dynamic-symbol=clone)
  endif()
  editor_knows_library_leaks(${name})
  editor_target_defaults(${name})
  set(environment QT_QPA_PLATFORM=offscreen SDL_AUDIODRIVER=dummy ${EDITOR_SANITIZER_TEST_ENVIRONMENT})
  gtest_discover_tests(${name}
    DISCOVERY_TIMEOUT 300
    PROPERTIES TIMEOUT 300 LABELS ${name})
  # The discovery takes properties as one flat list of names and values, which cannot carry a
  # list-valued environment: it is set on the discovered tests by a file ctest reads after them.
  set(environment_file "${CMAKE_CURRENT_BINARY_DIR}/${name}_environment.cmake")
  file(CONFIGURE OUTPUT "${environment_file}" @ONLY CONTENT [[
if(DEFINED @name@_TESTS)
  set_tests_properties(${@name@_TESTS} PROPERTIES ENVIRONMENT "@environment@")
endif()
]])
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES "${environment_file}")
  add_test(NAME ${name}.whole COMMAND ${name})
  set_tests_properties(${name}.whole PROPERTIES ENVIRONMENT "${environment}" TIMEOUT 3600 LABELS whole_programs COST 1000)
endfunction()

# editor_leave_out_when_sanitized(<program> <test>): in the AddressSanitizer build, the test
# (as gtest names it) gets the label not_sanitized, which the sanitized run (.ci/run) leaves
# out; the normal build runs it. Say why beside each call.
function(editor_leave_out_when_sanitized program test)
  if(EDITOR_SANITIZE STREQUAL "address")
    set(unsanitized_file "${CMAKE_CURRENT_BINARY_DIR}/${program}_unsanitized_${test}.cmake")
    file(WRITE "${unsanitized_file}" "
if(DEFINED ${program}_TESTS)
  set_tests_properties(${test} PROPERTIES LABELS not_sanitized)
endif()
")
    set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES "${unsanitized_file}")
  endif()
endfunction()

# editor_add_benchmark(<name> SOURCES ... LIBS ...): Google Benchmark program, never run by CTest
# (with the platform library: bench::runInApplication sets the allocator as the editor does).
function(editor_add_benchmark name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE benchmark::benchmark editor_platform ${ARG_LIBS})
  editor_target_defaults(${name})
endfunction()

# editor_add_fuzz_target(<name> SOURCES ... LIBS ...): a fuzz target of the readers of outside
# bytes. With clang, a libFuzzer program (scripts/fuzz.sh; src/engine/README.md says how to
# fuzz for longer). With another compiler, the same target with a main that runs it once over
# each input of its corpus, tests/corpora/<name> (tests/support/FuzzReplayMain.cpp), as the test
# "<name>.corpus" labelled <name>: seconds, with the libraries the tests build anyway, and run
# under the sanitizers by CI.
function(editor_add_fuzz_target name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  # The checks the targets share (tests/support/FuzzChecks.h).
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests)
  target_link_libraries(${name} PRIVATE ${ARG_LIBS})
  if(CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    target_compile_options(${name} PRIVATE -fsanitize=fuzzer)
    target_link_options(${name} PRIVATE -fsanitize=fuzzer)
  else()
    target_sources(${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests/support/FuzzReplayMain.cpp)
    editor_knows_library_leaks(${name})
    add_test(NAME ${name}.corpus COMMAND ${name} ${PROJECT_SOURCE_DIR}/tests/corpora/${name})
    set_tests_properties(${name}.corpus PROPERTIES ENVIRONMENT "${EDITOR_SANITIZER_TEST_ENVIRONMENT}" TIMEOUT 300
                                                   LABELS ${name})
  endif()
  editor_target_defaults(${name})
endfunction()
