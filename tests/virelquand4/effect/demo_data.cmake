# The effect test that reads the demo data set: it needs the set made first.
target_compile_definitions(vq4_effect_effect_demo_data_test PRIVATE VQ_DEMO_DATA_DIR="${VQ_DEMO_DATA_DIR}")
add_dependencies(vq4_effect_effect_demo_data_test demo_data)
