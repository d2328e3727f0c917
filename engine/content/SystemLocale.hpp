// The locales the player's system prefers, most wanted first ("en_US", "zh_CN"), as the platform
// reports them: the window backend installs a provider; headless runs have none and report nothing.
#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace engine {

class SystemLocale {
public:
    using Provider = std::function<std::vector<std::string>()>;

    SystemLocale() = delete;

    /// Null removes the provider.
    static void SetProvider(Provider provider) { Instance() = std::move(provider); }
    static std::vector<std::string> Preferred() { return Instance() ? Instance()() : std::vector<std::string>{}; }

private:
    static Provider& Instance() {
        static Provider provider;
        return provider;
    }
};

}  // namespace engine
