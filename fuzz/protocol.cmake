# Wire bodies: every reply and push message of every schema file.
game_fuzz(protocol_messages LABEL protocol
  SOURCES targets/ProtocolFuzz.cpp
  DEPS game_protocol)
