# Headless runs of the game program on copies of the demo data: one program
# at a time (smoke_run.cpp), and two finding each other in the network lobby
# (net_smoke_run.cpp), slower since both run through character select in
# lock-step, and two playing a whole match on a clean and on a lossy link
# (net_match_run.cpp, which plays the replays back with the game's battle).
# Libraries after the cost (CTest starts the costliest first: the network runs
# take minutes) are linked too. The runs' own limits stretch on a busy
# machine (game_process.h): the time-out leaves them room.
function(vq4_game_run_test name source cost)
  add_executable(${name} ${CMAKE_CURRENT_LIST_DIR}/${source})
  target_link_libraries(${name} PRIVATE ${ARGN} vq_writers vq_test_support GTest::gtest GTest::gtest_main)
  target_compile_definitions(${name} PRIVATE VQ_GAME_PROGRAM="$<TARGET_FILE:virelquand4>"
                                             VQ_DEMO_DATA_DIR="${VQ_DEMO_DATA_DIR}"
                                             VQ_LSAN_SUPPRESSIONS="${CMAKE_CURRENT_SOURCE_DIR}/lsan.supp")
  add_dependencies(${name} virelquand4 demo_data)
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST PROPERTIES TIMEOUT 900 COST ${cost})
endfunction()

vq4_game_run_test(vq4_game_smoke_run smoke_run.cpp 20)
vq4_game_run_test(vq4_game_net_smoke_run net_smoke_run.cpp 200 vq_platform_net)
vq4_game_run_test(vq4_game_net_match_run net_match_run.cpp 60 vq4_battle)
# Whole plays: each mode from the title menu to its end (play_run.cpp), on
# short matches.
vq4_game_run_test(vq4_game_play_run play_run.cpp 10)
