# One static library per folder under src/, named after the folder, from
# every source in it (subfolders included) but those named in EXCLUDE. Layers are declared in
# dependency order: a layer may depend only on layers declared before it
# (or on targets from outside, such as Qt's). A declared layer without code
# yet has no library and is skipped by the layers that name it; any other
# name stops the configuration. Outside targets are linked PRIVATE: their
# headers reach only the layer that names them (Qt and SDL stop at the
# framework and platform), while layers pass on to the layers above.
function(fenwix_library name)
  cmake_parse_arguments(ARG "" "" "DEPS;FOLDERS;OPTIONS;EXCLUDE" ${ARGN})
  set(deps)
  set(outside)
  get_property(declared GLOBAL PROPERTY FENWIX_DECLARED_LAYERS)
  foreach(dep IN LISTS ARG_DEPS)
    if(dep IN_LIST declared)
      if(TARGET ${dep})
        list(APPEND deps ${dep})
      endif()
    elseif(TARGET ${dep} AND NOT dep MATCHES "^[a-z]+$")
      list(APPEND outside ${dep})
    else()
      message(FATAL_ERROR "fenwix_library(${name}): '${dep}' is not a layer declared before it")
    endif()
  endforeach()
  set_property(GLOBAL APPEND PROPERTY FENWIX_DECLARED_LAYERS ${name})

  if(NOT ARG_FOLDERS)
    set(ARG_FOLDERS ${name})
  endif()
  set(sources)
  foreach(folder IN LISTS ARG_FOLDERS)
    file(GLOB_RECURSE found CONFIGURE_DEPENDS
         ${CMAKE_SOURCE_DIR}/src/${folder}/*.cpp ${CMAKE_SOURCE_DIR}/src/${folder}/*.h)
    list(APPEND sources ${found})
  endforeach()
  foreach(excluded IN LISTS ARG_EXCLUDE)
    list(FILTER sources EXCLUDE REGEX "/${excluded}$")
  endforeach()
  set(cpp_sources ${sources})
  list(FILTER cpp_sources INCLUDE REGEX "\\.cpp$")
  if(NOT cpp_sources)
    return()  # a layer without code yet
  endif()
  add_library(${name} STATIC ${sources})
  target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR}/src)
  target_link_libraries(${name} PUBLIC ${deps} PRIVATE ${outside})
  if(ARG_OPTIONS)
    target_compile_options(${name} PRIVATE ${ARG_OPTIONS})
  endif()
endfunction()

# Declares a layer that has no CMakeLists.txt of its own yet.
function(fenwix_declare_layer name)
  set_property(GLOBAL APPEND PROPERTY FENWIX_DECLARED_LAYERS ${name})
endfunction()

# One GoogleTest program per library, from tests/<folder>/*.cpp. A test that
# reaches into Qt itself names the Qt targets in DEPS: the layers hand none on.
function(fenwix_test name)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB_RECURSE found CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/${name}/*.cpp
       ${CMAKE_SOURCE_DIR}/tests/${name}/*.h)
  if(NOT found)
    return()
  endif()
  add_executable(${name}_tests ${found})
  target_link_libraries(${name}_tests PRIVATE ${ARG_DEPS} testmain GTest::gtest GTest::gmock)
  target_include_directories(${name}_tests PRIVATE ${CMAKE_SOURCE_DIR}/tests)
  # What nearly every test source includes, parsed once a program: a fifth
  # off the test build. Programs that reach the same Qt modules are compiled
  # with the same definitions, so they share one.
  set(qt ${ARG_DEPS})
  list(FILTER qt INCLUDE REGEX "^Qt6::")
  string(REPLACE "Qt6::" "" qt "Qt;${qt}")
  string(JOIN "_" qt ${qt})
  get_property(owner GLOBAL PROPERTY FENWIX_TEST_PCH_${qt})
  if(owner)
    target_precompile_headers(${name}_tests REUSE_FROM ${owner})
  else()
    target_precompile_headers(${name}_tests PRIVATE <gtest/gtest.h> <algorithm> <filesystem>
                              <functional> <memory> <string> <vector>)
    set_property(GLOBAL PROPERTY FENWIX_TEST_PCH_${qt} ${name}_tests)
  endif()
  add_dependencies(${name}_tests fenwix_resources)
  gtest_discover_tests(${name}_tests DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 120
                       PROPERTIES TIMEOUT 600)
endfunction()
