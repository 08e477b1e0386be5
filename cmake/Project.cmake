# Toolchain-wide settings and the helpers every target uses.

# Battle values are single precision and must match bit for bit: no fused multiply-add.
add_compile_options(-ffp-contract=off)
add_link_options(-fuse-ld=lld)

if(GAME_SANITIZE)
  add_compile_options(-fsanitize=${GAME_SANITIZE} -fno-omit-frame-pointer -fno-sanitize-recover=all)
  add_link_options(-fsanitize=${GAME_SANITIZE})
endif()
if(GAME_FUZZING)
  add_compile_options(-fsanitize=fuzzer-no-link)
endif()

# Static libraries as thin archives: they name their object files instead of copying them, so a
# build tree holds each object once.
foreach(lang C CXX)
  set(CMAKE_${lang}_ARCHIVE_CREATE "<CMAKE_AR> qcT <TARGET> <LINK_FLAGS> <OBJECTS>")
  set(CMAKE_${lang}_ARCHIVE_APPEND "<CMAKE_AR> qT <TARGET> <LINK_FLAGS> <OBJECTS>")
endforeach()

find_package(Threads REQUIRED)
find_package(fmt REQUIRED)
find_package(spdlog REQUIRED)
find_package(nlohmann_json REQUIRED)
find_package(GTest REQUIRED)
find_package(benchmark REQUIRED)
find_package(PkgConfig REQUIRED)
pkg_check_modules(HTTPLIB REQUIRED IMPORTED_TARGET GLOBAL cpp-httplib)
# Line breaking of text follows ICU's rules.
pkg_check_modules(ICU REQUIRED IMPORTED_TARGET GLOBAL icu-uc)
find_package(OpenSSL 3 REQUIRED)

# Warnings as errors on our own code only; generated and third-party code is left alone.
function(game_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Werror)
endfunction()

# game_library(name SOURCES ... DEPS ...): a static library of our own code. Headers are
# included by their path from the repository root ("engine/core/Task.h").
function(game_library name)
  cmake_parse_arguments(L "" "" "SOURCES;DEPS" ${ARGN})
  add_library(${name} STATIC ${L_SOURCES})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${L_DEPS})
  if(GAME_DEVELOPMENT_BUILD)
    target_compile_definitions(${name} PUBLIC GAME_DEVELOPMENT_BUILD=1)
  endif()
  game_warnings(${name})
  # For the layer check: where the library's files are and what it may include.
  set_property(GLOBAL APPEND PROPERTY GAME_LIBRARIES ${name})
  set_property(TARGET ${name} PROPERTY GAME_SOURCE_DIR ${CMAKE_CURRENT_SOURCE_DIR})
endfunction()

# Writes `file`: one line per library of our own code, "name|folder|dep dep ...|source ...",
# its folder and sources relative to the repository and its direct dependencies among our own
# libraries. The layer check (scripts/check-layers) reads it.
function(game_write_layers file)
  get_property(libraries GLOBAL PROPERTY GAME_LIBRARIES)
  set(text "")
  foreach(lib ${libraries})
    get_target_property(folder ${lib} GAME_SOURCE_DIR)
    file(RELATIVE_PATH folder ${PROJECT_SOURCE_DIR} ${folder})
    get_target_property(deps ${lib} LINK_LIBRARIES)
    set(own "")
    foreach(dep ${deps})
      if(dep IN_LIST libraries)
        list(APPEND own ${dep})
      endif()
    endforeach()
    list(JOIN own " " own)
    get_target_property(sources ${lib} SOURCES)
    set(files "")
    foreach(source ${sources})
      if(NOT IS_ABSOLUTE ${source})
        set(source ${PROJECT_SOURCE_DIR}/${folder}/${source})
      endif()
      file(RELATIVE_PATH source ${PROJECT_SOURCE_DIR} ${source})
      list(APPEND files ${source})
    endforeach()
    list(JOIN files " " files)
    string(APPEND text "${lib}|${folder}|${own}|${files}\n")
  endforeach()
  file(WRITE ${file} "${text}")
endfunction()

# game_frame_sources(file ...): sources of the frame loop (the scene's lifecycle, the interface
# walks, the draw list), run for every object every frame whatever a fuzz input holds. The fuzz
# build traces their comparisons for nothing, and the traces cost more than the code under
# test, so it leaves them out there; their edges are still counted. Call it in the directory
# of the library that builds the files.
function(game_frame_sources)
  if(GAME_FUZZING)
    set_source_files_properties(${ARGN} PROPERTIES COMPILE_OPTIONS -fno-sanitize-coverage=trace-cmp)
  endif()
endfunction()

# game_test(name LABEL area [TIMEOUT seconds] SOURCES ... DEPS ...): one GoogleTest program, its
# cases registered one by one with ctest and labelled by area. TIMEOUT gives each case longer
# than the test preset's ten minutes (cases that play many battles, on a busy machine).
include(GoogleTest)
function(game_test name)
  cmake_parse_arguments(T "" "LABEL;TIMEOUT" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE ${T_DEPS} test_support GTest::gmock GTest::gtest GTest::gtest_main)
  game_warnings(${name})
  set(properties LABELS ${T_LABEL})
  if(T_TIMEOUT)
    list(APPEND properties TIMEOUT ${T_TIMEOUT})
  endif()
  gtest_discover_tests(${name}
    PROPERTIES ${properties}
    DISCOVERY_TIMEOUT 60
    WORKING_DIRECTORY ${PROJECT_SOURCE_DIR})
endfunction()

# game_fuzz(name LABEL area SOURCES ... DEPS ...): a libFuzzer target. Outside the fuzz
# build it is linked against a small replay driver and ctest runs its seed corpus
# (fuzz/corpus/<name>) through it, so every seed stays a regression test.
function(game_fuzz name)
  cmake_parse_arguments(F "" "LABEL" "SOURCES;DEPS" ${ARGN})
  set(target fuzz_${name})
  if(GAME_FUZZING)
    add_executable(${target} ${F_SOURCES})
    target_link_options(${target} PRIVATE -fsanitize=fuzzer)
  else()
    add_executable(${target} ${F_SOURCES} ${PROJECT_SOURCE_DIR}/fuzz/ReplayMain.cpp)
    add_test(NAME fuzz_corpus.${name}
      COMMAND ${target} ${PROJECT_SOURCE_DIR}/fuzz/corpus/${name})
    set_tests_properties(fuzz_corpus.${name} PROPERTIES LABELS "${F_LABEL};fuzz")
  endif()
  target_link_libraries(${target} PRIVATE ${F_DEPS})
  game_warnings(${target})
endfunction()

# game_bench(name SOURCES ... DEPS ...): a Google Benchmark program; built, never run by CI.
function(game_bench name)
  cmake_parse_arguments(B "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(bench_${name} ${B_SOURCES})
  target_link_libraries(bench_${name} PRIVATE ${B_DEPS} benchmark::benchmark benchmark::benchmark_main)
  game_warnings(bench_${name})
endfunction()

# Includes every *.cmake file of the current folder (fuzz and bench targets, one file per area).
macro(game_include_parts)
  file(GLOB _parts CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cmake)
  list(SORT _parts)
  foreach(part ${_parts})
    include(${part})
  endforeach()
endmacro()
