// The module registers its services from a load-time constructor, which can
// run before the dynamic initializers of the services library itself. This
// binary does the same: its constructor runs before the library's objects are
// initialized, so the registration must rely on constant-initialized data only.
#include "QtPrinting.h"
#include "services/RegisterServices.h"
#include "services/ServiceContracts.h"

#include "soap/Namespaces.h"
#include "soap/RemotableTypeRegistry.h"

#include <gtest/gtest.h>

namespace {

bool registeredEarly = false;

__attribute__((constructor)) void registerAtLoad() {
    registerLogisticsServices();
    registeredEarly = true;
}

} // namespace

TEST(LoadOrder, ServicesRegisterBeforeStaticInitialization) {
    ASSERT_TRUE(registeredEarly);
    EXPECT_EQ(soap::invokableRegistry().interfaces().size(), 4);
    EXPECT_EQ(soap::invokableRegistry().callCount(soap::InvokableClassRegistry::MethodInfo), 188);
    // The fixed namespaces were known: arrays of primitives and the stream body are in theirs.
    EXPECT_EQ(soap::remotableTypeRegistry()
                  .typesFor(soap::arraysNamespace(), QStringLiteral("ArrayOfanyType"))
                  .size(),
              1);
    EXPECT_EQ(
        soap::remotableTypeRegistry().typesFor(soap::messageNamespace(), QStringLiteral("StreamBody")).size(),
        3);
    registerLogisticsServices();
    EXPECT_EQ(soap::invokableRegistry().callCount(soap::InvokableClassRegistry::Interface), 4);
}
