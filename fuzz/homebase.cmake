# The home-base map file reader and the invariant check over arbitrary texts.
game_fuzz(homebase_map LABEL homebase
  SOURCES targets/HomebaseMapFuzz.cpp
  DEPS game_homebase)
