# quob_module(NAME DEPS ... [TEST_DEPS ...] [SOURCE_DIRS ...]) builds one folder (and the
# sub-folders named in SOURCE_DIRS) as a static library of its *.cpp files, and the
# tests/*.cpp of the folder and of those sub-folders as one GoogleTest program registered
# with CTest.
function(quob_module name)
  cmake_parse_arguments(M "" "" "DEPS;TEST_DEPS;SOURCE_DIRS" ${ARGN})
  file(GLOB srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  foreach(dir IN LISTS M_SOURCE_DIRS)
    file(GLOB more CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/*.cpp)
    list(APPEND srcs ${more})
  endforeach()
  if(srcs)
    add_library(${name} STATIC ${srcs})
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
    target_link_libraries(${name} PUBLIC ${M_DEPS})
  else()
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${PROJECT_SOURCE_DIR})
    target_link_libraries(${name} INTERFACE ${M_DEPS})
  endif()
  file(GLOB tsrcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/tests/*.cpp)
  foreach(dir IN LISTS M_SOURCE_DIRS)
    file(GLOB more CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/tests/*.cpp)
    list(APPEND tsrcs ${more})
  endforeach()
  if(tsrcs)
    add_executable(${name}_tests ${tsrcs})
    set_target_properties(${name}_tests PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
    target_link_libraries(${name}_tests PRIVATE ${name} ${M_TEST_DEPS} quob_test_main GTest::gtest GTest::gmock)
    target_compile_definitions(${name}_tests PRIVATE
      QUOB_TEST_DATA="${QUOB_TEST_DATA_DIR}"
      QUOB_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
      QUOB_BIN_DIR="${CMAKE_BINARY_DIR}/bin")
    gtest_discover_tests(${name}_tests DISCOVERY_TIMEOUT 60
      WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})
  endif()
endfunction()
