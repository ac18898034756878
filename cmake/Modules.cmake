# gw_runtime_module(NAME SOURCES... [DEPS targets...])
# One static library per runtime module (rt_NAME), so a module builds and tests on its own.
function(gw_runtime_module name)
  cmake_parse_arguments(M "" "" "SOURCES;DEPS" ${ARGN})
  add_library(rt_${name} STATIC ${M_SOURCES})
  target_include_directories(rt_${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(rt_${name} PUBLIC ${M_DEPS} Threads::Threads)
  set_property(GLOBAL APPEND PROPERTY GW_RUNTIME_MODULES rt_${name})
endfunction()

# Adds every CMakeLists.txt found one level below DIR, in name order.
function(gw_add_subdirs dir)
  file(GLOB lists CONFIGURE_DEPENDS ${dir}/*/CMakeLists.txt)
  list(SORT lists)
  foreach(f ${lists})
    get_filename_component(sub ${f} DIRECTORY)
    add_subdirectory(${sub})
  endforeach()
endfunction()

# gw_test(NAME SOURCES... LIBS...): a GoogleTest executable registered with ctest.
function(gw_test name)
  cmake_parse_arguments(T "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gtest GTest::gmock GTest::gtest_main)
  target_compile_definitions(${name} PRIVATE
    GW_SOURCE_DIR="${PROJECT_SOURCE_DIR}" GW_FIXTURES_DIR="${PROJECT_SOURCE_DIR}/tests/fixtures")
  include(GoogleTest)
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES LABELS unit)
endfunction()

# gw_fuzz(NAME SOURCES... LIBS... [CORPUS dir]): a libFuzzer target, with a short
# ctest run (label "fuzz") from its seed corpus when one is given.
function(gw_fuzz name)
  cmake_parse_arguments(F "" "CORPUS" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${F_SOURCES})
  target_link_libraries(${name} PRIVATE ${F_LIBS})
  target_link_options(${name} PRIVATE -fsanitize=fuzzer,address,undefined)
  target_compile_options(${name} PRIVATE -fsanitize=address,undefined)
  add_dependencies(fuzz_all ${name})
  set(args -max_total_time=15 -rss_limit_mb=2048 -timeout=10)
  if(F_CORPUS)
    # New inputs go to the first folder: the build's, never the seeds in the source tree.
    set(grown ${CMAKE_CURRENT_BINARY_DIR}/${name}_corpus)
    file(MAKE_DIRECTORY ${grown})
    add_test(NAME ${name} COMMAND ${name} ${args} ${grown} ${F_CORPUS})
  else()
    add_test(NAME ${name} COMMAND ${name} ${args})
  endif()
  set_tests_properties(${name} PROPERTIES LABELS fuzz)
endfunction()
