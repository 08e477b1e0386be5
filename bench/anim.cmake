game_bench(anim
  SOURCES AnimBench.cpp
  DEPS engine_anim)
