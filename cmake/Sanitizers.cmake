# A sanitizer build, chosen with -DEDITOR_SANITIZE (scripts/build.sh: SANITIZE=...):
#   address  AddressSanitizer with UndefinedBehaviorSanitizer (undefined behaviour aborts)
#   thread   ThreadSanitizer
# Everything the project builds is instrumented; EDITOR_SANITIZER_RUNTIME names the runtime
# library that a program we start but did not build (melt loading our MLT module) preloads.
set(EDITOR_SANITIZE "" CACHE STRING "Build with sanitizers: address (with undefined) or thread")
set(EDITOR_SANITIZER_RUNTIME "")
if(EDITOR_SANITIZE STREQUAL "address")
  set(sanitizer_flags -fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer)
  set(sanitizer_runtime libasan.so)
elseif(EDITOR_SANITIZE STREQUAL "thread")
  set(sanitizer_flags -fsanitize=thread)
  set(sanitizer_runtime libtsan.so)
elseif(EDITOR_SANITIZE)
  message(FATAL_ERROR "EDITOR_SANITIZE is \"address\" or \"thread\", not \"${EDITOR_SANITIZE}\"")
endif()
if(EDITOR_SANITIZE)
  add_compile_options(${sanitizer_flags})
  add_link_options(${sanitizer_flags})
  execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=${sanitizer_runtime}
                  OUTPUT_VARIABLE EDITOR_SANITIZER_RUNTIME OUTPUT_STRIP_TRAILING_WHITESPACE)
  # Leaks are reported; sanitizers/leaks.supp names only third-party allocations, each with its
  # reason, and the test programs mark (or let go) what MLT's modules lose by themselves
  # (tests/support/KnownLibraryLeaks.cpp). Allocation stacks are unwound whole (FFmpeg and MLT
  # are built without frame pointers, which cuts the fast unwinder short), so that the
  # suppressions can name them.
  # Data races end a test; sanitizers/threads.supp names only uninstrumented libraries' internals.
  # QProcess (ffmpeg and melt in the tests) starts a program from a child that shares the
  # parent's memory; the sanitizer then takes the test program for a forked child and ends it
  # at the next thread it starts (die_after_fork=0 lets it go on).
  set(EDITOR_SANITIZER_TEST_ENVIRONMENT
      "ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:fast_unwind_on_malloc=0"
      "LSAN_OPTIONS=suppressions=${CMAKE_CURRENT_LIST_DIR}/sanitizers/leaks.supp:print_suppressions=0"
      "TSAN_OPTIONS=halt_on_error=1:die_after_fork=0:suppressions=${CMAKE_CURRENT_LIST_DIR}/sanitizers/threads.supp")
endif()
