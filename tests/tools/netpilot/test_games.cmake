# The stand-in for the game at the six code points, once at fixed addresses
# and once position-independent (netpilot reads both), whatever the build
# type and its flags, and the netpilot tests that start it or netpilot itself.
foreach(_game netpilot_test_game netpilot_test_game_pie)
  add_executable(${_game} ${CMAKE_CURRENT_LIST_DIR}/netpilot_test_game.cpp)
  target_link_libraries(${_game} PRIVATE vq_common_pilot)
endforeach()
set_target_properties(netpilot_test_game PROPERTIES POSITION_INDEPENDENT_CODE OFF)
target_link_options(netpilot_test_game PRIVATE -no-pie)
set_target_properties(netpilot_test_game_pie PROPERTIES POSITION_INDEPENDENT_CODE ON)
target_link_options(netpilot_test_game_pie PRIVATE -pie)
foreach(_test tools_netpilot_tests tools_netpilot_game_manage_test)
  target_compile_definitions(${_test} PRIVATE NETPILOT_TEST_GAME="$<TARGET_FILE:netpilot_test_game>"
                                              NETPILOT_TEST_GAME_PIE="$<TARGET_FILE:netpilot_test_game_pie>"
                                              NETPILOT_PROGRAM="$<TARGET_FILE:netpilot>"
                                              VQ_LSAN_SUPPRESSIONS="${PROJECT_SOURCE_DIR}/tests/lsan.supp")
  add_dependencies(${_test} netpilot_test_game netpilot_test_game_pie netpilot)
endforeach()
# Two netpilots running two of the real game to the end of a battle, on
# copies of the earlier edition's demo data; the replays are read back.
target_compile_definitions(tools_netpilot_netpilot_match_test PRIVATE
                           NETPILOT_TEST_GAME="$<TARGET_FILE:netpilot_test_game>"
                           NETPILOT_PROGRAM="$<TARGET_FILE:netpilot>" NETPILOT_GAME="$<TARGET_FILE:virelquand>"
                           NETPILOT_DEMO_DATA_DIR="${VQ3_DEMO_DATA_DIR}"
                           VQ_LSAN_SUPPRESSIONS="${PROJECT_SOURCE_DIR}/tests/lsan.supp")
vq_earlier_edition(tools_netpilot_netpilot_match_test)
target_link_libraries(tools_netpilot_netpilot_match_test PRIVATE vq_writers vq3_battle_replay)
add_dependencies(tools_netpilot_netpilot_match_test netpilot virelquand demo_data_vq3)
