game_bench(battle
  SOURCES BattleBench.cpp
  DEPS game_battle game_boot test_support test_support_ports)
target_compile_definitions(bench_battle PRIVATE GAME_ASSETS_ROOT="${PROJECT_SOURCE_DIR}/assets")
