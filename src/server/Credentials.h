#pragma once
// Device credentials and pairing codes. A device holds an id and a random secret; the server
// keeps only the SHA-256 of the secret, so a copy of the database signs nobody in. The secret
// never appears in a log line, a URL or an error text.
#include <string>

namespace arc::server {

// `bytes` random bytes from the system's generator, as lower-case hex.
std::string RandomHex(size_t bytes);
std::string Sha256Hex(const std::string& text);
// Compares two texts in time that does not depend on where they differ.
bool SameSecret(const std::string& a, const std::string& b);

// A pairing code: 8 characters of an alphabet without look-alikes (no 0/O, 1/I/L), shown as
// "ABCD-EFGH". NormalizePairingCode takes what a player typed (any case, with or without the
// dash and spaces) back to the 8 characters, or empty when it cannot be one.
std::string NewPairingCode();
std::string NormalizePairingCode(const std::string& typed);

}  // namespace arc::server
