# Headless runs of the earlier edition's program on copies of its demo data:
# it starts, reaches its first mode, draws, and ends cleanly on a scripted
# close and on SIGTERM.
add_executable(vq3_game_smoke_run ${CMAKE_CURRENT_LIST_DIR}/smoke_run.cpp)
target_link_libraries(vq3_game_smoke_run PRIVATE vq_writers vq_test_support GTest::gtest GTest::gtest_main)
target_compile_definitions(vq3_game_smoke_run PRIVATE VQ_GAME_PROGRAM="$<TARGET_FILE:virelquand>"
                                                      VQ_DEMO_DATA_DIR="${VQ3_DEMO_DATA_DIR}"
                                                      VQ_LSAN_SUPPRESSIONS="${CMAKE_CURRENT_SOURCE_DIR}/lsan.supp")
add_dependencies(vq3_game_smoke_run virelquand demo_data_vq3)
gtest_discover_tests(vq3_game_smoke_run DISCOVERY_MODE PRE_TEST TEST_PREFIX "vq3_game_smoke_run." PROPERTIES TIMEOUT 900)

# Two programs started by two launchers (in the test) fight one TCP network
# battle on 127.0.0.1 to its winner; both save the same replay. Two more,
# through a relay of the test and one of them stopped now and then, must
# step alike between exchanges (and one program alone keeps the same steps).
# The runs are bounded by the games' processor time; the time-out leaves a
# busy machine room for them.
add_executable(vq3_game_net_match_run ${CMAKE_CURRENT_LIST_DIR}/net_match_run.cpp)
target_include_directories(vq3_game_net_match_run PRIVATE ${PROJECT_SOURCE_DIR})
target_link_libraries(vq3_game_net_match_run PRIVATE vq_netvstool vq_test_support GTest::gtest GTest::gtest_main)
target_compile_definitions(vq3_game_net_match_run PRIVATE VQ_GAME_PROGRAM="$<TARGET_FILE:virelquand>"
                                                          VQ3_DEMO_DATA_DIR="${VQ3_DEMO_DATA_DIR}"
                                                          VQ_LSAN_SUPPRESSIONS="${CMAKE_CURRENT_SOURCE_DIR}/lsan.supp")
add_dependencies(vq3_game_net_match_run virelquand demo_data_vq3)
gtest_discover_tests(vq3_game_net_match_run DISCOVERY_MODE PRE_TEST TEST_PREFIX "vq3_game_net_match_run." PROPERTIES TIMEOUT 900
                     COST 40)
