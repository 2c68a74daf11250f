#pragma once
// The rules of a player's display name, shown on every leaderboard.
//
// 3 to 16 characters: letters (A-Z, a-z and the Swedish å ä ö Å Ä Ö), digits, spaces, '-' and
// '_'; it starts and ends with a letter or digit and has no two separators in a row. No two
// accounts may hold names that look alike: NameKey folds case, the Swedish letters to their
// base letters, the digits that pass for letters (0 o, 1 l, 3 e, 5 s) and drops the separators,
// and the store keeps the key unique. Names that pass for the game or its staff are reserved.
#include <string>

namespace arc::server {

// Empty when the name may be used; otherwise the reason, for the player.
std::string CheckDisplayName(const std::string& name);
std::string NameKey(const std::string& name);
bool IsReservedName(const std::string& name);
// The name a new account gets: "Driver" and eight characters of its id.
std::string DefaultDisplayName(const std::string& accountId);

}  // namespace arc::server
