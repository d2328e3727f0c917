// The fixture of the tests that read tests/data/world (see tests/support/RootWorld.hpp for the pieces).
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "tests/support/RootWorld.hpp"

namespace rw::test {

/// Tests reading tests/data/world: the content folder, fresh caches, sound and haptics on.
class WorldContentTest : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterRootTestComponents();
        engine::Content::SetRoot(std::string(ROOTWARD_TEST_DATA_DIR) + "/world");
        engine::TemplateLibrary::Instance().Clear();
        engine::ClipLibrary::Instance().Clear();
        engine::AudioService::SetBackend(nullptr);
        engine::HapticsService::SetBackend(nullptr);
        engine::AudioService::Recording()->ClearLog();
        engine::HapticsService::Recording()->ClearLog();
        AudioManager::IsSoundEnabled = true;
        VibrationManager::IsVibrationEnabled = true;
    }
    void TearDown() override {
        AudioManager::IsSoundEnabled = false;
        VibrationManager::IsVibrationEnabled = false;
        engine::TemplateLibrary::Instance().Clear();
        engine::ClipLibrary::Instance().Clear();
        engine::Content::SetRoot({});
    }

    static const engine::GameObject& Template(const std::string& path) {
        return engine::TemplateLibrary::Instance().Get(path);
    }
    static RootConfig Config() { return WorldRootConfig(); }
};

}  // namespace rw::test
