game_bench(net
  SOURCES NetBench.cpp
  DEPS game_net localserver_core)
