# Push bodies of the social subsystem with the code that applies them, and the screens' readers.
game_fuzz(social_pushes LABEL social
  SOURCES targets/SocialPushFuzz.cpp
  DEPS game_social localserver_core)
target_compile_definitions(fuzz_social_pushes PRIVATE GAME_ASSETS_ROOT="${PROJECT_SOURCE_DIR}/assets")
