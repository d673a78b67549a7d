# The headless smoke run of the game program on a copy of the demo data.
add_executable(vq4_game_smoke_run ${CMAKE_CURRENT_LIST_DIR}/smoke_run.cpp)
target_link_libraries(vq4_game_smoke_run PRIVATE vq_fixtures vq_test_support GTest::gtest GTest::gtest_main)
target_compile_definitions(vq4_game_smoke_run PRIVATE VQ_GAME_PROGRAM="$<TARGET_FILE:virelquand4>"
                                                      VQ_DEMO_DATA_DIR="${VQ_DEMO_DATA_DIR}"
                                                      VQ_LSAN_SUPPRESSIONS="${CMAKE_CURRENT_SOURCE_DIR}/lsan.supp")
add_dependencies(vq4_game_smoke_run virelquand4 demo_data)
gtest_discover_tests(vq4_game_smoke_run DISCOVERY_MODE PRE_TEST PROPERTIES TIMEOUT 120)
