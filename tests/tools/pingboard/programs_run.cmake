# The latency board started as a program, headless.
add_executable(tools_pingboard_programs_run ${CMAKE_CURRENT_LIST_DIR}/programs_run.cpp)
target_link_libraries(tools_pingboard_programs_run PRIVATE vq_test_support vq_test_program_run GTest::gtest GTest::gtest_main)
target_include_directories(tools_pingboard_programs_run PRIVATE ${PROJECT_SOURCE_DIR})
target_compile_definitions(tools_pingboard_programs_run PRIVATE VQ_PINGBOARD="$<TARGET_FILE:pingboard>")
add_dependencies(tools_pingboard_programs_run pingboard)
vq_register_test_program(tools_pingboard_programs_run)
