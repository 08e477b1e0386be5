# Turn-reply bodies of every battle mode with the battle scene that applies them.
game_fuzz(battle_turns LABEL battle
  SOURCES targets/BattleTurnFuzz.cpp
  DEPS game_battle game_boot test_support test_support_ports localserver_core)
target_compile_definitions(fuzz_battle_turns PRIVATE GAME_ASSETS_ROOT="${PROJECT_SOURCE_DIR}/assets")
