# One static library per source folder: every .cpp in the folder belongs to it,
# so adding a file needs no edit here.
function(vq_module name dir)
  file(GLOB _sources CONFIGURE_DEPENDS ${dir}/*.cpp ${dir}/*.c)
  if(_sources)
    add_library(${name} STATIC ${_sources})
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
    target_link_libraries(${name} PUBLIC ${ARGN})
  else()
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${PROJECT_SOURCE_DIR})
    target_link_libraries(${name} INTERFACE ${ARGN})
  endif()
endfunction()

# One test program per test file, so that the folders' tests build and fail
# apart; each program's cases are registered with CTest one by one.
function(vq_test_folder prefix dir)
  file(GLOB _sources CONFIGURE_DEPENDS ${dir}/*_test.cpp)
  foreach(_source ${_sources})
    get_filename_component(_stem ${_source} NAME_WE)
    set(_name ${prefix}_${_stem})
    add_executable(${_name} ${_source})
    target_link_libraries(${_name} PRIVATE ${ARGN} vq_test_support GTest::gtest GTest::gmock GTest::gtest_main)
    gtest_discover_tests(${_name}
      WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}
      DISCOVERY_MODE PRE_TEST)
  endforeach()
endfunction()
