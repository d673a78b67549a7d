# The texture tools started as programs, headless.
add_executable(tools_bmt_programs_run ${CMAKE_CURRENT_LIST_DIR}/programs_run.cpp)
target_link_libraries(tools_bmt_programs_run PRIVATE vq_test_support vq_test_program_run GTest::gtest GTest::gtest_main)
target_include_directories(tools_bmt_programs_run PRIVATE ${PROJECT_SOURCE_DIR})
target_compile_definitions(tools_bmt_programs_run PRIVATE VQ_BMTVIEW="$<TARGET_FILE:bmtview>"
                                                          VQ_BMTMAKE="$<TARGET_FILE:bmtmake>"
                                                          VQ_BMTCONV="$<TARGET_FILE:bmtconv>")
add_dependencies(tools_bmt_programs_run bmtview bmtmake bmtconv)
gtest_discover_tests(tools_bmt_programs_run DISCOVERY_MODE PRE_TEST PROPERTIES TIMEOUT 180)
