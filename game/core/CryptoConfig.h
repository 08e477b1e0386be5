#pragma once
// The login's RSA public key (XML RSAKeyValue form, 1024-bit modulus) with which the account
// logic encrypts the password. A public key is no secret, but it belongs to the server a
// build talks to, so it is a setting: a host whose server uses another key sets passPubKey
// before the login. The default is a placeholder key made for this client.

#include <string>
#include <string_view>

namespace game {

struct CryptoConfig {
    static constexpr std::string_view DEFAULT_PASS_PUB_KEY =
        "<RSAKeyValue><Modulus>zPevVDBogBcbRMm+rBZ7P96F3VE1dUGAgc+ZatyM0ntoMUL4IIQkpoisFNyqHEJLe7lx25D4Vp1aStDILAg7F2P6p9o+kW4Cbu4InkHKCh6mQ/cZJhukizjNhsRNSchOUq3BMwbchQT5htFlzNZ9c5awmBERDEEfg2+rfgYCOZ0=</Modulus><Exponent>AQAB</Exponent></RSAKeyValue>";
    static std::string passPubKey;
};

}  // namespace game
