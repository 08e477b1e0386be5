game_bench(ui
  SOURCES UiBench.cpp
  DEPS engine_ui)
game_bench(uiwidgets
  SOURCES UiWidgetsBench.cpp
  DEPS game_ui)
