#pragma once
// Member types of every class a save file holds, for records written without them
// (ClassWithMembers, SystemClassWithMembers), and the read options that use them.
#include "platform/nrbf/NrbfReader.h"

namespace arc {

// Resolves the game's record classes by name and .NET's collections by their generic
// definition, whatever their library; a class with no members always resolves.
bool ResolveSaveMemberTypes(const std::string& className, const std::string& library,
                            const std::vector<std::string>& memberNames, std::vector<nrbf::MemberType>& memberTypes);

const nrbf::ReadOptions& SaveReadOptions();

}  // namespace arc
