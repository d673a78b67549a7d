# The launcher started as a program, headless.
add_executable(tools_netvstool_programs_run ${CMAKE_CURRENT_LIST_DIR}/programs_run.cpp)
target_link_libraries(tools_netvstool_programs_run PRIVATE vq_test_support vq_test_program_run GTest::gtest GTest::gtest_main)
target_include_directories(tools_netvstool_programs_run PRIVATE ${PROJECT_SOURCE_DIR})
target_compile_definitions(tools_netvstool_programs_run PRIVATE VQ_NETVSTOOL="$<TARGET_FILE:netvstool>")
add_dependencies(tools_netvstool_programs_run netvstool)
gtest_discover_tests(tools_netvstool_programs_run DISCOVERY_MODE PRE_TEST PROPERTIES TIMEOUT 180)
