game_bench(text
  SOURCES TextBench.cpp
  DEPS engine_text)
