# Turn-reply bodies of every battle mode with the battle scene that applies them.
game_fuzz(battle_turns LABEL battle
  SOURCES targets/BattleTurnFuzz.cpp
  DEPS game_battle game_boot test_support test_support_ports localserver_core)
target_compile_definitions(fuzz_battle_turns PRIVATE GAME_ASSETS_ROOT="${PROJECT_SOURCE_DIR}/assets")
# The sandbox's battles of every mode driven directly by starts, drags, aims and front skills,
# each reply held to what the client relies on (hit points, boards, ends, refusals).
game_fuzz(sandbox_battles LABEL sandbox
  SOURCES targets/SandboxBattleFuzz.cpp
  DEPS localserver_account game_battle test_support_board)
target_compile_definitions(fuzz_sandbox_battles PRIVATE GAME_ASSETS_ROOT="${PROJECT_SOURCE_DIR}/assets")
