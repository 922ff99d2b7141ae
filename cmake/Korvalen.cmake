# Shared build settings and helpers for every Korvalen target.

# The warning set every target compiles with; KORVALEN_WERROR turns it into errors.
add_library(kv_warnings INTERFACE)
target_compile_options(kv_warnings INTERFACE
  -Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor -Wcast-align -Wunused
  -Woverloaded-virtual -Wnull-dereference -Wdouble-promotion -Wformat=2 -Wimplicit-fallthrough)
if(KORVALEN_WERROR)
  target_compile_options(kv_warnings INTERFACE -Werror)
endif()

# The version every program's --version shows.
add_library(kv_version INTERFACE)
target_compile_definitions(kv_version INTERFACE KORVALEN_VERSION="${PROJECT_VERSION}")

if(KORVALEN_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
endif()

if(KORVALEN_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    message(FATAL_ERROR "KORVALEN_FUZZ needs clang (CC=clang CXX=clang++)")
  endif()
  # Everything is built with coverage so that the fuzzers see inside the libraries.
  add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined)
endif()

# kv_add_test(NAME SOURCES a.cpp b.cpp LIBS lib1 lib2)
# One GoogleTest program; its cases are registered with CTest one by one.
function(kv_add_test name)
  if(NOT KORVALEN_TESTS)
    return()
  endif()
  cmake_parse_arguments(T "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  file(MAKE_DIRECTORY ${CMAKE_BINARY_DIR}/test-home/tmp)
  target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gtest GTest::gtest_main kv_warnings)
  # The tests run (and are listed) through env(1) so that every case sees the
  # same environment: SDL's dummy drivers, Qt's offscreen platform, the data
  # folder of this build, and user folders of the build's own, so that no
  # test reads or writes the settings, or the team database copy, of the
  # person running them. A plain ENVIRONMENT property cannot carry several
  # variables through test discovery. Temporary files go to the build's own
  # folder too, so that builds testing side by side never share one.
  set_property(TARGET ${name} PROPERTY CROSSCOMPILING_EMULATOR
    env SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy QT_QPA_PLATFORM=offscreen
    KORVALEN_DATA=${KORVALEN_DATA_DIR}
    XDG_CONFIG_HOME=${CMAKE_BINARY_DIR}/test-home/config XDG_DATA_HOME=${CMAKE_BINARY_DIR}/test-home/data
    TMPDIR=${CMAKE_BINARY_DIR}/test-home/tmp TEST_TMPDIR=${CMAKE_BINARY_DIR}/test-home/tmp)
  include(GoogleTest)
  gtest_discover_tests(${name}
    WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}
    DISCOVERY_TIMEOUT 60)
endfunction()

# kv_add_fuzzer(NAME SOURCES fuzz.cpp LIBS lib [SEEDS seeds.cpp])
# A libFuzzer target. SEEDS names a small program that writes a seed corpus
# into the folder given as its argument; the CTest entry makes the corpus and
# runs the fuzzer on it for a short while.
function(kv_add_fuzzer name)
  if(NOT KORVALEN_FUZZ)
    return()
  endif()
  cmake_parse_arguments(F "" "" "SOURCES;LIBS;SEEDS" ${ARGN})
  add_executable(${name} ${F_SOURCES})
  target_link_libraries(${name} PRIVATE ${F_LIBS})
  target_link_options(${name} PRIVATE -fsanitize=fuzzer)
  set(corpus ${CMAKE_CURRENT_BINARY_DIR}/${name}_corpus)
  if(F_SEEDS)
    add_executable(${name}_seeds ${F_SEEDS})
    target_link_libraries(${name}_seeds PRIVATE ${F_LIBS})
    set(seeds $<TARGET_FILE:${name}_seeds>)
  else()
    set(seeds true)
  endif()
  if(NOT DEFINED ENV{KORVALEN_FUZZ_SECONDS})
    set(seconds 20)
  else()
    set(seconds $ENV{KORVALEN_FUZZ_SECONDS})
  endif()
  add_test(NAME fuzz.${name}
    COMMAND ${CMAKE_SOURCE_DIR}/cmake/run-fuzzer.sh $<TARGET_FILE:${name}> ${seeds} ${corpus} ${seconds})
  set_tests_properties(fuzz.${name} PROPERTIES LABELS fuzz TIMEOUT 600)
endfunction()
