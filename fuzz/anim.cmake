game_fuzz(skeleton_data LABEL engine
  SOURCES targets/SkeletonDataFuzz.cpp
  DEPS engine_anim)
