/*
 * Connects the panel's three buttons to private handlers and gathers the fields that a reset walks
 * through. Opening and closing mirror each other through the time scale, the panel's active state
 * and the open flag, and closing also saves the preferences. The field list is built once at
 * creation.
 */
#include "debug_ui/DebugManager.hpp"

#include "engine/core/Time.hpp"
#include "engine/storage/Preferences.hpp"
#include "utils/PelnorExtensions.hpp"

namespace rw {

void DebugManager::DescribeSettings(engine::Schema<DebugManager>& s) {
    s.Field("_settingsBtn", &DebugManager::_settingsBtn);
    s.Field("_resetBtn", &DebugManager::_resetBtn);
    s.Field("_exitBtn", &DebugManager::_exitBtn);
    s.Field("_settings", &DebugManager::_settings);
    s.Field("_fieldsContainer", &DebugManager::_fieldsContainer);
}

void DebugManager::OnCreate() {
    KeepUntilDestroyed(_settingsBtn->OnClick.Add<&DebugManager::OpenSettings>(this));
    KeepUntilDestroyed(_resetBtn->OnClick.Add<&DebugManager::ResetSettings>(this));
    KeepUntilDestroyed(_exitBtn->OnClick.Add<&DebugManager::CloseSettings>(this));
    _fields.clear();
    PelnorExtensions::ForEachChild(_fieldsContainer->transform(), [this](engine::Transform& child) {
        if (!child.object().ActiveSelf()) return;
        if (BaseDebugField* field = child.object().GetComponent<BaseDebugField>()) _fields.emplace_back(field);
    });
    // Takes the full closing path, so creating the manager also saves the preferences and sets the
    // time scale to 1.
    CloseSettings();
}

void DebugManager::OpenSettings() {
    engine::Time::SetTimeScale(0);
    _settings->SetActive(true);
    _isOpen = true;
}

void DebugManager::CloseSettings() {
    engine::Preferences::Save();
    _settings->SetActive(false);
    engine::Time::SetTimeScale(1);
    _isOpen = false;
}

void DebugManager::ResetSettings() {
    // The list is not refreshed after creation, so each reference is checked before use and an
    // empty one is skipped.
    for (const auto& field : _fields)
        if (BaseDebugField* f = field.Get()) f->ResetToDefault();
}

}  // namespace rw
