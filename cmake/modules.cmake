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

# One static library for a folder and all its sub-folders: a layer whose
# classes call each other (a character adds attacks, an attack reads its
# owner) is grouped by concern into sub-folders but linked as one. Sub-folders
# named after EXCLUDE are libraries of their own (pieces a tool or the fuzz
# targets link without the rest) and are left out.
function(vq_module_tree name dir)
  cmake_parse_arguments(PARSE_ARGV 2 _tree "" "" "EXCLUDE")
  file(GLOB_RECURSE _sources CONFIGURE_DEPENDS ${dir}/*.cpp ${dir}/*.c)
  foreach(_excluded ${_tree_EXCLUDE})
    list(FILTER _sources EXCLUDE REGEX "^${dir}/${_excluded}/")
  endforeach()
  add_library(${name} STATIC ${_sources})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${_tree_UNPARSED_ARGUMENTS})
endfunction()

# The edition seam. The libraries both editions share (`core` and what builds on
# it: archive reader, random table, input, sound buffers...) call WriteLog and
# CExtFile::LoadFile but define neither: every program takes them, with its
# edition's captions and texts, from its own edition's base library, so that it
# links exactly one of each. A program or test names its base in its
# VQ_ENGINE_BASE property (vq_earlier_edition below); naming none takes
# `default_base`, the later edition's. The shared core links whatever the
# program names, so the base lands after every library that calls into it.
# The core, the base and the archive reader call each other, so the linker scans
# them three times: enough for a file loaded by the reader to reach the base's
# LoadFile and WriteLog and through them the core's reporting.
function(vq_engine_base core default_base)
  target_link_libraries(${core} INTERFACE
    "$<IF:$<BOOL:$<TARGET_PROPERTY:VQ_ENGINE_BASE>>,$<TARGET_PROPERTY:VQ_ENGINE_BASE>,${default_base}>")
  set_property(TARGET ${core} PROPERTY LINK_INTERFACE_MULTIPLICITY 3)
endfunction()

# Makes a program or test one of the earlier edition's: it links that edition's
# base (WriteLog, LoadFile, vector helpers) and never the later edition's.
function(vq_earlier_edition target)
  set_target_properties(${target} PROPERTIES VQ_ENGINE_BASE vq3_engine_base)
endfunction()

# CTest runs each test program once with all its cases: a process per case
# spent more time starting sanitized, GL-backed processes than testing.
# Run one case with `<program> --gtest_filter=Suite.Case`.
# A test program takes the test framework's precompiled header (tests/CMakeLists.txt).
function(vq_use_test_pch name)
  target_precompile_headers(${name} REUSE_FROM vq_test_pch)
  target_compile_definitions(${name} PRIVATE _REENTRANT)
  target_compile_options(${name} PRIVATE -Winvalid-pch)
endfunction()

function(vq_register_test_program name)
  add_test(NAME ${name} COMMAND ${name} ${ARGN})
  set_tests_properties(${name} PROPERTIES TIMEOUT 900)
endfunction()

# One test program for the *_test.cpp of a folder, named <prefix>_tests: the
# folder's cases share one sanitized link and one CTest entry instead of one
# each (the links and their disk space were a large share of a build). A file
# named in ALONE (its name without .cpp) keeps a program of its own,
# <prefix>_<name>, when it needs a process to itself: state its code reads
# once per process, or a suite name another file of the folder gives to
# another fixture.
function(vq_test_folder prefix dir)
  cmake_parse_arguments(PARSE_ARGV 2 _folder "" "" "ALONE")
  file(GLOB _sources CONFIGURE_DEPENDS ${dir}/*_test.cpp)
  vq_add_test_program(${prefix} "${_sources}" "${_folder_ALONE}" ${_folder_UNPARSED_ARGUMENTS})
endfunction()

# The same for a folder and all its sub-folders (test file names are unique
# within the tree).
function(vq_test_tree prefix dir)
  cmake_parse_arguments(PARSE_ARGV 2 _tree "" "" "ALONE")
  file(GLOB_RECURSE _sources CONFIGURE_DEPENDS ${dir}/*_test.cpp)
  vq_add_test_program(${prefix} "${_sources}" "${_tree_ALONE}" ${_tree_UNPARSED_ARGUMENTS})
endfunction()

function(vq_add_test_program prefix sources alone)
  set(_together "")
  foreach(_source ${sources})
    get_filename_component(_stem ${_source} NAME_WE)
    if(_stem IN_LIST alone)
      vq_add_tests(${prefix} ${_source} ${ARGN})
    else()
      list(APPEND _together ${_source})
    endif()
  endforeach()
  if(NOT _together)
    return()
  endif()
  vq_test_program(${prefix}_tests "${_together}" ${ARGN})
endfunction()

# A test program of these sources with the test framework, registered with
# CTest and run in the test folder; names starting vq3_ test the earlier
# edition and take its base.
function(vq_test_program name _sources)
  add_executable(${name} ${_sources})
  if(name MATCHES "^vq3_")
    vq_earlier_edition(${name})
  endif()
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PRIVATE ${ARGN} vq_test_support GTest::gtest GTest::gmock GTest::gtest_main)
  vq_use_test_pch(${name})
  vq_register_test_program(${name})
  set_tests_properties(${name} PROPERTIES WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})
endfunction()

# One test program for all the *_test.cpp of a folder and its sub-folders
# (sub-folders named after EXCLUDE left out): related cases of a layer share
# one sanitized link instead of one each. `name` is the program and the test;
# names starting vq3_ take the earlier edition's base.
function(vq_test_folder_program name dir)
  cmake_parse_arguments(PARSE_ARGV 2 _prog "" "" "EXCLUDE")
  file(GLOB_RECURSE _sources CONFIGURE_DEPENDS ${dir}/*_test.cpp)
  foreach(_excluded ${_prog_EXCLUDE})
    list(FILTER _sources EXCLUDE REGEX "^${dir}/${_excluded}/")
  endforeach()
  vq_test_program(${name} "${_sources}" ${_prog_UNPARSED_ARGUMENTS})
endfunction()

# One test program per file, <prefix>_<file name without .cpp> (the
# ThreadSanitizer tree's few, and the files of a folder that run alone).
function(vq_add_tests prefix _sources)
  foreach(_source ${_sources})
    get_filename_component(_stem ${_source} NAME_WE)
    vq_test_program(${prefix}_${_stem} ${_source} ${ARGN})
  endforeach()
endfunction()

# A test program that reads the demo data set, made before it runs; the
# macro VQ_DEMO_DATA_DIR names the set's folder.
function(vq_demo_data_test name source)
  add_executable(${name} ${source})
  target_link_libraries(${name} PRIVATE ${ARGN} vq_test_support GTest::gtest GTest::gmock GTest::gtest_main)
  vq_use_test_pch(${name})
  target_compile_definitions(${name} PRIVATE VQ_DEMO_DATA_DIR="${VQ_DEMO_DATA_DIR}")
  add_dependencies(${name} demo_data)
  vq_register_test_program(${name})
endfunction()
