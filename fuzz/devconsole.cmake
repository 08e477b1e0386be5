# Console lines through the parser, the suggestions and the execution's local routing.
game_fuzz(devconsole_line LABEL devconsole
  SOURCES targets/DevConsoleLineFuzz.cpp
  DEPS game_devconsole)

# Recorded reply frames, one a line of hexadecimal text, through the packet replay.
game_fuzz(devconsole_replay LABEL devconsole
  SOURCES targets/DevConsoleReplayFuzz.cpp
  DEPS game_devconsole)
