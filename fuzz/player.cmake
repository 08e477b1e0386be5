# Push bodies of player state with the code that applies them, and the reward model over them.
game_fuzz(player_pushes LABEL player
  SOURCES targets/PlayerPushFuzz.cpp
  DEPS game_player localserver_core)
target_compile_definitions(fuzz_player_pushes PRIVATE GAME_ASSETS_ROOT="${PROJECT_SOURCE_DIR}/assets")
