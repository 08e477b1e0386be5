# Push bodies of the hero roster and the equipment inventory with the code that applies them,
# and the attribute and sort maths over the result.
game_fuzz(hero_pushes LABEL hero
  SOURCES targets/HeroPushFuzz.cpp
  DEPS game_hero localserver_core)
target_compile_definitions(fuzz_hero_pushes PRIVATE GAME_ASSETS_ROOT="${PROJECT_SOURCE_DIR}/assets")
