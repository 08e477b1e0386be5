game_bench(ui
  SOURCES UiBench.cpp
  DEPS engine_ui)
