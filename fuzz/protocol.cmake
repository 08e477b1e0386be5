# Wire bodies of every reply and push message of every schema file, one message a run (the
# input's first two bytes pick it).
game_fuzz(protocol_messages LABEL protocol
  SOURCES targets/ProtocolFuzz.cpp
  DEPS game_protocol)
