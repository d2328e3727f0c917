// The system's preferred locales as SDL reports them (the desktop's language settings; in a
// browser, the browser's languages), for engine::SystemLocale.
#pragma once

#include <string>
#include <vector>

namespace engine {

/// "en_US", "zh_CN", "fr": language, then "_" and the country when SDL names one; most wanted first.
std::vector<std::string> SdlPreferredLocales();

}  // namespace engine
