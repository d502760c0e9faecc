# The libFuzzer target for the save layer's readers. Off by default: only ./test builds it, in its clang
# sanitizer build (build-sanitize) beside the sanitized unit tests, so the normal build never pays for it.
option(MERGEISLE_BUILD_FUZZ "Build the libFuzzer targets (needs clang)" OFF)
if(MERGEISLE_BUILD_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    message(FATAL_ERROR "MERGEISLE_BUILD_FUZZ needs clang for libFuzzer (configure with clang++-19)")
  endif()
  set(MERGEISLE_FUZZ_SANITIZERS -fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer)
  # The libraries under test get the fuzzer's coverage instrumentation and the same sanitizers. Other
  # programs linking them (the unit tests) get the coverage hooks' defaults from the sanitizer runtime.
  foreach(library engine game)
    target_compile_options(${library} PRIVATE -fsanitize=fuzzer-no-link ${MERGEISLE_FUZZ_SANITIZERS})
  endforeach()
  add_executable(save_value_fuzz ${CMAKE_CURRENT_LIST_DIR}/SaveValueFuzz.cpp)
  target_link_libraries(save_value_fuzz PRIVATE game engine)
  target_compile_options(save_value_fuzz PRIVATE -fsanitize=fuzzer ${MERGEISLE_FUZZ_SANITIZERS})
  target_link_options(save_value_fuzz PRIVATE -fsanitize=fuzzer ${MERGEISLE_FUZZ_SANITIZERS})
  mergeisle_warnings(save_value_fuzz)
endif()
