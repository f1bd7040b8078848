# Helpers shared by every folder's CMakeLists.txt.
include(GoogleTest)

# lv_library(<name> SOURCES ... [LIBS ...]): a static library of one folder; its
# headers are included as "<folder>/<file>.h" relative to src/.
function(lv_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR}/src)
  target_link_libraries(${name} PUBLIC ${ARG_LIBS})
endfunction()

# lv_test(<name> SOURCES ... LIBS ...): a GoogleTest program run with the shared
# test main (QApplication on the offscreen platform, scripted interaction).
function(lv_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  target_link_libraries(${name} PRIVATE lv_testmain ${ARG_LIBS})
  target_compile_definitions(${name} PRIVATE LV_SOURCE_DIR="${CMAKE_SOURCE_DIR}"
                             LV_PROGRAM_DIR="${LV_PROGRAM_DIR}" LV_TEST_BIN_DIR="${CMAKE_BINARY_DIR}/tests")
  # Each test's name starts with its folder under tests/ ("panes:", "platform/dao:"), so
  # `ctest -R` and `ctest -L` can pick one subsystem's tests.
  file(RELATIVE_PATH folder ${CMAKE_SOURCE_DIR}/tests ${CMAKE_CURRENT_SOURCE_DIR})
  # A sanitized build traces every allocation's stack (make sanitize): its tests get four times as long.
  set(timeout 300)
  if(CMAKE_CXX_FLAGS MATCHES "-fsanitize=")
    set(timeout 1200)
  endif()
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST TEST_PREFIX "${folder}:"
                       PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen" TIMEOUT ${timeout} LABELS "${folder}")
endfunction()

# lv_bench(<name> SOURCES ... LIBS ...): a Google Benchmark program under bench/.
function(lv_bench name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  find_package(benchmark REQUIRED)
  add_executable(${name} ${ARG_SOURCES})
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bench)
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR}/bench)
  target_link_libraries(${name} PRIVATE benchmark::benchmark ${ARG_LIBS})
endfunction()

# lv_fuzz(<name> SOURCES ... LIBS ... [SEEDS <folder>]): a libFuzzer target under fuzz/ (clang
# only); its seeds are the folder "seeds" beside its source unless a folder made at build time
# is given.
function(lv_fuzz name)
  cmake_parse_arguments(ARG "" "SEEDS" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/fuzz)
  target_compile_options(${name} PRIVATE -fsanitize=fuzzer,address,undefined)
  target_link_options(${name} PRIVATE -fsanitize=fuzzer,address,undefined)
  target_link_libraries(${name} PRIVATE ${ARG_LIBS})
  # Known to fuzz/CMakeLists.txt: the target and its seeds, when there are any.
  if(ARG_SEEDS)
    set(seeds ${ARG_SEEDS})
  else()
    set(seeds ${CMAKE_CURRENT_SOURCE_DIR}/seeds)
  endif()
  set_property(GLOBAL APPEND PROPERTY LV_FUZZ_TARGETS "${name}=${seeds}")
endfunction()
