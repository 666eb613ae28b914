// The four service units. Each registers its service once per load of the
// module (its own run counter); finalization only resets the counter, the
// registrations are never undone.
#pragma once

namespace services {

class ServiceUnit {
public:
    // Constant-initialised: the module's load-time constructor may run before
    // any dynamic initializer of this library.
    constexpr explicit ServiceUnit(const char* interfaceName)
        : interfaceName_(interfaceName) {}
    ~ServiceUnit() { runCount_ = 0; }

    void initialize();

private:
    const char* interfaceName_;
    int runCount_ = 0;
};

} // namespace services

void registerWSCTe();
void registerWSMDFe();
void registerWSNFe();
void registerWSCargas();
