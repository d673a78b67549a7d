# The effect test that reads the demo data set: it needs the set made first.
target_compile_definitions(vq4_effect_tests PRIVATE VQ_DEMO_DATA_DIR="${VQ_DEMO_DATA_DIR}")
add_dependencies(vq4_effect_tests demo_data)
