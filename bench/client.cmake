# The whole client on the sample account against the local server's own code: start-up to the
# main screen paced at 60 frames a second against the same start-up unthrottled, the peak
# memory once every window has been open, and the main thread's work in each frame of what a
# player does (start-up, every window, a battle, the home base, scrolled lists).
game_bench(client
  SOURCES ClientBench.cpp FrameWorkBench.cpp
  DEPS client_host game_boot gallery_core)
target_compile_definitions(bench_client PRIVATE GAME_ASSETS_ROOT="${PROJECT_SOURCE_DIR}/assets")
