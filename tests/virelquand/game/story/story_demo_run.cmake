# The demo story played headless on the earlier edition's demo data, with
# screenshots of the text window, a picture layer and the menu in the build
# tree (story-screenshots/); and played through the application with its real
# battles (the won branch, a save loaded back, a lost battle into the defeat
# mode and its retry).
add_executable(vq3_story_demo_run ${CMAKE_CURRENT_LIST_DIR}/story_demo_run.cpp)
vq_earlier_edition(vq3_story_demo_run)
target_include_directories(vq3_story_demo_run PRIVATE ${PROJECT_SOURCE_DIR})
target_link_libraries(vq3_story_demo_run PRIVATE vq3_game vq_writers vq_test_support GTest::gtest GTest::gmock
                      GTest::gtest_main)
vq_use_test_pch(vq3_story_demo_run)
target_compile_definitions(vq3_story_demo_run PRIVATE VQ3_DEMO_DATA_DIR="${VQ3_DEMO_DATA_DIR}"
                                                      VQ_STORY_SHOTS_DIR="${CMAKE_BINARY_DIR}/story-screenshots")
add_dependencies(vq3_story_demo_run demo_data_vq3)
vq_register_test_program(vq3_story_demo_run)

add_executable(vq3_story_battle_run ${CMAKE_CURRENT_LIST_DIR}/story_battle_run.cpp)
vq_earlier_edition(vq3_story_battle_run)
target_include_directories(vq3_story_battle_run PRIVATE ${PROJECT_SOURCE_DIR})
target_link_libraries(vq3_story_battle_run PRIVATE vq3_game vq_writers vq_test_support GTest::gtest GTest::gmock
                      GTest::gtest_main)
vq_use_test_pch(vq3_story_battle_run)
target_compile_definitions(vq3_story_battle_run PRIVATE VQ3_DEMO_DATA_DIR="${VQ3_DEMO_DATA_DIR}"
                                                        VQ_STORY_SHOTS_DIR="${CMAKE_BINARY_DIR}/story-screenshots")
add_dependencies(vq3_story_battle_run demo_data_vq3)
vq_register_test_program(vq3_story_battle_run)
