#include "platform/ComponentRoles.h"

#include <stdexcept>
#include <vector>

namespace arc {

namespace {
struct Definitions {
    std::vector<ComponentRoles::Test> tests;  // bit i: tests[i]
};
Definitions& D() {
    static Definitions definitions;
    return definitions;
}
}  // namespace

ComponentRole ComponentRoles::Define(Test test) {
    Definitions& d = D();
    if (d.tests.size() >= 32) throw std::logic_error("more than 32 component roles");
    d.tests.push_back(test);
    ++generation;
    return ComponentRole{1} << (d.tests.size() - 1);
}

uint32_t ComponentRoles::Decide(const Component& c) {
    const Definitions& d = D();
    uint32_t roles = 0;
    for (size_t i = 0; i < d.tests.size(); ++i)
        if (d.tests[i](c)) roles |= uint32_t{1} << i;
    return roles;
}

}  // namespace arc
