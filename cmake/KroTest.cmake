include(GoogleTest)

# kro_add_test(<name> SOURCES ... [LIBS ...] [GL] [NOMAIN] [OWNDISPLAY] [LEAK])
#   GL: the test needs an X display and OpenGL; it is labelled "gl" and skipped by the sanitizer pass.
#   LEAK: a GL test that the sanitizer pass runs all the same (labelled "leak" too), for the leak checks of
#   what only runs with a display; the whole binary runs as one test.
#   NOMAIN: the test gives its own main().
#   OWNDISPLAY: a GL test that needs the keyboard focus of a display to itself (the game pauses when its
#   window loses focus, and every window a test beside it opens takes the focus); the whole binary runs as one
#   test on an X server of its own.
# The tests the sanitizer pass runs (labelled "nogl" or "leak") are also dependencies of the target
# kro_sanitizer_tests, so a sanitizer tree builds only those and what they link.
function(kro_add_test name)
  if(NOT TARGET kro_sanitizer_tests)
    add_custom_target(kro_sanitizer_tests)
  endif()
  cmake_parse_arguments(T "GL;NOMAIN;OWNDISPLAY;LEAK" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  target_compile_options(${name} PRIVATE ${KRO_WARNINGS})
  target_link_libraries(${name} PRIVATE ${T_LIBS} kro_test_support GTest::gtest Threads::Threads)
  if(NOT T_NOMAIN)
    target_link_libraries(${name} PRIVATE GTest::gtest_main)
  endif()
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/src ${PROJECT_SOURCE_DIR}/tests)
  # Screenshots and pixel dumps go under the build folder; tests read the generated data.
  target_compile_definitions(${name} PRIVATE KRO_ARTIFACT_DIR="${CMAKE_BINARY_DIR}/artifacts")
  add_dependencies(${name} data)
  if(T_OWNDISPLAY)
    add_test(NAME ${name}
      COMMAND bash ${PROJECT_SOURCE_DIR}/tests/e2e/fraygrove_e2e.sh own-display $<TARGET_FILE:${name}>
      WORKING_DIRECTORY ${PROJECT_SOURCE_DIR})
    # A whole binary of window tests can take minutes on a loaded machine; the limit is for a hang.
    set_tests_properties(${name} PROPERTIES LABELS gl TIMEOUT 600 ENVIRONMENT "E2E_TIME_LIMIT=540")
    return()
  endif()
  if(T_GL)
    set(labels gl)
  else()
    set(labels nogl)
  endif()
  if(NOT T_GL OR T_LEAK)
    add_dependencies(kro_sanitizer_tests ${name})
  endif()
  if(T_LEAK)
    # The whole binary as one test: discovered tests take a single label.
    add_test(NAME ${name} COMMAND ${name} WORKING_DIRECTORY ${PROJECT_SOURCE_DIR})
    set_tests_properties(${name} PROPERTIES LABELS "${labels};leak" ENVIRONMENT "SDL_AUDIODRIVER=dummy;KRO_TEST=1")
    return()
  endif()
  gtest_discover_tests(${name}
    WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
    PROPERTIES LABELS "${labels}" ENVIRONMENT "SDL_AUDIODRIVER=dummy;KRO_TEST=1"
    DISCOVERY_TIMEOUT 60)
endfunction()

# kro_add_bench(<name> SOURCES ... [LIBS ...])
function(kro_add_bench name)
  cmake_parse_arguments(B "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${B_SOURCES})
  target_compile_options(${name} PRIVATE ${KRO_WARNINGS})
  target_link_libraries(${name} PRIVATE ${B_LIBS} kro_test_support benchmark::benchmark benchmark::benchmark_main Threads::Threads)
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/src ${PROJECT_SOURCE_DIR}/bench)
  add_dependencies(${name} data)
  add_dependencies(benchmarks ${name})
endfunction()

# Adds every direct subfolder of the current folder that has a CMakeLists.txt.
function(kro_add_subfolders)
  file(GLOB children LIST_DIRECTORIES true CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*)
  list(SORT children)
  foreach(child ${children})
    if(IS_DIRECTORY ${child} AND EXISTS ${child}/CMakeLists.txt)
      add_subdirectory(${child})
    endif()
  endforeach()
endfunction()
