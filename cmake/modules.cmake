# One precompiled header of the heavy standard and JSON headers, reused by every target: nearly
# every file includes nlohmann/json through the reflection headers, and parsing it dominated
# compile time. A unit only accepts it when its compile definitions match vt_pch's, so every
# target links what vt_pch links (fmt brings FMT_SHARED); -Winvalid-pch makes a mismatch fail.
add_library(vt_pch STATIC "${CMAKE_SOURCE_DIR}/cmake/pch.cpp")
set(VT_PCH_USAGE nlohmann_json::nlohmann_json fmt::fmt)
target_link_libraries(vt_pch PUBLIC ${VT_PCH_USAGE})
set(VT_PCH_HEADERS
  <nlohmann/json.hpp> <fmt/format.h> <algorithm> <functional> <map> <memory> <optional>
  <string> <string_view> <vector>)
target_precompile_headers(vt_pch PRIVATE ${VT_PCH_HEADERS})
# Test programs only drive the code under test, so the sanitizer preset compiles them
# unoptimised: half the time of -O1, and they were half of a clean build. A header precompiled
# at another optimisation level is refused, so they get their own.
set(VT_TEST_COMPILE_OPTIONS "" CACHE STRING "Compile options added to the test programs")
if(VT_TEST_COMPILE_OPTIONS)
  add_library(vt_pch_test STATIC "${CMAKE_SOURCE_DIR}/cmake/pch.cpp")
  target_link_libraries(vt_pch_test PUBLIC ${VT_PCH_USAGE})
  target_compile_options(vt_pch_test PRIVATE ${VT_TEST_COMPILE_OPTIONS})
  target_precompile_headers(vt_pch_test PRIVATE ${VT_PCH_HEADERS})
  set(VT_TEST_PCH vt_pch_test)
else()
  set(VT_TEST_PCH vt_pch)
endif()

# vt_add_library(NAME SOURCES... [DEPS ...]): one layer library whose headers are
# included as "engine/<layer>/x.h" or "src/<subsystem>/x.h" from the repo root.
function(vt_add_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  target_precompile_headers(${name} REUSE_FROM vt_pch)
  target_include_directories(${name} PUBLIC "${CMAKE_SOURCE_DIR}")
  target_link_libraries(${name} PUBLIC ${ARG_DEPS} ${VT_PCH_USAGE})
endfunction()

# vt_add_test(NAME SOURCES... [DEPS ...] [COST SECONDS]): one GoogleTest program, registered per
# case. COST is about how long its slowest cases take: ctest starts the costliest first, so a
# clean run (no timings recorded yet) does not end waiting on one long case started last.
function(vt_add_test name)
  cmake_parse_arguments(ARG "" "COST" "SOURCES;DEPS" ${ARGN})
  if(NOT ARG_COST)
    set(ARG_COST 0)
  endif()
  add_executable(${name} ${ARG_SOURCES})
  target_precompile_headers(${name} REUSE_FROM ${VT_TEST_PCH})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} ${VT_PCH_USAGE} GTest::gtest GTest::gtest_main GTest::gmock)
  target_compile_options(${name} PRIVATE ${VT_TEST_COMPILE_OPTIONS})
  target_compile_definitions(${name} PRIVATE VT_TEST_ASSET_DIR="${CMAKE_SOURCE_DIR}/assets"
                                             VT_TEST_FIXTURE_DIR="${CMAKE_SOURCE_DIR}/tests/fixtures")
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60
                       PROPERTIES COST ${ARG_COST}
                                  ENVIRONMENT "SDL_VIDEODRIVER=dummy;SDL_AUDIODRIVER=dummy;ALSOFT_DRIVERS=null")
endfunction()

# vt_add_bench(NAME SOURCES... [DEPS ...]): one Google Benchmark program.
function(vt_add_bench name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_precompile_headers(${name} REUSE_FROM vt_pch)
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} ${VT_PCH_USAGE} benchmark::benchmark benchmark::benchmark_main)
endfunction()
